// The X11 host's pixel transfer: the frames reach the window unchanged
// whichever way they go (a segment shared with the server, or the requests
// when the server cannot take one), and no segment outlives its use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/graphics_path.h"
#include "Quillon/Platform/headless_host.h"
#include "Quillon/Platform/pen.h"
#include "Quillon/Platform/testing/shared_segments.h"
#include "Quillon/Platform/testing/xvfb_server.h"
#include "Quillon/Platform/x11_host.h"
#include "hosts/x11/x11_error_handlers.h"
#include "hosts/x11/x11_shared_memory.h"
#include "hosts/x11/x11_test_session.h"
#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {
namespace {

using Testing::Idle;
using Testing::SegmentsMadeBy;
using Testing::SharedSegment;
using Testing::XvfbServer;

constexpr unsigned kRemoved = 01000;
constexpr std::uint32_t kFormColor = 0xFF2040C0u;

std::vector<SharedSegment> OurSegments() { return SegmentsMadeBy(getpid()); }

// Bands of the three primaries under an anti-aliased disc of a mixed colour,
// in an ellipse of an odd size: a channel, byte order, row length or edge
// blend gone wrong shows in some pixel.
class PatternButton final : public Button {
  public:
    PatternButton() {
        SetStyle(ControlStyles::Opaque, false);
        BackColor(Color::FromArgb(0xFFF0E0D0u));
        Size({61, 37});
    }

  protected:
    void OnResize(const EventArgs& e) override {
        GraphicsPath path;
        path.AddEllipse({0, 0, Width(), Height()});
        Region(Platform::Region(path));
        Button::OnResize(e);
    }
    void OnPaint(const PaintEventArgs& e) override {
        Graphics& g = e.Graphics();
        const std::int32_t band = Width() / 3;
        g.FillRectangle(SolidBrush(Color::FromArgb(0xFFFF0000u)), {0, 0, band, Height() / 2});
        g.FillRectangle(SolidBrush(Color::FromArgb(0xFF00FF00u)), {band, 0, band, Height() / 2});
        g.FillRectangle(SolidBrush(Color::FromArgb(0xFF0000FFu)),
                        {2 * band, 0, Width() - 2 * band, Height() / 2});
        g.SmoothingMode(SmoothingMode::AntiAlias);
        g.FillEllipse(SolidBrush(Color::FromArgb(0xFF339966u)),
                      {Width() / 4, Height() / 4, Width() / 2, Height() / 2});
    }
};

// The visual's value of an opaque ARGB pixel, rounded as the host does.
unsigned long VisualPixel(Visual* visual, std::uint32_t argb) {
    auto channel = [](std::uint32_t value, unsigned long mask) {
        int shift = 0;
        while (((mask >> shift) & 1ul) == 0) ++shift;
        return ((value * (mask >> shift) + 127) / 255) << shift;
    };
    return channel((argb >> 16) & 0xFF, visual->red_mask) |
           channel((argb >> 8) & 0xFF, visual->green_mask) |
           channel(argb & 0xFF, visual->blue_mask);
}

// How many pixels of the control's window differ from the headless host's
// paint of the same control on a form of the same colour, inside the region.
int PixelsUnlikeTheHeadlessPaint(Display* viewer, Window window, PatternButton& control) {
    const Size size = control.Size();
    HeadlessForm headless;
    headless.BackColor(Color::FromArgb(kFormColor));
    PatternButton reference;
    reference.Size(size);
    headless.Add(reference, {0, 0});
    headless.DoEvents();
    const ArgbImage& expected = headless.Image(reference);
    XImage* shown = XGetImage(viewer, window, 0, 0, static_cast<unsigned>(size.Width),
                              static_cast<unsigned>(size.Height), AllPlanes, ZPixmap);
    if (shown == nullptr) return size.Width * size.Height;
    Visual* visual = DefaultVisual(viewer, DefaultScreen(viewer));
    int unlike = 0;
    for (std::int32_t y = 0; y < size.Height; ++y) {
        for (std::int32_t x = 0; x < size.Width; ++x) {
            if (!control.Region()->IsVisible(x, y)) continue;
            if (XGetPixel(shown, x, y) != VisualPixel(visual, expected.Pixel(x, y))) ++unlike;
        }
    }
    XDestroyImage(shown);
    return unlike;
}

// How a server is started and the form made, and whether the frames are
// expected to go through a segment.
struct TransferCase {
    const char* name;
    std::string screen;
    std::vector<std::string> serverArguments;
    std::vector<std::string> launcher;
    bool overTcp;
    // The host's environment switch set while the form is made.
    const char* switchedOn;
    bool shares;
};

class PixelTransfer : public ::testing::TestWithParam<TransferCase> {};

// Each way: the segment is there (attached by both sides, its identifier
// already removed) or not at all; the window shows the paint exactly, also
// after the form's colour changed and after the control grew past the
// segment; nothing of ours is left once the form is gone.
TEST_P(PixelTransfer, ShowsTheFrameUnchangedAndLeavesNoSegment) {
    const TransferCase& c = GetParam();
    XvfbServer server(c.screen, c.serverArguments, c.launcher);
    if (!server.Started()) GTEST_SKIP() << server.Reason();
    const std::string display = c.overTcp ? "localhost" + server.Display() : server.Display();
    const std::size_t before = OurSegments().size();
    Display* viewer = XOpenDisplay(display.c_str());
    ASSERT_NE(viewer, nullptr);
    PatternButton control;
    {
        if (c.switchedOn != nullptr) setenv(c.switchedOn, "1", 1);
        X11Form form({700, 560}, "x11-pixels-test", {display});
        if (c.switchedOn != nullptr) unsetenv(c.switchedOn);
        std::vector<SharedSegment> segments = OurSegments();
        ASSERT_EQ(segments.size(), before + (c.shares ? 1 : 0));
        if (c.shares) {
            EXPECT_EQ(segments.back().attached, 2u);
            EXPECT_EQ(segments.back().mode & kRemoved, kRemoved);
        }
        form.BackColor(Color::FromArgb(0xFF000000u));
        form.Add(control, {5, 7});
        form.Show();
        Idle(form);
        const Window window = static_cast<Window>(form.HandleOf(control));
        form.BackColor(Color::FromArgb(kFormColor));
        Idle(form);
        EXPECT_EQ(PixelsUnlikeTheHeadlessPaint(viewer, window, control), 0);
        // Larger than half the first segment: a larger one takes its place.
        control.Size({641, 503});
        Idle(form);
        EXPECT_EQ(PixelsUnlikeTheHeadlessPaint(viewer, window, control), 0);
        segments = OurSegments();
        ASSERT_EQ(segments.size(), before + (c.shares ? 1 : 0));
        if (c.shares) {
            EXPECT_GT(segments.back().size, 1ul << 20);
        }
        form.Remove(control);
    }
    // The server leaves the segment when it has closed the connection.
    for (int i = 0; i < 100 && OurSegments().size() > before; ++i) usleep(20000);
    EXPECT_EQ(OurSegments().size(), before);
    XCloseDisplay(viewer);
}

void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }

