/*
 * Draws filled and stroked shapes through a cairo context it borrows. Each drawing call saves the
 * context, starts a fresh path, sets the colour or pen, paints and restores, so colours, dashes
 * and the fill rule do not leak into the next call. The antialiasing mode is set outside such a
 * pair and therefore lasts until it is changed again.
 */
#include "cairo/cairo_graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Quillon::Platform {
namespace {

// The longest dash pattern of a pen style.
constexpr std::size_t kMaxDashes = 6;

// A pen of width 0, negative or not a number draws one pixel wide, as the
// thinnest visible line.
double EffectiveWidth(float width) { return std::isfinite(width) && width > 0 ? width : 1.0; }

}  // namespace

CairoGraphics::CairoGraphics(cairo_t* cr) : cr_(cr) {
    // A new cairo context antialiases by default; turning that off makes it agree with the initial
    // value of smoothing_.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

void CairoGraphics::SmoothingMode(Platform::SmoothingMode mode) {
    smoothing_ = mode;
    cairo_set_antialias(cr_, mode == Platform::SmoothingMode::AntiAlias ? CAIRO_ANTIALIAS_GOOD
                                                                        : CAIRO_ANTIALIAS_NONE);
}

// Splits 0xAARRGGBB into fractions of 1. Cairo expects the colour here not multiplied by its
// alpha, so the channels go in as they are.
void CairoGraphics::SetSource(Color color) {
    const std::uint32_t argb = color.ToArgb();
    cairo_set_source_rgba(cr_, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void CairoGraphics::SetPen(const Pen& pen) {
    SetSource(pen.Color());
    const double width = EffectiveWidth(pen.Width());
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    // Scaled on the stack: a pass strokes often and should not allocate.
    const std::span<const double> pattern = DashPattern(pen.DashStyle());
    // Pattern entries count in pen widths while cairo wants lengths, so an entry of 3 with a pen
    // of width 2 becomes a dash of 6. Entries past kMaxDashes are dropped.
    std::array<double, kMaxDashes> dashes{};
    const std::size_t count = std::min(pattern.size(), dashes.size());
    for (std::size_t i = 0; i < count; ++i) dashes[i] = pattern[i] * width;
    // A count of 0 switches dashing off, which gives a solid line.
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(count), 0.0);
}

// Makes the ellipse inscribed in rect the current path. An empty rectangle gives false and leaves
// the path alone, so callers must not paint then.
bool CairoGraphics::EllipsePath(const Rectangle& rect) {
    if (rect.Width <= 0 || rect.Height <= 0) return false;
    cairo_new_path(cr_);
    cairo_save(cr_);
    // The unit circle is moved and stretched onto the rectangle: {3, 3, 44, 44} gives the centre
    // (25, 25) and radii of 22.
    cairo_translate(cr_, rect.X + rect.Width / 2.0, rect.Y + rect.Height / 2.0);
    cairo_scale(cr_, rect.Width / 2.0, rect.Height / 2.0);
    cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, 2 * std::numbers::pi);
    cairo_close_path(cr_);
    // The path survives the restore, but the scaling does not. A stroke made under that scaling
    // would have an uneven width on an ellipse that is not a circle.
    cairo_restore(cr_);
    return true;
}

void CairoGraphics::FillRectangle(const SolidBrush& brush, const Rectangle& rect) {
    if (rect.Width <= 0 || rect.Height <= 0) return;
    cairo_save(cr_);
    SetSource(brush.Color());
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.X, rect.Y, rect.Width, rect.Height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CairoGraphics::FillEllipse(const SolidBrush& brush, const Rectangle& rect) {
    cairo_save(cr_);
    if (EllipsePath(rect)) {
        SetSource(brush.Color());
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
}

void CairoGraphics::DrawEllipse(const Pen& pen, const Rectangle& rect) {
    cairo_save(cr_);
    if (EllipsePath(rect)) {
        SetPen(pen);
        cairo_stroke(cr_);
    }
    cairo_restore(cr_);
}

void CairoGraphics::FillPolygon(const SolidBrush& brush, std::span<const Point> points) {
    if (points.empty()) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].X, points[0].Y);
    for (const Point& p : points.subspan(1)) cairo_line_to(cr_, p.X, p.Y);
    cairo_close_path(cr_);
    // With the even-odd rule, an area that the outline encloses twice stays unpainted.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    SetSource(brush.Color());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CairoGraphics::DrawLine(const Pen& pen, Point start, Point end) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, start.X, start.Y);
    cairo_line_to(cr_, end.X, end.Y);
    SetPen(pen);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

}  // namespace Quillon::Platform
