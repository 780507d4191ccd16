// The repaint of a 50 x 50 and a 200 x 200 OrbKey in the platform's window
// host (X11 or Win32) beside the same repaint in the headless host, with the
// standard clock alone, so that it builds for Windows too. A repaint is a
// repaint request, the painting pass with the background and, in a window,
// the frame put into the window; in the headless host the frame copied out
// to the control's image. Each figure is the median over repaints repeated
// for at least half a second, after a warm-up, with the mean beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/headless_host.h"
#include "host_form.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figure {
    double median_us;
    double mean_us;
};

Figure Measure(const std::function<void()>& repaint) {
    for (int i = 0; i < 20; ++i) repaint();
    std::vector<double> samples;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(500) || samples.size() < 50) {
        const Clock::time_point before = Clock::now();
        repaint();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    std::sort(samples.begin(), samples.end());
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
    return {samples[samples.size() / 2], sum / static_cast<double>(samples.size())};
}

Figure Headless(std::int32_t side) {
    Quillon::Platform::HeadlessForm form({side + 32, side + 32}, "figures");
    Quillon::OrbKey key;
    key.Size({side, side});
    form.Add(key, {16, 16});
    form.DoEvents();
    const Figure figure = Measure([&] {
        key.Invalidate();
        form.DoEvents();
    });
    form.Remove(key);
    return figure;
}

bool Hosted(std::int32_t side, Figure& figure) {
    const auto form = OrbKeyFigures::MakeHostForm({side + 32, side + 32});
    if (!form) return false;
    Quillon::OrbKey key;
    key.Size({side, side});
    form->Add(key, {16, 16});
    OrbKeyFigures::WaitForPaint(*form, key, 0);
    figure = Measure([&] {
        const int before = form->PaintCount(key);
        key.Invalidate();
        OrbKeyFigures::WaitForPaint(*form, key, before);
    });
    form->Remove(key);
    return true;
}

}  // namespace

int main() {
    std::printf("repaint of an OrbKey, median (mean) in microseconds\n");
    std::printf("| host | 50 x 50 | 200 x 200 |\n|---|---|---|\n");
    Figure small = Headless(50);
    Figure large = Headless(200);
    std::printf("| headless | %.1f (%.1f) | %.1f (%.1f) |\n", small.median_us, small.mean_us,
                large.median_us, large.mean_us);
    if (!Hosted(50, small) || !Hosted(200, large)) return 1;
    std::printf("| %s | %.1f (%.1f) | %.1f (%.1f) |\n", OrbKeyFigures::kHostName, small.median_us,
                small.mean_us, large.median_us, large.mean_us);
    return 0;
}
