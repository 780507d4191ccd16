// Time from an input event to the finished repaint of an OrbKey in the X11
// host (median and 90th percentile over every event of the run), and the
// repaint of a 50 x 50 and a 200 x 200 control in the X11 host, each way it
// can go, beside the same in the headless host.
//
// The ways: "earlier" repaints through a cleared area and the Expose it
// brings, with the pixels in the request, and needs a second round trip to
// know them on the screen (the host's way before it painted at the end of
// the dispatch; QUILLON_X11_PAINT_ON_EXPOSE with QUILLON_X11_NO_SHM); "shm"
// paints at the end of the dispatch and shares the frame with the server
// (MIT-SHM); "plain" does the same with the pixels in the request
// (QUILLON_X11_NO_SHM). BM_X11RepaintVsEarlier times the earlier way and one
// of the others in the same iterations, one repaint each in turn, and
// reports the ratio of their medians. Judge by that on a shared machine:
//
//   orbkey_x11_bench --benchmark_filter=VsEarlier --benchmark_repetitions=5
//                    --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/headless_host.h"
#include "Quillon/Platform/testing/shared_segments.h"
#include "Quillon/Platform/testing/xvfb_server.h"
#include "Quillon/Platform/x11_host.h"

// After the project's headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

// $DISPLAY, or a virtual server of the run's own; empty when neither.
const std::string& DisplayName() {
    static const std::string name = [] {
        const char* env = std::getenv("DISPLAY");
        if (env != nullptr && *env != '\0') return std::string(env);
        static Quillon::Platform::Testing::XvfbServer server;
        return server.Started() ? server.Display() : std::string();
    }();
    return name;
}

void Settle(Quillon::Platform::X11Form& form) {
    for (int i = 0; i < 50 && form.DoEvents() > 0; ++i) {
    }
}

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void ReportPercentiles(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
    state.counters["p90_us"] = samples[samples.size() * 9 / 10] * 1e6;
}

enum Way { kEarlier, kShared, kPlain };
const char* const kWayNames[] = {"earlier", "shm", "plain"};

// One form of side x side OrbKey repainted one way, left at x on the screen
// (a window that another covers gets no Expose the earlier way).
class Repainter {
  public:
    Repainter(Way way, std::int32_t side, int x = 0) : way_(way) {
        // The host reads its switches when the form is made.
        if (way == kEarlier) setenv("QUILLON_X11_PAINT_ON_EXPOSE", "1", 1);
        if (way != kShared) setenv("QUILLON_X11_NO_SHM", "1", 1);
        const std::size_t segments = Quillon::Platform::Testing::SegmentsMadeBy(getpid()).size();
        form_ = std::make_unique<Quillon::Platform::X11Form>(
            Quillon::Platform::Size{side + 32, side + 32}, "orbkey-x11-bench",
            Quillon::Platform::X11FormOptions{DisplayName()});
        unsetenv("QUILLON_X11_PAINT_ON_EXPOSE");
        unsetenv("QUILLON_X11_NO_SHM");
        shares_ = Quillon::Platform::Testing::SegmentsMadeBy(getpid()).size() > segments;
        key_.Size({side, side});
        form_->Add(key_, {16, 16});
        if (Display* mover = XOpenDisplay(DisplayName().c_str()); mover != nullptr) {
            XMoveWindow(mover, form_->Handle(), x, 0);
            XCloseDisplay(mover);
        }
        form_->Show();
        Settle(*form_);
    }
    // Whether the form went the way it was made for.
    bool AsAsked() const { return shares_ == (way_ == kShared); }

