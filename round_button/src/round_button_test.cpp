// Construction, properties, resize and disposal.
#include "OrbKey/round_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Quillon/Platform/testing/recording_graphics.h"
#include "orbkey_probe.h"

namespace Quillon {
namespace {

using Platform::Color;
using Platform::KnownColor;
using Platform::Rectangle;
using Platform::Testing::CountingHost;
using Platform::Testing::RecordingGraphics;
using Testing::EllipseRegion;
using Testing::ProbeKey;

// Checks the button's stored state and its requests without a real window: ProbeKey gives access
// to the fields, CountingHost counts requests or makes them fail, and RecordingGraphics takes the
// painting. The tests go from construction through setters and resizing to failures and disposal.
// A host is attached after construction, so its counters start with the action under test, and the
// link has to be cut before the host is destroyed.
TEST(OrbKeyConstruction, Defaults) {
    ProbeKey key;
    EXPECT_EQ(key.Size(), (Platform::Size{50, 50}));
    EXPECT_EQ(key.IconNumber(), 0);
    EXPECT_EQ(key.MouseState, 0);
    EXPECT_EQ(key.KeyState, 0);
    EXPECT_EQ(key.XIconWidth(), 8.0f);
    EXPECT_FALSE(key.DrawFocuse());
    EXPECT_FALSE(key.blDrawFocuse);
    EXPECT_FALSE(key.GetStyle(Platform::ControlStyles::Opaque));
    // The fields that painting fills stay empty until the first pass; the outline and region are
    // already built by then.
    EXPECT_EQ(key.OutsideCircleRect, (Rectangle{}));
    EXPECT_EQ(key.rctCircle, (Rectangle{}));
    EXPECT_TRUE(key.RightArrow.empty());
    EXPECT_TRUE(key.Note.empty());
    EXPECT_EQ(key.Point1Start, (Platform::Point{}));
    EXPECT_EQ(key.Peke5End, (Platform::Point{}));

    const std::pair<Color, KnownColor> colours[] = {
        {key.OutsideColor(), KnownColor::ControlDarkDark},
        {key.InsideColor(), KnownColor::ButtonFace},
        {key.IconColor(), KnownColor::ControlDarkDark},
        {key.FocusOutsideColor(), KnownColor::ActiveCaption},
        {key.FocusInsideColor(), KnownColor::ButtonFace},
        {key.FocusIconColor(), KnownColor::ActiveCaption},
        {key.AntiAliasColor(), KnownColor::ButtonHighlight},
        {key.FloatColor(), KnownColor::GradientInactiveCaption},
        {key.EnterColor(), KnownColor::GradientActiveCaption},
        {key.EnterIconColor(), KnownColor::ButtonHighlight},
    };
    for (const auto& [colour, name] : colours) {
        // Stored as references to the system colours, not as their values.
        EXPECT_EQ(colour, Color::FromKnownColor(name)) << static_cast<int>(name);
    }
}

TEST(OrbKeyConstruction, OutlineAndRegionAreTheEllipseIn3344) {
    ProbeKey key;
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 44, 44}));
    ASSERT_NE(key.BaseGp, nullptr);
    ASSERT_EQ(key.BaseGp->Figures().size(), 1u);
    // A side of 50 less 3 pixels at each end leaves 44.
    EXPECT_EQ(key.BaseGp->Figures()[0], (Platform::EllipseFigure{3, 3, 44, 44}));
    ASSERT_NE(key.Region(), nullptr);
    EXPECT_EQ(*key.Region(), EllipseRegion({3, 3, 44, 44}));
    EXPECT_TRUE(key.Region()->IsVisible(25, 25));
    // Row 25 runs through the centre, so the region begins here at the left edge of BaseRect, x =
    // 3.
    EXPECT_TRUE(key.Region()->IsVisible(3, 25));
    EXPECT_FALSE(key.Region()->IsVisible(2, 25));
    // Inside the rectangle but outside the ellipse: the point is 20 pixels from the centre on both
    // axes, about 28 in a straight line, and the radius is 22.
    EXPECT_FALSE(key.Region()->IsVisible(5, 5));
}

