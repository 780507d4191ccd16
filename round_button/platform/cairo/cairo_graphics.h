#pragma once

#include <cairo.h>

#include "Quillon/Platform/graphics.h"

namespace Quillon::Platform {

// The Cairo drawing backend: a Graphics over a cairo context that the caller
// owns. Every operation leaves the context's state as it found it.
class CairoGraphics final : public Graphics {
  public:
    explicit CairoGraphics(cairo_t* cr);

    Platform::SmoothingMode SmoothingMode() const override { return smoothing_; }
    void SmoothingMode(Platform::SmoothingMode mode) override;

    void FillRectangle(const SolidBrush& brush, const Rectangle& rect) override;
    void FillEllipse(const SolidBrush& brush, const Rectangle& rect) override;
    void DrawEllipse(const Pen& pen, const Rectangle& rect) override;
    void FillPolygon(const SolidBrush& brush, std::span<const Point> points) override;
    void DrawLine(const Pen& pen, Point start, Point end) override;

  private:
    void SetSource(Color color);
    void SetPen(const Pen& pen);
    bool EllipsePath(const Rectangle& rect);

    cairo_t* cr_;
    Platform::SmoothingMode smoothing_ = Platform::SmoothingMode::None;
};

}  // namespace Quillon::Platform