const std::vector<std::string> kNone;

INSTANTIATE_TEST_SUITE_P(
    X11Host, PixelTransfer,
    ::testing::Values(TransferCase{"SharedWithTheServer", "1024x768x24", kNone, kNone, false,
                                   nullptr, true},
                      TransferCase{"SharedOnAScreenOfAnotherDepth", "1024x768x16", kNone, kNone,
                                   false, nullptr, true},
                      TransferCase{"SharedWithRepaintsOnExpose", "1024x768x24", kNone, kNone, false,
                                   "QUILLON_X11_PAINT_ON_EXPOSE", true},
                      TransferCase{"InTheRequestsWhenSwitchedOff", "1024x768x24", kNone, kNone,
                                   false, "QUILLON_X11_NO_SHM", false},
                      TransferCase{"InTheRequestsWithoutTheExtension",
                                   "1024x768x24",
                                   {"-extension", "MIT-SHM"},
                                   kNone,
                                   false,
                                   nullptr,
                                   false},
                      TransferCase{"InTheRequestsToAServerOverTheNetwork",
                                   "1024x768x24",
                                   {"-listen", "tcp"},
                                   kNone,
                                   true,
                                   nullptr,
                                   false},
                      // The server cannot see the segment: it refuses the attach.
                      TransferCase{"InTheRequestsWhenTheServerRefusesTheSegment",
                                   "1024x768x24",
                                   kNone,
                                   {"unshare", "--ipc"},
                                   false,
                                   nullptr,
                                   false}),
    [](const ::testing::TestParamInfo<TransferCase>& p) { return p.param.name; });

// A display of the test program's server, ours for the error handlers.
class SharedMemoryRing : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Testing::Server().Started()) GTEST_SKIP() << Testing::Server().Reason();
        display_ = XOpenDisplay(Testing::Server().Display().c_str());
        ASSERT_NE(display_, nullptr);
        AdoptDisplay(display_);
        if (!X11SharedMemory::Offered(display_)) GTEST_SKIP() << "the server has no MIT-SHM";
    }
    void TearDown() override {
        if (display_ == nullptr) return;
        ReleaseDisplay(display_);
        XCloseDisplay(display_);
    }
    Display* display_ = nullptr;
};

// Places follow each other; coming round to the start waits for the server
// to have handled the puts that read the segment, and only then.
TEST_F(SharedMemoryRing, ComesRoundOnlyOnceTheServerHasReadThePlaces) {
    X11SharedMemory ring(display_);
    ASSERT_TRUE(ring.Attach(0));
    constexpr std::size_t kPlace = 400 << 10;
    char* first = ring.Reserve(kPlace);
    ASSERT_NE(first, nullptr);
    XNoOp(display_);
    ring.Used();
    EXPECT_EQ(ring.Reserve(kPlace), first + kPlace);
    XNoOp(display_);
    ring.Used();
    const unsigned long lastPut = NextRequest(display_) - 1;
    EXPECT_LT(LastKnownRequestProcessed(display_), lastPut);
    EXPECT_EQ(ring.Reserve(kPlace), first);
    EXPECT_GE(LastKnownRequestProcessed(display_), lastPut);
    // Too large for the ring: a segment twice its size replaces it, and the
    // first goes.
    char* large = ring.Reserve(3 << 20);
    ASSERT_NE(large, nullptr);
    XSync(display_, False);
    const std::vector<SharedSegment> segments = OurSegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_GE(segments[0].size, 6ul << 20);
    ring.Detach();
    XSync(display_, False);
    EXPECT_TRUE(OurSegments().empty());
}

// A trap sees the errors of the requests made while it lives, not those of
// earlier requests that fail later.
TEST_F(SharedMemoryRing, AnErrorTrapCatchesOnlyTheRequestsOfItsTime) {
    constexpr Window kNoSuchWindow = 0x7FFFFF01ul;
    XMapWindow(display_, kNoSuchWindow);
    {
        const ProtocolErrorTrap trap(display_);
        XSync(display_, False);
        EXPECT_FALSE(trap.Caught());
    }
    const ProtocolErrorTrap trap(display_);
    XMapWindow(display_, kNoSuchWindow);
    XSync(display_, False);
    EXPECT_TRUE(trap.Caught());
}

}  // namespace
}  // namespace Quillon::Platform
