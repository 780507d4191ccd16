// Time from an input event to the finished repaint of an OrbKey in the X11
// host (median and 90th percentile over every event of the run), and the
// repaint of a 50 x 50 and a 200 x 200 control in the X11 host beside the
// same in the headless host.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/headless_host.h"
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

void ReportPercentiles(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
    state.counters["p90_us"] = samples[samples.size() * 9 / 10] * 1e6;
}

// A pointer crossing sent through the server to the button's window, as the
// server sends it when the pointer moves: the host maps it to OnMouseEnter or
// OnMouseLeave, the button asks for a repaint, the Expose comes back, the
// paint runs and its buffer is copied to the window. The clock stops when the
// server has done the copy.
void BM_InputToRepaint(benchmark::State& state) {
    if (DisplayName().empty()) {
        state.SkipWithError("no X display: set DISPLAY or install Xvfb");
        return;
    }
    Quillon::Platform::X11Form form({96, 96}, "orbkey-x11-bench", {DisplayName()});
    Quillon::OrbKey key;
    key.Size({64, 64});
    form.Add(key, {16, 16});
    form.Show();
    Settle(form);
    Display* sender = XOpenDisplay(DisplayName().c_str());
    const Window target = form.HandleOf(key);
    std::vector<double> samples;
    bool enter = true;
    for (auto _ : state) {
        const bool entering = enter;
        enter = !enter;
        XEvent event{};
        event.xcrossing.type = entering ? EnterNotify : LeaveNotify;
        event.xcrossing.window = target;
        event.xcrossing.detail = NotifyAncestor;
        event.xcrossing.mode = NotifyNormal;
        const int before = form.PaintCount(key);
        const auto start = Clock::now();
        XSendEvent(sender, target, False, entering ? EnterWindowMask : LeaveWindowMask, &event);
        XFlush(sender);
        while (form.PaintCount(key) == before) form.DoEvents();
        form.DoEvents();  // its round trip: the copy is on the screen
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ReportPercentiles(state, std::move(samples));
    XCloseDisplay(sender);
}
BENCHMARK(BM_InputToRepaint)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One repaint in the X11 host: Invalidate, the Expose, the paint into the
// back buffer and the copy, until the server has done it.
void BM_X11Repaint(benchmark::State& state) {
    if (DisplayName().empty()) {
        state.SkipWithError("no X display: set DISPLAY or install Xvfb");
        return;
    }
    const auto side = static_cast<std::int32_t>(state.range(0));
    Quillon::Platform::X11Form form({side + 32, side + 32}, "orbkey-x11-bench", {DisplayName()});
    Quillon::OrbKey key;
    key.Size({side, side});
    form.Add(key, {16, 16});
    form.Show();
    Settle(form);
    std::vector<double> samples;
    for (auto _ : state) {
        const int before = form.PaintCount(key);
        const auto start = Clock::now();
        key.Invalidate();
        while (form.PaintCount(key) == before) form.DoEvents();
        form.DoEvents();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    ReportPercentiles(state, std::move(samples));
}
BENCHMARK(BM_X11Repaint)
    ->UseManualTime()
    ->Arg(50)
    ->Arg(200)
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
