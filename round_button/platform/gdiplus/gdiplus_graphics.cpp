/*
 * Draws shapes through the GDI+ flat API on the graphics handle passed to the constructor. Each
 * drawing call builds its own brush or pen, uses it once and frees it on return through its unique
 * owner. Every GDI+ status goes through Gdip::Check, so a failure surfaces as std::runtime_error.
 * Rectangles without area and polygons without points return before GDI+ is called.
 */
#include "gdiplus/gdiplus_graphics.h"

#include <cmath>
#include <vector>

namespace Quillon::Platform {
namespace {

using Gdip::Api::GdipCreatePen1;
using Gdip::Api::GdipCreateSolidFill;

Gdip::UniqueBrush MakeBrush(const SolidBrush& brush) {
    Gdiplus::GpSolidFill* fill = nullptr;
    Gdip::Check(GdipCreateSolidFill(brush.Color().ToArgb(), &fill), "GdipCreateSolidFill");
    // A solid fill is a kind of GpBrush, so the brush owner can delete it.
    return Gdip::UniqueBrush(fill);
}

// A pen of width 0, negative or not a number draws one pixel wide, as the
// thinnest visible line.
Gdiplus::REAL EffectiveWidth(float width) {
    // An infinite width fails isfinite and also becomes 1.
    return std::isfinite(width) && width > 0 ? width : 1.0f;
}

Gdiplus::DashStyle ToGdiplus(DashStyle style) {
    switch (style) {
        case DashStyle::Dash:
            return Gdiplus::DashStyleDash;
        case DashStyle::Dot:
            return Gdiplus::DashStyleDot;
        case DashStyle::DashDotDot:
            return Gdiplus::DashStyleDashDotDot;
        // Listing Solid instead of using a default lets compilers warn about a style added later;
        // such a value would be drawn solid.
        case DashStyle::Solid:
            break;
    }
    return Gdiplus::DashStyleSolid;
}

Gdip::UniquePen MakePen(const Pen& pen) {
    Gdiplus::GpPen* made = nullptr;
    // UnitPixel keeps the width in device pixels, whatever the world transform.
    Gdip::Check(GdipCreatePen1(pen.Color().ToArgb(), EffectiveWidth(pen.Width()),
                               Gdiplus::UnitPixel, &made),
                "GdipCreatePen1");
    // Ownership is taken before the next check, which may throw; otherwise the pen would leak if
    // its dash style were refused.
    Gdip::UniquePen owned(made);
    Gdip::Check(Gdip::Api::GdipSetPenDashStyle(made, ToGdiplus(pen.DashStyle())),
                "GdipSetPenDashStyle");
    return owned;
}

bool HasArea(const Rectangle& rect) { return rect.Width > 0 && rect.Height > 0; }

}  // namespace

GdiplusGraphics::GdiplusGraphics(Gdiplus::GpGraphics* graphics) : graphics_(graphics) {
    // Going through the setter makes the GDI+ state and smoothing_ agree from the start.
    SmoothingMode(Platform::SmoothingMode::None);
}

void GdiplusGraphics::SmoothingMode(Platform::SmoothingMode mode) {
    Gdip::Check(
        Gdip::Api::GdipSetSmoothingMode(graphics_, mode == Platform::SmoothingMode::AntiAlias
                                                       ? Gdiplus::SmoothingModeAntiAlias
                                                       : Gdiplus::SmoothingModeNone),
        "GdipSetSmoothingMode");
    // Stored only after GDI+ has accepted the mode, so a throw above leaves the old value, which
    // is still in force.
    smoothing_ = mode;
}

void GdiplusGraphics::FillRectangle(const SolidBrush& brush, const Rectangle& rect) {
    if (!HasArea(rect)) return;
    const auto fill = MakeBrush(brush);
    Gdip::Check(Gdip::Api::GdipFillRectangleI(graphics_, fill.get(), rect.X, rect.Y, rect.Width,
                                              rect.Height),
                "GdipFillRectangleI");
}

void GdiplusGraphics::FillEllipse(const SolidBrush& brush, const Rectangle& rect) {
    if (!HasArea(rect)) return;
    const auto fill = MakeBrush(brush);
    Gdip::Check(
        Gdip::Api::GdipFillEllipseI(graphics_, fill.get(), rect.X, rect.Y, rect.Width, rect.Height),
        "GdipFillEllipseI");
}

void GdiplusGraphics::DrawEllipse(const Pen& pen, const Rectangle& rect) {
    // Applies to outlines too: a box with zero width draws nothing, not even a line as thick as
    // the pen.
    if (!HasArea(rect)) return;
    const auto stroke = MakePen(pen);
    Gdip::Check(Gdip::Api::GdipDrawEllipseI(graphics_, stroke.get(), rect.X, rect.Y, rect.Width,
                                            rect.Height),
                "GdipDrawEllipseI");
}

void GdiplusGraphics::FillPolygon(const SolidBrush& brush, std::span<const Point> points) {
    if (points.empty()) return;
    // The points are copied one by one, so nothing depends on both Point types having the same
    // memory layout.
    std::vector<Gdiplus::Point> corners;
    corners.reserve(points.size());
    for (const Point& p : points) corners.emplace_back(p.X, p.Y);
    const auto fill = MakeBrush(brush);
    // With the alternate mode, areas that a self-crossing outline encloses an even number of times
    // stay empty, the same rule that Region uses.
    Gdip::Check(
        Gdip::Api::GdipFillPolygonI(graphics_, fill.get(), corners.data(),
                                    static_cast<INT>(corners.size()), Gdiplus::FillModeAlternate),
        "GdipFillPolygonI");
}

void GdiplusGraphics::DrawLine(const Pen& pen, Point start, Point end) {
    // There is no early return here: a line whose start equals its end is still passed to GDI+.
    const auto stroke = MakePen(pen);
    Gdip::Check(Gdip::Api::GdipDrawLineI(graphics_, stroke.get(), start.X, start.Y, end.X, end.Y),
                "GdipDrawLineI");
}

}  // namespace Quillon::Platform
