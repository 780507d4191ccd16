// The painting pass through a recording Graphics: order, shapes, pens and the
// colour choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/Platform/testing/recording_graphics.h"
#include "orbkey_probe.h"

namespace Quillon {
namespace {

using Platform::Color;
using Platform::DashStyle;
using Platform::KnownColor;
using Platform::Point;
using Platform::Rectangle;
using Platform::SmoothingMode;
using Platform::Testing::DrawCall;
using Platform::Testing::Op;
using Platform::Testing::RecordingGraphics;
using Testing::ProbeKey;

// Paints a ProbeKey into a RecordingGraphics and compares the recorded calls, in order, with the
// expected shapes, colours and pens. In a full pass calls 0, 1 and 2 are ring, outline and disc,
// so icon shapes start at index 3 and a focus ring comes last. Two parameterised suites cover the
// state colours and the icon shapes; they share one Palette whose colours all differ, so a
// mixed-up property shows as a wrong colour. Separate tests cover system colours, the focus ring
// and a pass that fails midway.
TEST(Painting, NewControlDrawsRingOutlineDiscAndArrowAntiAliased) {
    ProbeKey key;
    RecordingGraphics g;
    key.Paint(g);
    EXPECT_EQ(g.smoothingChanges, std::vector<SmoothingMode>{SmoothingMode::AntiAlias});
    ASSERT_EQ(g.calls.size(), 4u);
    const DrawCall& ring = g.calls[0];
    EXPECT_EQ(ring.op, Op::FillEllipse);
    EXPECT_EQ(ring.color, Color::FromKnownColor(KnownColor::ControlDarkDark));
    EXPECT_EQ(ring.rect, (Rectangle{3, 3, 44, 44}));
    const DrawCall& edge = g.calls[1];
    EXPECT_EQ(edge.op, Op::DrawEllipse);
    EXPECT_EQ(edge.color, Color::FromKnownColor(KnownColor::ButtonHighlight));
    EXPECT_EQ(edge.penWidth, 1.0f);
    EXPECT_EQ(edge.dash, DashStyle::Solid);
    EXPECT_EQ(edge.rect, (Rectangle{3, 3, 44, 44}));
    const DrawCall& disc = g.calls[2];
    EXPECT_EQ(disc.op, Op::FillEllipse);
    EXPECT_EQ(disc.color, Color::FromKnownColor(KnownColor::ButtonFace));
    EXPECT_EQ(disc.rect, (Rectangle{5, 5, 40, 40}));
    const DrawCall& arrow = g.calls[3];
    EXPECT_EQ(arrow.op, Op::FillPolygon);
    EXPECT_EQ(arrow.color, Color::FromKnownColor(KnownColor::ControlDarkDark));
    EXPECT_EQ(arrow.points, (std::vector<Point>{{20, 12}, {20, 37}, {37, 24}}));
    for (const DrawCall& call : g.calls) EXPECT_EQ(call.smoothing, SmoothingMode::AntiAlias);
}

TEST(Painting, SystemColoursTakeTheirValueOfEachPass) {
    ProbeKey key;
    RecordingGraphics first;
    key.Paint(first);
    // Changes the scheme between two passes of the same key, without touching the key, so a colour
    // value cached by the first pass would show in the second.
    Platform::SystemColorScheme::Set(KnownColor::ControlDarkDark, 0xFF112233u);
    RecordingGraphics second;
    key.Paint(second);
    // The scheme is shared beyond this key, so it is restored for later tests. The checks below
    // still hold because the recorder keeps the argb value seen at each call.
    Platform::SystemColorScheme::Reset();
    EXPECT_EQ(first.calls[0].argb,
              Platform::SystemColorScheme::Default(KnownColor::ControlDarkDark));
    EXPECT_EQ(second.calls[0].argb, 0xFF112233u);
}

// The ten colour properties, each set to its own fixed colour; alphas below
// 255 show that translucent forms replace the alpha.
struct Palette {
    Color outside = Color::FromArgb(0xFF010101u);
    // The low alpha tells replacing from scaling: the shutter must come out as 0x8F020202 (143),
    // while scaling 0x40 by 143/255 would give an alpha of about 35.
    Color inside = Color::FromArgb(0x40020202u);
    Color icon = Color::FromArgb(0xFF030303u);
    Color focusOutside = Color::FromArgb(0xFF040404u);
    Color focusInside = Color::FromArgb(0xFF050505u);
    Color focusIcon = Color::FromArgb(0xFF060606u);
    Color antiAlias = Color::FromArgb(0x80070707u);
    Color floatColor = Color::FromArgb(0xFF080808u);
    Color enter = Color::FromArgb(0xFF090909u);
    Color enterIcon = Color::FromArgb(0xFF0A0A0Au);