// One property: how to set it to a value and to a second value, and how to
// read it back as text for the comparison.
struct SetterCase {
    std::string name;
    std::function<void(ProbeKey&, int)> set;  // 0 or 1 picks one of two values
    std::function<std::string(const ProbeKey&)> get;
    // The text expected from get after set with 0; the next field is the one after set with 1.
    std::string first;
    std::string second;
};

// Gives the ARGB value in decimal, with a prefix for a system colour, so a reference and a plain
// colour of equal value compare as different.
std::string Hex(Color c) { return (c.IsKnownColor() ? "known " : "") + std::to_string(c.ToArgb()); }

std::vector<SetterCase> SetterCases() {
    std::vector<SetterCase> cases;
    // Neither -1 nor 6 has a case in the icon switches, so this shows that the setter also stores
    // numbers that draw nothing.
    cases.push_back({"IconNumber", [](ProbeKey& k, int i) { k.IconNumber(i ? 6 : -1); },
                     [](const ProbeKey& k) { return std::to_string(k.IconNumber()); }, "-1", "6"});
    // The expected texts come from std::to_string as well, so the number of decimals cannot cause
    // a mismatch.
    cases.push_back({"XIconWidth", [](ProbeKey& k, int i) { k.XIconWidth(i ? 2.75f : -3.5f); },
                     [](const ProbeKey& k) { return std::to_string(k.XIconWidth()); },
                     std::to_string(-3.5f), std::to_string(2.75f)});
    using Getter = Color (OrbKey::*)() const;
    using Setter = void (OrbKey::*)(Color);
    // The element types pick the overload: every name here stands for both a getter and a setter,
    // and its address alone would be ambiguous.
    const std::tuple<std::string, Getter, Setter> colours[] = {
        {"OutsideColor", &OrbKey::OutsideColor, &OrbKey::OutsideColor},
        {"InsideColor", &OrbKey::InsideColor, &OrbKey::InsideColor},
        {"IconColor", &OrbKey::IconColor, &OrbKey::IconColor},
        {"FocusOutsideColor", &OrbKey::FocusOutsideColor, &OrbKey::FocusOutsideColor},
        {"FocusInsideColor", &OrbKey::FocusInsideColor, &OrbKey::FocusInsideColor},
        {"FocusIconColor", &OrbKey::FocusIconColor, &OrbKey::FocusIconColor},
        {"AntiAliasColor", &OrbKey::AntiAliasColor, &OrbKey::AntiAliasColor},
        {"FloatColor", &OrbKey::FloatColor, &OrbKey::FloatColor},
        {"EnterColor", &OrbKey::EnterColor, &OrbKey::EnterColor},
        {"EnterIconColor", &OrbKey::EnterIconColor, &OrbKey::EnterIconColor},
    };
    for (const auto& colour : colours) {
        // Named copies: lambdas cannot capture structured bindings in clang 14.
        const Getter get = std::get<1>(colour);
        const Setter set = std::get<2>(colour);
        // The lambdas hold the member pointers by value, because they are called long after this
        // loop has ended.
        cases.push_back(
            {std::get<0>(colour),
             [set](ProbeKey& k, int i) {
                 (k.*set)(i ? Color::FromKnownColor(KnownColor::Control)
                            : Color::FromArgb(0x12345678u));
             },
             [get](const ProbeKey& k) { return Hex((k.*get)()); }, std::to_string(0x12345678u),
             "known " + std::to_string(Platform::SystemColorScheme::Default(KnownColor::Control))});
    }
    return cases;
}

// googletest finds this by argument-dependent lookup and prints the property's name instead of the
// bytes of the struct.
void PrintTo(const SetterCase& c, std::ostream* out) { *out << c.name; }

