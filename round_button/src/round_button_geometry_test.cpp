// Icon geometry and the circle rectangles of a painting pass.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Quillon/Platform/testing/recording_graphics.h"
#include "orbkey_probe.h"

namespace Quillon {
namespace {

using Platform::Point;
using Platform::Rectangle;
using Platform::Testing::Op;
using Platform::Testing::RecordingGraphics;
using Testing::ProbeKey;

std::string Text(Point p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

// Joins the points with single spaces, so an empty list gives an empty text.
std::string Text(const std::vector<Point>& points) {
    std::string s;
    for (const Point& p : points) {
        if (!s.empty()) s += ' ';
        s += Text(p);
    }
    return s;
}

// Every icon field as one line each, to compare whole states.
std::vector<std::string> IconFields(const ProbeKey& k) {
    const Rectangle& r = k.rctCircle;
    // Each line starts with the field's name and a space, which the table test uses to find the
    // line to replace. The order matters too: another test addresses Point1 and Point2 by the
    // indexes 6 and 7.
    return {"RightArrow " + Text(k.RightArrow),
            "LeftArrow " + Text(k.LeftArrow),
            "Note " + Text(k.Note),
            "Cover " + Text(k.Cover),
            "Seal " + Text(k.Seal),
            "Cover2 " + Text(k.Cover2),
            "Point1 " + Text(k.Point1Start) + " " + Text(k.Point1End),
            "Point2 " + Text(k.Point2Start) + " " + Text(k.Point2End),
            "Point3 " + Text(k.Point3Start) + " " + Text(k.Point3End),
            "Point4 " + Text(k.Point4Start) + " " + Text(k.Point4End),
            "Peke5 " + Text(k.Peke5Start) + " " + Text(k.Peke5End),
            "rctCircle " + std::to_string(r.X) + "," + std::to_string(r.Y) + "," +
                std::to_string(r.Width) + "," + std::to_string(r.Height)};
}

// The icon geometry is computed during a painting pass, so a test must paint before it reads the
// fields. What was drawn is thrown away.
void PaintOnce(ProbeKey& key) {
    RecordingGraphics g;
    key.Paint(g);
}

struct GeometryCase {
    const char* name;
    Platform::Size size;
    int icon;
    // Given to XIconWidth; of the geometry, only the dot of icon 5 depends on it.
    float width;
    // Lines of IconFields that the pass must produce; the rest stay initial.
    std::vector<std::string> expected;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

class IconGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Compares the whole set of fields, so a write to a field of another icon fails as surely as a
// wrong coordinate.
TEST_P(IconGeometry, WritesTheSelectedIconsFieldsOnly) {
    const GeometryCase& c = GetParam();
    ProbeKey key;
    key.Size(c.size);
    key.IconNumber(c.icon);
    key.XIconWidth(c.width);
    // Read after the setters but before painting: setting the size, number and width computes no
    // icon geometry yet.
    std::vector<std::string> expected = IconFields(key);  // all initial
    for (const std::string& line : c.expected) {
        // For "Point1 16,16 34,34" this is "Point1", and the initial line with that name is
        // replaced by the whole expected line.
        const std::string field = line.substr(0, line.find(' '));
        for (std::string& e : expected) {
            if (e.substr(0, e.find(' ')) == field) e = line;
        }
    }
    PaintOnce(key);
    EXPECT_EQ(IconFields(key), expected);
}

// Sides that 12 divides, as 48 and 60, give whole units; 50, 75 and 23 give fractions that show
// where truncation cuts. The numbers -1 and 6 lie just outside the known icons and expect no
// change, hence their empty lists.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconGeometry,
    ::testing::Values(
        // u is 50/12 in single precision, just below 50/12: the tip's y is 24.
        GeometryCase{"Square50Icon0", {50, 50}, 0, 8.0f, {"RightArrow 20,12 20,37 37,24"}},
        GeometryCase{"Square50Icon1", {50, 50}, 1, 8.0f, {"LeftArrow 29,12 29,37 12,24"}},
        GeometryCase{
            "Square48Icon2", {48, 48}, 2, 8.0f, {"Point1 16,16 34,34", "Point2 34,16 16,34"}},
        // 5.0 x 4.8 rounds to 24.0 as a double before truncation.
        GeometryCase{"Square60Icon3",
                     {60, 60},
                     3,
                     8.0f,
                     {"Note 20,20 42,20 42,42 20,42", "Cover 30,20 35,20 35,30 30,30",
                      "Seal 24,32 38,32 38,40 24,40", "Cover2 25,20 35,20 35,30 25,30"}},
        GeometryCase{
            "Square50Icon4",
            {50, 50},
            4,
            8.0f,
            {"Note 13,13 37,13 37,37 13,37", "Seal 14,14 35,14 35,35 14,35", "Point1 18,18 33,18",
             "Point2 22,22 33,22", "Point3 18,27 33,27", "Point4 18,32 33,32"}},
        GeometryCase{
            "Square50Icon5", {50, 50}, 5, 8.0f, {"Point2 25,22 25,40", "rctCircle 21,10,8,8"}},
        // The dot follows the truncated pen width, not the size.
        GeometryCase{"Square50Icon5Width8_9",
                     {50, 50},
                     5,
                     8.9f,
                     {"Point2 25,22 25,40", "rctCircle 21,10,8,8"}},
        GeometryCase{"Square50Icon5Width0",
                     {50, 50},
                     5,
                     -2.5f,
                     {"Point2 25,22 25,40", "rctCircle 21,10,-2,-2"}},
        // v is 23/12 in single precision: the icon stretches with the control.
        GeometryCase{"Wide75x23Icon0", {75, 23}, 0, 8.0f, {"RightArrow 31,5 31,17 56,11"}},
        GeometryCase{
            "Wide75x23Icon5", {75, 23}, 5, 8.0f, {"Point2 38,10 38,18", "rctCircle 31,4,8,8"}},
        GeometryCase{"IconMinus1", {50, 50}, -1, 8.0f, {}},
        GeometryCase{"Icon6", {50, 50}, 6, 8.0f, {}}));

// One key is painted with several icons in turn. The parameterised suite runs under the name
// Icons/IconGeometry, so this plain test can share its name.
TEST(IconGeometry, FieldsOfAnotherIconKeepTheirValues) {
    ProbeKey key;
    key.IconNumber(4);
    PaintOnce(key);
    const std::vector<std::string> afterFour = IconFields(key);
    key.IconNumber(2);
    PaintOnce(key);
    std::vector<std::string> expected = afterFour;
    // Icon 2 overwrites two of the lines left by icon 4: at 50 x 50, 4.0 units are 16.67, cut to
    // 16, and 8.5 units are 35.4, cut to 35.
    expected[6] = "Point1 16,16 35,35";
    expected[7] = "Point2 35,16 16,35";
    EXPECT_EQ(IconFields(key), expected);

    // Out of range: nothing changes.
    for (int icon : {6, -1, 1000}) {
        key.IconNumber(icon);
        PaintOnce(key);
        EXPECT_EQ(IconFields(key), expected) << icon;
    }
}

TEST(CircleRectangles, RingDiscAndFocusRingOf50x50) {
    ProbeKey key;
    // Both the setting and the focus are turned on, so that the focus ring is the last thing
    // drawn.
    key.DrawFocuse(true);
    key.Focus(true);
    for (int pass = 0; pass < 2; ++pass) {  // the shrinking never accumulates
        // A new recorder for each pass, so the call indexes start at 0 again.
        RecordingGraphics g;
        key.Paint(g);
        // An assertion that stops the test, because the lines below index into the calls.
        ASSERT_GE(g.calls.size(), 5u);
        // 50 less 3 on both sides is 44.
        EXPECT_EQ(g.calls[0].rect, (Rectangle{3, 3, 44, 44}));
        EXPECT_EQ(g.calls[1].rect, (Rectangle{3, 3, 44, 44}));
        // The disc lies 2 further in on each side, so it is 4 smaller.
        EXPECT_EQ(g.calls[2].rect, (Rectangle{5, 5, 40, 40}));
        EXPECT_EQ(g.calls.back().op, Op::DrawEllipse);
        // The focus ring lies another 2 inside the disc.
        EXPECT_EQ(g.calls.back().rect, (Rectangle{7, 7, 36, 36}));
        // The field is left at the shrunk size, so the second pass gets the same numbers only by
        // starting afresh from the outline.
        EXPECT_EQ(key.OutsideCircleRect, (Rectangle{5, 5, 40, 40}));
    }
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 44, 44})) << "painting never changes it";
}

}  // namespace
}  // namespace Quillon