    // Sets all ten properties, so no default system colour is left to match an expectation by
    // chance.
    void ApplyTo(OrbKey& key) const {
        key.OutsideColor(outside);
        key.InsideColor(inside);
        key.IconColor(icon);
        key.FocusOutsideColor(focusOutside);
        key.FocusInsideColor(focusInside);
        key.FocusIconColor(focusIcon);
        key.AntiAliasColor(antiAlias);
        key.FloatColor(floatColor);
        key.EnterColor(enter);
        key.EnterIconColor(enterIcon);
    }
};

// Palette, alias and state table must stay in this order: objects in one source file are
// initialised from top to bottom, and the table copies its colours from the palette.
const Palette kPalette;

Color At(std::uint8_t alpha, Color c) { return Color::FromArgb(alpha, c); }

// One row holds the control state to set and the five colours it must lead to. The shutter has its
// own column because pointer and key states change the disc but not the shutter.
struct StateCase {
    const char* name;
    bool focused;
    int mouse;
    int key;
    bool enabled;
    Color ring, edge, disc, icon, shutter;
};

const Palette& P = kPalette;

// Pointer values other than 1 and 2 (here 7 and -1) must act like 0, whereas an odd key value such
// as -3 counts as held. The disabled rows expect the same five colours whatever the focus, pointer
// and key.
const StateCase kStates[] = {
    {"Normal", false, 0, 0, true, P.outside, P.antiAlias, P.inside, P.icon, At(143, P.inside)},
    {"MouseOutOfRange", false, 7, 0, true, P.outside, P.antiAlias, P.inside, P.icon,
     At(143, P.inside)},
    {"Hover", false, 1, 0, true, P.outside, P.antiAlias, P.floatColor, P.icon, At(143, P.inside)},
    {"Pressed", false, 2, 0, true, P.outside, P.antiAlias, P.enter, P.enterIcon, At(143, P.inside)},
    {"KeyHeld", false, 0, 1, true, P.outside, P.antiAlias, P.enter, P.enterIcon, At(143, P.inside)},
    {"KeyHeldHover", false, 1, 1, true, P.outside, P.antiAlias, P.enter, P.enterIcon,
     At(143, P.inside)},
    {"KeyStateOdd", false, 0, -3, true, P.outside, P.antiAlias, P.enter, P.enterIcon,
     At(143, P.inside)},
    {"Focused", true, 0, 0, true, P.focusOutside, P.antiAlias, P.focusInside, P.focusIcon,
     P.focusInside},
    {"FocusedMouseOutOfRange", true, -1, 0, true, P.focusOutside, P.antiAlias, P.focusInside,
     P.focusIcon, P.focusInside},
    {"FocusedHover", true, 1, 0, true, P.focusOutside, P.antiAlias, P.floatColor, P.focusIcon,
     P.focusInside},
    {"FocusedPressed", true, 2, 0, true, P.focusOutside, P.antiAlias, P.enter, P.enterIcon,
     P.focusInside},
    {"FocusedKeyHeld", true, 1, 1, true, P.focusOutside, P.antiAlias, P.enter, P.enterIcon,
     P.focusInside},
    {"Disabled", false, 0, 0, false, At(79, P.outside), At(79, P.antiAlias), At(191, P.inside),
     At(79, P.icon), At(143, P.inside)},
    {"DisabledFocusedPressedKeyHeld", true, 2, 1, false, At(79, P.outside), At(79, P.antiAlias),
     At(191, P.inside), At(79, P.icon), At(143, P.inside)},
    {"DisabledHover", false, 1, 0, false, At(79, P.outside), At(79, P.antiAlias), At(191, P.inside),
     At(79, P.icon), At(143, P.inside)},
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure instead
// of its raw bytes.
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class ColourChoice : public ::testing::TestWithParam<StateCase> {};

// Icon 3 shows all five working colours: ring, edge, disc, icon (body),
// shutter, then the disc again for the window and the label.
TEST_P(ColourChoice, FiveWorkingColours) {
    const StateCase& c = GetParam();
    ProbeKey key;
    kPalette.ApplyTo(key);
    key.IconNumber(3);
    // Focus alone adds no call, since DrawFocuse is left at its default; a drawn focus ring would
    // make the count below 8 in the focused rows.
    key.Focus(c.focused);
    key.MouseState = c.mouse;
    key.KeyState = c.key;
    key.Enabled(c.enabled);
    RecordingGraphics g;
    key.Paint(g);
    // Stops the test on a wrong count, because the checks below index up to call 6. Seven is ring,
    // outline and disc plus the four polygons of icon 3.
    ASSERT_EQ(g.calls.size(), 7u);
    EXPECT_EQ(g.calls[0].color, c.ring);
    EXPECT_EQ(g.calls[1].color, c.edge);
    EXPECT_EQ(g.calls[2].color, c.disc);
    EXPECT_EQ(g.calls[3].color, c.icon);
    EXPECT_EQ(g.calls[4].color, c.shutter);
    EXPECT_EQ(g.calls[5].color, c.disc);
    EXPECT_EQ(g.calls[6].color, c.disc);
    // Ties call 4 to the shutter polygon, so the colour checked above belongs to the right shape.
    EXPECT_EQ(g.calls[4].points, key.Cover2);
}

INSTANTIATE_TEST_SUITE_P(StateTable, ColourChoice, ::testing::ValuesIn(kStates));

// Uses the default system colours instead of the palette, to show that the translucent forms also
// work on colours looked up in the scheme.
TEST(ColourChoice, TranslucentFormsReplaceTheAlphaOfTheCurrentValue) {
    ProbeKey key;
    key.IconNumber(3);
    key.Enabled(false);
    RecordingGraphics g;
    key.Paint(g);
    const auto at = [](std::uint32_t alpha, KnownColor color) {
        // Puts the alpha in the top byte and keeps the scheme's red, green and blue: 79 becomes
        // 0x4F000000, combined with the low 24 bits.
        return (alpha << 24) | (Platform::SystemColorScheme::Get(color) & 0x00FFFFFFu);
    };
    EXPECT_EQ(g.calls[0].argb, at(79, KnownColor::ControlDarkDark));  // ring
    EXPECT_EQ(g.calls[1].argb, at(79, KnownColor::ButtonHighlight));  // edge
    EXPECT_EQ(g.calls[2].argb, at(191, KnownColor::ButtonFace));      // disc
    EXPECT_EQ(g.calls[4].argb, at(143, KnownColor::ButtonFace));      // shutter
}

struct IconCase {
    int icon;
    std::vector<Op> ops;  // after ring, edge and disc
};

// The icon number as a case name: "Minus1" for -1.
std::string IconName(int icon) {
    return icon < 0 ? "Minus" + std::to_string(-icon) : std::to_string(icon);
}

void PrintTo(const IconCase& c, std::ostream* out) { *out << "icon " << IconName(c.icon); }

class IconDrawing : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconDrawing, OrderShapesAndPens) {
    ProbeKey key;
    kPalette.ApplyTo(key);
    key.IconNumber(GetParam().icon);
    // A width unlike the outline pen's 1.0 shows that the icon lines really take this property.
    key.XIconWidth(3.5f);
    RecordingGraphics g;
    key.Paint(g);
    // Must stop the test on a mismatch, since the switch below indexes by icon: icon 4 reads up to
    // call 8, which needs 3 + 6 = 9 calls.
    ASSERT_EQ(g.calls.size(), 3 + GetParam().ops.size());
    std::vector<Op> ops;
    // Skips ring, outline and disc, which come before every icon.
    for (std::size_t i = 3; i < g.calls.size(); ++i) ops.push_back(g.calls[i].op);
    EXPECT_EQ(ops, GetParam().ops);