    // Invalidate, the paint and the transfer, until the server has put the
    // pixels into the window.
    double Repaint() {
        const int before = form_->PaintCount(key_);
        const auto start = Clock::now();
        key_.Invalidate();
        while (form_->PaintCount(key_) == before) form_->DoEvents();
        // The earlier way paints after the dispatch's round trip: one more
        // says the pixels are there. The others paint before it.
        if (way_ == kEarlier) form_->DoEvents();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

  private:
    Way way_;
    bool shares_ = false;
    std::unique_ptr<Quillon::Platform::X11Form> form_;
    Quillon::OrbKey key_;
};

bool CheckDisplay(benchmark::State& state) {
    if (!DisplayName().empty()) return true;
    state.SkipWithError("no X display: set DISPLAY or install Xvfb");
    return false;
}

bool CheckWay(benchmark::State& state, const Repainter& repainter) {
    if (repainter.AsAsked()) return true;
    state.SkipWithError("the server takes no shared memory of this process (MIT-SHM)");
    return false;
}

// A pointer crossing sent through the server, as the server sends it when
// the pointer moves: into the button's window at its middle, then out of the
// form's window. The host maps it to OnMouseEnter or OnMouseLeave, the
// button asks for a repaint, the paint runs and its frame goes to the
// window. The clock stops when the server has put it there.
void BM_InputToRepaint(benchmark::State& state) {
    if (!CheckDisplay(state)) return;
    Quillon::Platform::X11Form form({96, 96}, "orbkey-x11-bench", {DisplayName()});
    Quillon::OrbKey key;
    key.Size({64, 64});
    form.Add(key, {16, 16});
    form.Show();
    Settle(form);
    Display* sender = XOpenDisplay(DisplayName().c_str());
    const Window button = form.HandleOf(key);
    const Window formWindow = form.Handle();
    std::vector<double> samples;
    bool enter = true;
    for (auto _ : state) {
        const bool entering = enter;
        enter = !enter;
        XEvent event{};
        event.xcrossing.type = entering ? EnterNotify : LeaveNotify;
        event.xcrossing.window = entering ? button : formWindow;
        event.xcrossing.x = entering ? 32 : 48;
        event.xcrossing.y = entering ? 32 : 48;
        event.xcrossing.detail = NotifyAncestor;
        event.xcrossing.mode = NotifyNormal;
        const int before = form.PaintCount(key);
        const auto start = Clock::now();
        XSendEvent(sender, event.xcrossing.window, False,
                   entering ? EnterWindowMask : LeaveWindowMask, &event);
        XFlush(sender);
        while (form.PaintCount(key) == before) form.DoEvents();
        form.DoEvents();  // the paint came after its round trip: one more
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ReportPercentiles(state, std::move(samples));
    XCloseDisplay(sender);
}
BENCHMARK(BM_InputToRepaint)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One repaint in the X11 host, one way.
void BM_X11Repaint(benchmark::State& state) {
    if (!CheckDisplay(state)) return;
    const auto way = static_cast<Way>(state.range(1));
    Repainter repainter(way, static_cast<std::int32_t>(state.range(0)));
    if (!CheckWay(state, repainter)) return;
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = repainter.Repaint();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ReportPercentiles(state, std::move(samples));
}
BENCHMARK(BM_X11Repaint)
    ->UseManualTime()
    ->ArgNames({"side", "way"})
    ->ArgsProduct({{50, 200}, {kEarlier, kShared, kPlain}})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

// The earlier way and another in the same iterations, one repaint each:
// ratio is the median of the other's over the median of the earlier's.
void BM_X11RepaintVsEarlier(benchmark::State& state) {
    if (!CheckDisplay(state)) return;
    const auto side = static_cast<std::int32_t>(state.range(0));
    const auto way = static_cast<Way>(state.range(1));
    Repainter earlier(kEarlier, side);
    Repainter other(way, side, side + 64);
    if (!CheckWay(state, other)) return;
    std::vector<double> before;
    std::vector<double> now;
    for (auto _ : state) {
        const double a = earlier.Repaint();
        const double b = other.Repaint();
        state.SetIterationTime(a + b);
        before.push_back(a);
        now.push_back(b);
    }
    state.counters["earlier_us"] = Median(before) * 1e6;
    state.counters[std::string(kWayNames[way]) + "_us"] = Median(now) * 1e6;
    state.counters["ratio"] = Median(now) / Median(before);
}
BENCHMARK(BM_X11RepaintVsEarlier)
    ->UseManualTime()
    ->ArgNames({"side", "way"})
    ->ArgsProduct({{50, 200}, {kShared, kPlain}})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

// The same repaint in the headless host: the paint pass on an image surface
// and the copy out to the control's ARGB image.
void BM_HeadlessRepaint(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    Quillon::Platform::HeadlessForm form;
    Quillon::OrbKey key;
    key.Size({side, side});
    form.Add(key, {16, 16});
    form.DoEvents();
    for (auto _ : state) {
        key.Invalidate();
        benchmark::DoNotOptimize(form.DoEvents());
    }
}
BENCHMARK(BM_HeadlessRepaint)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
