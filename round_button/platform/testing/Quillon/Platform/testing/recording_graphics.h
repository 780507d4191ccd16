#pragma once

// Test doubles of the drawing API and of a host: a Graphics that records every
// operation with its colours resolved at the time, and a host that counts
// repaint requests and can be told to fail.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/graphics.h"

namespace Quillon::Platform::Testing {

enum class Op { FillRectangle, FillEllipse, DrawEllipse, FillPolygon, DrawLine };

struct DrawCall {
    Op op;
    Color color;         // the brush's or pen's colour as given
    std::uint32_t argb;  // its value when drawn
    float penWidth = 0;  // strokes only
    DashStyle dash = DashStyle::Solid;
    SmoothingMode smoothing = SmoothingMode::None;
    Rectangle rect{};           // ellipses and rectangles
    std::vector<Point> points;  // polygons; a line's start and end
};

class RecordingGraphics final : public Graphics {
  public:
    std::vector<DrawCall> calls;
    std::vector<Platform::SmoothingMode> smoothingChanges;
    // When set, the drawing operation with this index (0-based) throws instead.
    std::optional<std::size_t> failAt;

    Platform::SmoothingMode SmoothingMode() const override { return smoothing_; }
    void SmoothingMode(Platform::SmoothingMode mode) override {
        smoothing_ = mode;
        smoothingChanges.push_back(mode);
    }
    void FillRectangle(const SolidBrush& brush, const Rectangle& rect) override {
        Record({Op::FillRectangle,
                brush.Color(),
                brush.Color().ToArgb(),
                0,
                DashStyle::Solid,
                smoothing_,
                rect,
                {}});
    }
    void FillEllipse(const SolidBrush& brush, const Rectangle& rect) override {
        Record({Op::FillEllipse,
                brush.Color(),
                brush.Color().ToArgb(),
                0,
                DashStyle::Solid,
                smoothing_,
                rect,
                {}});
    }
    void DrawEllipse(const Pen& pen, const Rectangle& rect) override {
        Record({Op::DrawEllipse,
                pen.Color(),
                pen.Color().ToArgb(),
                pen.Width(),
                pen.DashStyle(),
                smoothing_,
                rect,
                {}});
    }
    void FillPolygon(const SolidBrush& brush, std::span<const Point> points) override {
        Record({Op::FillPolygon,
                brush.Color(),
                brush.Color().ToArgb(),
                0,
                DashStyle::Solid,
                smoothing_,
                {},
                std::vector<Point>(points.begin(), points.end())});
    }
    void DrawLine(const Pen& pen, Point start, Point end) override {
        Record({Op::DrawLine,
                pen.Color(),
                pen.Color().ToArgb(),
                pen.Width(),
                pen.DashStyle(),
                smoothing_,
                {},
                {start, end}});
    }

  private:
    void Record(DrawCall call) {
        if (failAt && *failAt == calls.size()) throw std::runtime_error("drawing failed");
        calls.push_back(std::move(call));
    }
    Platform::SmoothingMode smoothing_ = Platform::SmoothingMode::None;
};

// A host that counts what controls ask of it; each kind of request can be
// made to throw.
class CountingHost final : public ControlHost {
  public:
    int invalidations = 0;
    int regionChanges = 0;
    int boundsChanges = 0;
    bool failInvalidate = false;
    bool failRegion = false;

    void InvalidateRequested(Control&) override {
        ++invalidations;
        if (failInvalidate) throw std::runtime_error("invalidate failed");
    }
    void RegionChanging(Control&, const Region&) override {
        ++regionChanges;
        if (failRegion) throw std::runtime_error("region refused");
    }
    void BoundsChanged(Control&) override { ++boundsChanges; }
    void ControlReleased(Control&) override {}
};

}  // namespace Quillon::Platform::Testing