    const auto& c = g.calls;
    // A recorded DrawLine holds its two end points in drawing order, so swapped ends would fail as
    // well.
    const auto line = [](Point a, Point b) { return std::vector<Point>{a, b}; };
    switch (GetParam().icon) {
        case 0:
            EXPECT_EQ(c[3].points, key.RightArrow);
            EXPECT_EQ(c[3].color, P.icon);
            break;
        case 1:
            EXPECT_EQ(c[3].points, key.LeftArrow);
            EXPECT_EQ(c[3].color, P.icon);
            break;
        case 2:
            for (std::size_t i : {3u, 4u}) {
                EXPECT_EQ(c[i].color, P.icon);
                EXPECT_EQ(c[i].penWidth, 3.5f);
                EXPECT_EQ(c[i].dash, DashStyle::Solid);
            }
            EXPECT_EQ(c[3].points, line(key.Point1Start, key.Point1End));
            EXPECT_EQ(c[4].points, line(key.Point2Start, key.Point2End));
            break;
        // Only the order of the shapes is checked here; ColourChoice covers the colours of this
        // icon.
        case 3:
            EXPECT_EQ(c[3].points, key.Note);
            EXPECT_EQ(c[4].points, key.Cover2);
            EXPECT_EQ(c[5].points, key.Cover);
            EXPECT_EQ(c[6].points, key.Seal);
            break;
        case 4:
            EXPECT_EQ(c[3].points, key.Note);
            EXPECT_EQ(c[3].color, P.icon);
            EXPECT_EQ(c[4].points, key.Seal);
            // The seal takes the disc colour, which is the plain inside colour while the control
            // is neither focused, hovered nor pressed.
            EXPECT_EQ(c[4].color, P.inside);
            EXPECT_EQ(c[5].points, line(key.Point1Start, key.Point1End));
            EXPECT_EQ(c[6].points, line(key.Point2Start, key.Point2End));
            EXPECT_EQ(c[7].points, line(key.Point3Start, key.Point3End));
            EXPECT_EQ(c[8].points, line(key.Point4Start, key.Point4End));
            // Calls 5 to 7 are the first three lines and share one dash style; call 8 is the
            // fourth line, with a dotted pen of the same width.
            for (std::size_t i = 5; i <= 8; ++i) {
                EXPECT_EQ(c[i].color, P.icon);
                EXPECT_EQ(c[i].penWidth, 3.5f);
                EXPECT_EQ(c[i].dash, i < 8 ? DashStyle::DashDotDot : DashStyle::Dot);
            }
            break;
        case 5:
            EXPECT_EQ(c[3].points, line(key.Point2Start, key.Point2End));
            EXPECT_EQ(c[3].penWidth, 3.5f);
            EXPECT_EQ(c[3].dash, DashStyle::Solid);
            EXPECT_EQ(c[4].rect, key.rctCircle);
            // The fixed numbers also pin the computed geometry; the check above would pass with
            // any rectangle that is both stored and drawn.
            EXPECT_EQ(c[4].rect, (Rectangle{21, 10, 3, 3}));
            EXPECT_EQ(c[4].color, P.icon);
            break;
        // Reached by -1 and 6, for which the count and the empty operation list above are the
        // whole test.
        default:
            break;
    }
}

// Covers each drawn icon, 0 to 5, and the nearest number on either side, which must draw nothing
// beyond the disc.
INSTANTIATE_TEST_SUITE_P(
    AllIcons, IconDrawing,
    ::testing::Values(IconCase{0, {Op::FillPolygon}}, IconCase{1, {Op::FillPolygon}},
                      IconCase{2, {Op::DrawLine, Op::DrawLine}},
                      IconCase{
                          3, {Op::FillPolygon, Op::FillPolygon, Op::FillPolygon, Op::FillPolygon}},
                      IconCase{4,
                               {Op::FillPolygon, Op::FillPolygon, Op::DrawLine, Op::DrawLine,
                                Op::DrawLine, Op::DrawLine}},
                      IconCase{5, {Op::DrawLine, Op::FillEllipse}}, IconCase{-1, {}},
                      IconCase{6, {}}));

TEST(FocusRing, DrawnOverTheIconOnlyWhenAskedForAndFocused) {
    struct Case {
        bool drawFocuse;
        bool focused;
        bool ring;
    };
    // All four combinations of the two flags; only both together may add the ring.
    for (const Case& c : {Case{false, false, false}, Case{true, false, false},
                          Case{false, true, false}, Case{true, true, true}}) {
        ProbeKey key;
        // Icon 2 draws two lines, so a pass has 3 + 2 = 5 calls without the ring and 6 with it.
        key.IconNumber(2);
        key.DrawFocuse(c.drawFocuse);
        key.Focus(c.focused);
        RecordingGraphics g;
        key.Paint(g);
        // The streamed flags name the failing combination, for instance 10 for asked for but not
        // focused.
        EXPECT_EQ(g.calls.size(), c.ring ? 6u : 5u) << c.drawFocuse << c.focused;
    }
}

TEST(FocusRing, DashedOneWidePenOfTheStoredFocusColourInEveryState) {
    for (bool enabled : {true, false}) {
        ProbeKey key;
        kPalette.ApplyTo(key);
        key.DrawFocuse(true);
        key.Focus(true);
        // Pressed, and in the second round disabled too, so the chosen colours change while the
        // ring must keep its stored one.
        key.MouseState = 2;
        key.Enabled(enabled);
        key.IconNumber(7);  // no icon: ring right after the disc
        RecordingGraphics g;
        key.Paint(g);
        ASSERT_EQ(g.calls.size(), 4u);
        const DrawCall& ring = g.calls[3];
        EXPECT_EQ(ring.op, Op::DrawEllipse);
        EXPECT_EQ(ring.color, P.focusOutside);
        EXPECT_EQ(ring.penWidth, 1.0f);
        EXPECT_EQ(ring.dash, DashStyle::Dash);
        // The base rectangle (3, 3, 44, 44) shrinks by 2 on each side for the disc and again for
        // this ring: 44 - 4 - 4 = 36.
        EXPECT_EQ(ring.rect, (Rectangle{7, 7, 36, 36}));
    }
}

TEST(PaintingGuard, FailingStepEndsThePassQuietlyAndKeepsWhatWasDrawn) {
    // Icon 4 makes nine calls in a full pass, so each value from 0 to 7 stops the pass before its
    // end.
    for (std::size_t failAt = 0; failAt < 8; ++failAt) {
        // A new key each round, so the geometry and rectangle checked below can only come from the
        // pass that failed.
        ProbeKey key;
        key.IconNumber(4);
        RecordingGraphics g;
        g.failAt = failAt;
        EXPECT_NO_THROW(key.Paint(g));
        // The failing call itself is not recorded: with failAt 2 just the ring and outline remain,
        // though the rectangle has already shrunk for the disc.
        EXPECT_EQ(g.calls.size(), failAt);
        // The rectangle is shrunk only after the ring and its outline.
        EXPECT_EQ(key.OutsideCircleRect,
                  failAt < 2 ? (Rectangle{3, 3, 44, 44}) : (Rectangle{5, 5, 40, 40}));
        // The geometry step ran before anything was drawn.
        EXPECT_EQ(key.Point4End, (Point{33, 32}));
    }
    // The next pass starts afresh.
    ProbeKey key;
    RecordingGraphics failing;
    // Fails at the outline, after the ring. The same key must then give a full pass on a new
    // recorder: ring, outline, disc and the single arrow of the default icon, four calls.
    failing.failAt = 1;
    key.Paint(failing);
    RecordingGraphics g;
    key.Paint(g);
    EXPECT_EQ(g.calls.size(), 4u);
}

}  // namespace
}  // namespace Quillon