// Gives each test a fresh key with a counting host. The host is declared last and so destroyed
// first, which is why TearDown detaches it.
class OrbKeySetters : public ::testing::TestWithParam<SetterCase> {
  protected:
    ProbeKey key;
    CountingHost host;
    void SetUp() override { Platform::ControlDispatch::Attach(key, host); }
    void TearDown() override { Platform::ControlDispatch::Detach(key); }
};

// Expects one request per call, even for an unchanged value, so a setter that skipped equal values
// would fail at the second count.
TEST_P(OrbKeySetters, StoreUncheckedAndRepaintEveryTime) {
    const SetterCase& c = GetParam();
    c.set(key, 0);
    EXPECT_EQ(c.get(key), c.first);
    EXPECT_EQ(host.invalidations, 1);
    c.set(key, 0);  // the same value again
    EXPECT_EQ(host.invalidations, 2);
    c.set(key, 1);
    EXPECT_EQ(c.get(key), c.second);
    EXPECT_EQ(host.invalidations, 3);
}

// The setter has to store the value before it asks for the repaint, and has to keep the host's
// error from its caller.
TEST_P(OrbKeySetters, FailingRepaintRequestKeepsTheValue) {
    host.failInvalidate = true;
    EXPECT_NO_THROW(GetParam().set(key, 0));
    EXPECT_EQ(GetParam().get(key), GetParam().first);
}

// Twelve cases, two numbers and ten colours, each run through both tests above.
INSTANTIATE_TEST_SUITE_P(AllProperties, OrbKeySetters, ::testing::ValuesIn(SetterCases()));

TEST(OrbKeyProperties, DrawFocuseRequestsNoRepaint) {
    ProbeKey key;
    CountingHost host;
    Platform::ControlDispatch::Attach(key, host);
    key.DrawFocuse(true);
    // Repeating the value shows that neither a change nor an equal value reaches the host.
    key.DrawFocuse(true);
    EXPECT_TRUE(key.DrawFocuse());
    EXPECT_EQ(host.invalidations, 0);
    Platform::ControlDispatch::Detach(key);
}

TEST(OrbKeyProperties, ColoursKeepAlphaAndFollowTheSchemeOnlyAsReferences) {
    ProbeKey key;
    key.InsideColor(Color::FromArgb(0x40102030u));
    EXPECT_EQ(key.InsideColor().ToArgb(), 0x40102030u);
    // The stored reference is resolved when it is read, so the new colour shows without touching
    // the key.
    Platform::SystemColorScheme::Set(KnownColor::ControlDarkDark, 0xFF010203u);
    EXPECT_EQ(key.OutsideColor().ToArgb(), 0xFF010203u);
    // The scheme is shared by the whole process; left changed, it would reach the tests that run
    // later.
    Platform::SystemColorScheme::Reset();
    // A painting pass of a disabled control derives translucent forms but
    // stores none of them.
    key.Enabled(false);
    RecordingGraphics g;
    key.Paint(g);
    EXPECT_EQ(key.InsideColor(), Color::FromArgb(0x40102030u));
    EXPECT_EQ(key.OutsideColor(), Color::FromKnownColor(KnownColor::ControlDarkDark));
}

TEST(OrbKeyResize, RebuildsOutlineAndRegionAndRaisesResize) {
    ProbeKey key;
    int resizes = 0;
    key.Resize.Add([&](Platform::Control&, const Platform::EventArgs&) { ++resizes; });
    key.Size({75, 23});
    EXPECT_EQ(resizes, 1);
    // 75 and 23 each lose 6 pixels, which gives 69 and 17.
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 69, 17}));
    EXPECT_EQ(key.BaseGp->Figures()[0], (Platform::EllipseFigure{3, 3, 69, 17}));
    EXPECT_EQ(*key.Region(), EllipseRegion({3, 3, 69, 17}));
    EXPECT_TRUE(key.RightArrow.empty()) << "icon points wait for the next paint";
}

