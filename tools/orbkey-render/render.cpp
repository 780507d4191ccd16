/*
 * Drives a RenderKey on a headless form: Configure puts the options onto the key, PaintOnce runs a
 * painting pass and hands back the image, and GeometryLines reports as text the shapes the key
 * holds afterwards. Gallery repeats configuring and painting with a new form and key for each
 * cell, then blends the images onto one labelled sheet. The order matters throughout: configure
 * first, paint next, and only then read the geometry or the pixels.
 */
#include "render.h"

#include <algorithm>
#include <map>
#include <string>

#include "label_font.h"

namespace OrbKeyRender {

using Quillon::OrbKey;
using Quillon::Platform::ArgbImage;
using Quillon::Platform::Color;
using Quillon::Platform::HeadlessForm;
using Quillon::Platform::Point;
using Quillon::Platform::Rectangle;

namespace {

std::string Text(Point p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

std::string Text(const Rectangle& r) {
    return std::to_string(r.X) + "," + std::to_string(r.Y) + "," + std::to_string(r.Width) + "," +
           std::to_string(r.Height);
}

std::string Line(const char* name, const std::vector<Point>& points) {
    std::string line = name;
    for (const Point& p : points) {
        line += ' ';
        line += Text(p);
    }
    return line;
}

// Wraps the point in a list so that single points and outlines share one format, the name followed
// by " x,y" for each point.
std::string Line(const char* name, Point p) { return Line(name, std::vector<Point>{p}); }

using ColorSetter = void (OrbKey::*)(Color);

// The member pointer type selects the overload that takes a Color. The keys must match
// ColorPropertyNames, since Configure looks names up with at().
const std::map<std::string, ColorSetter>& ColorSetters() {
    static const std::map<std::string, ColorSetter> setters = {
        {"OutsideColor", &OrbKey::OutsideColor},
        {"InsideColor", &OrbKey::InsideColor},
        {"IconColor", &OrbKey::IconColor},
        {"FocusOutsideColor", &OrbKey::FocusOutsideColor},
        {"FocusInsideColor", &OrbKey::FocusInsideColor},
        {"FocusIconColor", &OrbKey::FocusIconColor},
        {"AntiAliasColor", &OrbKey::AntiAliasColor},
        {"FloatColor", &OrbKey::FloatColor},
        {"EnterColor", &OrbKey::EnterColor},
        {"EnterIconColor", &OrbKey::EnterIconColor},
    };
    return setters;
}

// Source over destination, both straight ARGB.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t sa = src >> 24;
    if (sa == 255) return src;
    // Beyond this point sa is at least 1, so oa is never zero when channel divides by it.
    if (sa == 0) return dst;
    const std::uint32_t da = dst >> 24;
    // Example on the opaque white sheet: src 80FF0000 has sa 128, so oa is 128 + 127 = 255. Red
    // stays 255, green and blue become 32385 / 255 = 127, and the result is FFFF7F7F.
    const std::uint32_t oa = sa + da * (255 - sa) / 255;
    auto channel = [&](int shift) {
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        return (s * sa + d * da * (255 - sa) / 255) / oa;
    };
    return (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

std::vector<std::string> RenderKey::GeometryLines() const {
    // Works on a copy, because the unchanged rectangle is printed as well.
    Rectangle focus = OutsideCircleRect;
    focus.Inflate(-2, -2);
    std::vector<std::string> lines = {"BaseRect " + Text(BaseRect),
                                      "OutsideCircleRect " + Text(OutsideCircleRect),
                                      "FocusRect " + Text(focus)};
    // Only the points that belong to the current icon are listed. An icon number without a case
    // yields just the three rectangles above.
    switch (IconNumber()) {
        case 0:
            lines.push_back(Line("RightArrow", RightArrow));
            break;
        case 1:
            lines.push_back(Line("LeftArrow", LeftArrow));
            break;
        case 2:
            lines.push_back(Line("Point1Start", Point1Start));
            lines.push_back(Line("Point1End", Point1End));
            lines.push_back(Line("Point2Start", Point2Start));
            lines.push_back(Line("Point2End", Point2End));
            break;
        case 3:
            lines.push_back(Line("Note", Note));
            lines.push_back(Line("Cover", Cover));
            lines.push_back(Line("Seal", Seal));
            lines.push_back(Line("Cover2", Cover2));
            break;
        case 4:
            lines.push_back(Line("Note", Note));
            lines.push_back(Line("Seal", Seal));
            lines.push_back(Line("Point1Start", Point1Start));
            lines.push_back(Line("Point1End", Point1End));
            lines.push_back(Line("Point2Start", Point2Start));
            lines.push_back(Line("Point2End", Point2End));
            lines.push_back(Line("Point3Start", Point3Start));
            lines.push_back(Line("Point3End", Point3End));
            lines.push_back(Line("Point4Start", Point4Start));
            lines.push_back(Line("Point4End", Point4End));
            break;
        case 5:
            lines.push_back(Line("Point2Start", Point2Start));
            lines.push_back(Line("Point2End", Point2End));
            lines.push_back("rctCircle " + Text(rctCircle));
            break;
        default:
            break;
    }
    return lines;
}

void Configure(RenderKey& key, HeadlessForm& form, const Options& options) {
    // The key joins the form before anything else, as form.Focus below needs a key that the form
    // holds.
    form.Add(key);
    key.Size({options.width, options.height});
    // An option that was not given leaves the key's own default in place.
    if (options.icon) key.IconNumber(*options.icon);
    if (options.iconWidth) key.XIconWidth(*options.iconWidth);
    if (options.focused) form.Focus(key);
    if (options.hover) key.MouseState = 1;
    // Written after hover, so pressed would win if a caller set both; ParseArguments refuses that
    // pair.
    if (options.pressed) key.MouseState = 2;
    if (options.keyHeld) key.KeyState = 1;
    // The control itself is disabled; the focus stays where the flags put it.
    if (options.disabled) key.Enabled(false);
    if (options.drawFocus) key.DrawFocuse(true);
    // Colours are applied in the order given, so a property named twice gets its last value last.
    // at() throws std::out_of_range for an unknown name, which ParseArguments has already ruled
    // out.
    for (const auto& [name, argb] : options.colors) {
        (key.*ColorSetters().at(name))(Color::FromArgb(argb));
    }
}

const ArgbImage& PaintOnce(RenderKey& key, HeadlessForm& form) {
    key.Invalidate();
    form.DoEvents();
    // Keep key and form alive while the returned reference is in use, as Gallery does within one
    // cell.
    return form.Image(key);
}

ArgbImage Gallery(const Options& options) {
    struct Look {
        const char* label;
        Options options;
    };
    std::vector<Look> looks;
    const auto look = [&](const char* label, auto change) {
        // Each row starts from the caller's size, icon width and colours, but with the state flags
        // cleared, so --pressed or --focused on the command line does not leak into the other
        // rows.
        Options o = options;
        o.focused = o.hover = o.pressed = o.keyHeld = o.disabled = o.drawFocus = false;
        change(o);
        looks.push_back({label, o});
    };
    look("normal", [](Options&) {});
    look("pointer over", [](Options& o) { o.hover = true; });
    look("pressed", [](Options& o) { o.pressed = true; });
    look("focused + ring", [](Options& o) { o.focused = o.drawFocus = true; });
    look("disabled", [](Options& o) { o.disabled = true; });
    // 6 has no case in GeometryLines and stands for the out-of-range column. Numbers of more than
    // one digit would need wider cells, see cellWidth.
    const std::vector<std::int32_t> icons = {0, 1, 2, 3, 4, 5, 6};

    constexpr int kScale = 2;
    constexpr int kPad = 12;
    constexpr std::uint32_t kSheet = 0xFFFFFFFFu;
    constexpr std::uint32_t kInk = 0xFF303030u;
    const int charWidth = kGlyphAdvance * kScale;
    const int labelHeight = kGlyphHeight * kScale;
    std::size_t longest = 0;
    for (const Look& l : looks) longest = std::max(longest, std::string(l.label).size());
    // The longest label, "focused + ring", has 14 characters, so at 12 pixels each the column is
    // 168 + 24 = 192 wide.
    const int labelColumn = static_cast<int>(longest) * charWidth + 2 * kPad;
    // The 6 is the length of a column label such as "icon 0". With the default width of 50 the
    // label decides: 72 + 24 = 96.
    const int cellWidth = std::max(options.width, 6 * charWidth) + 2 * kPad;
    const int cellHeight = std::max(options.height, labelHeight) + 2 * kPad;
    const int header = labelHeight + 2 * kPad;

    // For the default 50 x 50 key this makes 192 + 7 * 96 = 864 by 38 + 5 * 74 = 408 pixels.
    ArgbImage sheet(labelColumn + cellWidth * static_cast<int>(icons.size()),
                    header + cellHeight * static_cast<int>(looks.size()));
    // The sheet has to be opaque before any blending, so that transparent parts of a key show
    // white.
    std::fill(sheet.Pixels.begin(), sheet.Pixels.end(), kSheet);

    for (std::size_t col = 0; col < icons.size(); ++col) {
        DrawLabel(sheet, labelColumn + static_cast<int>(col) * cellWidth + kPad, kPad,
                  "icon " + std::to_string(icons[col]), kInk, kScale);
    }
    for (std::size_t row = 0; row < looks.size(); ++row) {
        const int top = header + static_cast<int>(row) * cellHeight;
        DrawLabel(sheet, kPad, top + (cellHeight - labelHeight) / 2, looks[row].label, kInk,
                  kScale);
        for (std::size_t col = 0; col < icons.size(); ++col) {
            Options o = looks[row].options;
            // Replaces whatever --icon asked for, since the column decides the icon.
            o.icon = icons[col];
            // A new form and key for every cell keep focus, pointer state and colours from
            // carrying over between looks.
            HeadlessForm form;
            RenderKey key;
            Configure(key, form, o);
            const ArgbImage& image = PaintOnce(key, form);
            // Centres the image in its cell: a 50 pixel image in a 96 pixel cell starts 23 pixels
            // in.
            const int left =
                labelColumn + static_cast<int>(col) * cellWidth + (cellWidth - image.Width) / 2;
            const int cellTop = top + (cellHeight - image.Height) / 2;
            for (int y = 0; y < image.Height; ++y) {
                for (int x = 0; x < image.Width; ++x) {
                    std::uint32_t& dst = sheet.Pixel(left + x, cellTop + y);
                    // Blending instead of copying keeps the sheet visible behind partly
                    // transparent edge pixels.
                    dst = Over(image.Pixel(x, y), dst);
                }
            }
        }
    }
    return sheet;
}

}  // namespace OrbKeyRender
