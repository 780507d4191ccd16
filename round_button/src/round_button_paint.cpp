// The painting pass: colour choice, ring, disc, icon and focus ring.
#include "OrbKey/round_button.h"
#include "Quillon/Platform/pen.h"
#include "dropped_failure.h"
#include "paint_colors.h"

namespace Quillon {

using Platform::Color;
using Platform::DashStyle;
using Platform::Pen;
using Platform::SolidBrush;

namespace {

// Draws the whole button from its stored state, back to front. OnPaint has the icon points
// computed, lets ChoosePaintColors reduce focus, pointer, key and enabled state to one set of
// colours, then lays ring, edge and disc over each other and hands the same set to DrawIcon. The
// alphas here are out of 255, so 79 is about 31 percent opaque.
constexpr std::uint8_t kDisabledAlpha = 79;
// For icon 3's shutter in the unfocused and disabled looks; with focus the shutter takes the
// inside colour unchanged.
constexpr std::uint8_t kShutterAlpha = 143;
constexpr std::uint8_t kDisabledDiscAlpha = 191;

Color Translucent(const Color& color, std::uint8_t alpha) { return Color::FromArgb(alpha, color); }

Pen IconPen(const Color& color, float width, DashStyle style) {
    Pen pen(color);
    pen.Width(width);
    pen.DashStyle(style);
    return pen;
}

}  // namespace

// Later steps override earlier ones, so a held key wins over the pointer and the disabled look
// over both. A focused button under the pointer keeps its focus colours for ring and icon and
// changes just the disc.
OrbKey::PaintColors OrbKey::ChoosePaintColors() const {
    PaintColors c;
    // 1. Focus.
    if (Focused()) {
        c = {corFocusOutsideColor, corAntiAliasColor, corFocusInsideColor, corFocusIconColor,
             corFocusInsideColor};
    } else {
        c = {corOutsideColor, corAntiAliasColor, corInsideColor, corIconColor,
             Translucent(corInsideColor, kShutterAlpha)};
    }
    // 2. Pointer.
    if (MouseState == 1) {
        c.Disc = corFloatColor;
    } else if (MouseState == 2) {
        c.Disc = corEnterColor;
        c.Icon = corEnterIconColor;
    }
    // 3. Keys.
    if (KeyState != 0) {
        c.Disc = corEnterColor;
        c.Icon = corEnterIconColor;
    }
    // 4. Disabled: everything translucent.
    if (!Enabled()) {
        // Built from the plain properties rather than from c, so nothing of the three steps above
        // remains.
        c = {Translucent(corOutsideColor, kDisabledAlpha),
             Translucent(corAntiAliasColor, kDisabledAlpha),
             Translucent(corInsideColor, kDisabledDiscAlpha),
             Translucent(corIconColor, kDisabledAlpha), Translucent(corInsideColor, kShutterAlpha)};
    }
    return c;
}

// Relies on ComputeIconGeometry having stored the points for the same icon number, so a new icon
// needs a case in both; an unknown number draws nothing.
void OrbKey::DrawIcon(Platform::Graphics& graphics, const PaintColors& paints) const {
    switch (inIconNumber) {
        case 0:
            graphics.FillPolygon(SolidBrush(paints.Icon), RightArrow);
            break;
        case 1:
            graphics.FillPolygon(SolidBrush(paints.Icon), LeftArrow);
            break;
        case 2: {
            const Pen pen = IconPen(paints.Icon, flXIconWidth, DashStyle::Solid);
            graphics.DrawLine(pen, Point1Start, Point1End);
            graphics.DrawLine(pen, Point2Start, Point2End);
            break;
        }
        case 3:
            graphics.FillPolygon(SolidBrush(paints.Icon), Note);
            graphics.FillPolygon(SolidBrush(paints.Shutter), Cover2);
            // Drawn over Cover2, whose strip from 5 to 6 twelfths stays visible as the shutter.
            graphics.FillPolygon(SolidBrush(paints.Disc), Cover);
            graphics.FillPolygon(SolidBrush(paints.Disc), Seal);
            break;
        case 4: {
            graphics.FillPolygon(SolidBrush(paints.Icon), Note);
            // Seal is inset by 0.4 of a unit on each side of Note, which leaves a border in the
            // icon colour.
            graphics.FillPolygon(SolidBrush(paints.Disc), Seal);
            const Pen lines = IconPen(paints.Icon, flXIconWidth, DashStyle::DashDotDot);
            const Pen dots = IconPen(paints.Icon, flXIconWidth, DashStyle::Dot);
            graphics.DrawLine(lines, Point1Start, Point1End);
            graphics.DrawLine(lines, Point2Start, Point2End);
            graphics.DrawLine(lines, Point3Start, Point3End);
            graphics.DrawLine(dots, Point4Start, Point4End);
            break;
        }
        case 5: {
            const Pen pen = IconPen(paints.Icon, flXIconWidth, DashStyle::Solid);
            graphics.DrawLine(pen, Point2Start, Point2End);
            graphics.FillEllipse(SolidBrush(paints.Icon), rctCircle);
            break;
        }
        default:
            break;
    }
}

void OrbKey::OnPaint(const Platform::PaintEventArgs& pevent) {
    // The pass ends quietly at a failing step; what was drawn stays.
    try {
        ComputeIconGeometry();
        Platform::Graphics& graphics = pevent.Graphics();
        graphics.SmoothingMode(Platform::SmoothingMode::AntiAlias);
        // A copy, because the inset below must not move the rectangle that belongs to the region.
        OutsideCircleRect = BaseRect;
        const PaintColors paints = ChoosePaintColors();
        graphics.FillEllipse(SolidBrush(paints.Ring), OutsideCircleRect);
        graphics.DrawEllipse(Pen(paints.Edge), OutsideCircleRect);
        // At 50 x 50, {3, 3, 44, 44} becomes {5, 5, 40, 40}, leaving a ring two pixels wide.
        OutsideCircleRect.Inflate(-2, -2);
        graphics.FillEllipse(SolidBrush(paints.Disc), OutsideCircleRect);
        DrawIcon(graphics, paints);
        if (DrawFocuse() && Focused()) {
            // Two pixels further in, {7, 7, 36, 36} at that size.
            Platform::Rectangle ring = OutsideCircleRect;
            ring.Inflate(-2, -2);
            Pen pen(corFocusOutsideColor);
            pen.DashStyle(DashStyle::Dash);
            graphics.DrawEllipse(pen, ring);
        }
    } catch (...) {
        NoteDroppedFailure();
    }
}

}  // namespace Quillon