TEST(OrbKeyResize, ZeroWidthOrHeightChangesNothing) {
    for (Platform::Size size :
         {Platform::Size{0, 40}, Platform::Size{40, 0}, Platform::Size{0, 0}}) {
        ProbeKey key;
        // Comparing addresses shows that the path object was kept, where comparing figures would
        // also accept an equal path built again.
        const Platform::GraphicsPath* path = key.BaseGp.get();
        int resizes = 0;
        key.Resize.Add([&](Platform::Control&, const Platform::EventArgs&) { ++resizes; });
        key.Size(size);
        EXPECT_EQ(resizes, 1) << "the base still raises Resize";
        // Still the rectangle of the initial 50 x 50 size.
        EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 44, 44}));
        EXPECT_EQ(key.BaseGp.get(), path);
        EXPECT_EQ(*key.Region(), EllipseRegion({3, 3, 44, 44}));
    }
}

TEST(OrbKeyResize, SmallSizesGiveAnEmptyRegion) {
    ProbeKey key;
    // Neither side is zero, so the outline is rebuilt even at this size: 6 - 6 = 0 and 5 - 6 = -1.
    key.Size({6, 5});
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 0, -1}));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_FALSE(key.Region()->IsVisible(x, y));
    }
}

TEST(OrbKeyGuards, ResizeListenerErrorIsIgnored) {
    ProbeKey key;
    // The listener runs inside the base call, after the outline was rebuilt, so the new rectangle
    // is in place when OnResize catches the error.
    key.Resize.Add([](Platform::Control&, const Platform::EventArgs&) {
        throw std::runtime_error("listener failed");
    });
    EXPECT_NO_THROW(key.Size({60, 40}));
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 54, 34}));
}

TEST(OrbKeyGuards, RegionFailureKeepsTheNewRectangleAndPathAndTheOldRegion) {
    ProbeKey key;
    CountingHost host;
    Platform::ControlDispatch::Attach(key, host);
    // Makes the last step of CreateNewRegion fail, when BaseRect and BaseGp have already been
    // replaced.
    host.failRegion = true;
    EXPECT_NO_THROW(key.Size({60, 40}));
    // The failed attempt is counted too, and it is not repeated.
    EXPECT_EQ(host.regionChanges, 1);
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 54, 34}));
    EXPECT_EQ(key.BaseGp->Figures()[0], (Platform::EllipseFigure{3, 3, 54, 34}));
    EXPECT_EQ(*key.Region(), EllipseRegion({3, 3, 44, 44}));
    Platform::ControlDispatch::Detach(key);
}

TEST(OrbKeyDisposal, DisposeRunsTheBaseDisposalOnce) {
    int disposed = 0;
    {
        // The block ends the key's life after an explicit Dispose, so the count below also shows
        // that the destructor raises no second event.
        ProbeKey key;
        key.Disposed.Add([&](Platform::Control&, const Platform::EventArgs&) { ++disposed; });
        key.Dispose();
        EXPECT_TRUE(key.IsDisposed());
    }
    EXPECT_EQ(disposed, 1);
    {
        // Never disposed: the base disposal with false raises no event.
        ProbeKey key;
        key.Disposed.Add([&](Platform::Control&, const Platform::EventArgs&) { ++disposed; });
    }
    EXPECT_EQ(disposed, 1);
}

// A derived control that finalises itself hands the flag false on: the base
// disposal runs without raising Disposed.
TEST(OrbKeyDisposal, DisposeWithFalseHandsTheFlagOn) {
    // A local derived class, so that Dispose(false) is called from inside the class hierarchy.
    struct Finalising : ProbeKey {
        void Finalise() { Dispose(false); }
    };
    Finalising key;
    CountingHost host;
    Platform::ControlDispatch::Attach(key, host);
    int disposed = 0;
    key.Disposed.Add([&](Platform::Control&, const Platform::EventArgs&) { ++disposed; });
    key.Finalise();
    EXPECT_TRUE(key.IsDisposed());
    // The disposal has already cut the link to the host, so no Detach is needed at the end.
    EXPECT_EQ(Platform::ControlDispatch::HostOf(key), nullptr);
    EXPECT_EQ(disposed, 0);
}

}  // namespace
}  // namespace Quillon
