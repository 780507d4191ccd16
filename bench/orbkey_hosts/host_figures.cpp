// The repaint of a 50 x 50 and a 200 x 200 OrbKey in the platform's window
// host (X11 or Win32), each way the host can repaint, beside the same
// repaint in the headless host, with the standard clock alone, so that it
// builds for Windows too. A repaint is a repaint request, the painting pass
// with the background and, in a window, the frame put into the window; in
// the headless host the frame copied out to the control's image.
//
// The rows are measured interleaved: five rounds, each row in every round
// for a fifth of a second after a warm-up, in an order that turns with the
// round. Each figure is the median of the rounds' medians, with the mean of
// all its repaints beside it; each ratio is the median of the rounds' ratios
// to the host's first way in the same round. With --figures it prints lines
// for bench/orbkey/dotnet_figures.sh instead of the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/headless_host.h"
#include "host_form.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The repaints of one row: one round's median, every repaint's time summed.
struct Row {
    std::function<void()> repaint;
    std::vector<double> medians;
    double sum_us = 0;
    std::size_t count = 0;

    void Round() {
        for (int i = 0; i < 20; ++i) repaint();
        std::vector<double> samples;
        const Clock::time_point start = Clock::now();
        while (Clock::now() - start < std::chrono::milliseconds(200) || samples.size() < 30) {
            const Clock::time_point before = Clock::now();
            repaint();
            samples.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - before).count());
        }
        sum_us += std::accumulate(samples.begin(), samples.end(), 0.0);
        count += samples.size();
        medians.push_back(Median(std::move(samples)));
    }
};

struct Cell {
    double median_us;
    double mean_us;
    double ratio;
};

// Row 0 is the headless host, row 1 + w the host's w-th way.
bool MeasureSide(std::int32_t side, std::vector<Cell>& cells) {
    Quillon::Platform::HeadlessForm headless({side + 32, side + 32}, "figures");
    Quillon::OrbKey headlessKey;
    headlessKey.Size({side, side});
    headless.Add(headlessKey, {16, 16});
    headless.DoEvents();
    std::vector<Row> rows(1 + OrbKeyFigures::kWays);
    rows[0].repaint = [&] {
        headlessKey.Invalidate();
        headless.DoEvents();
    };
    std::vector<std::unique_ptr<Quillon::Platform::Form>> forms;
    std::vector<std::unique_ptr<Quillon::OrbKey>> keys;
    for (int way = 0; way < OrbKeyFigures::kWays; ++way) {
        auto form = OrbKeyFigures::MakeHostForm({side + 32, side + 32}, way, way * (side + 48));
        if (!form) return false;
        auto key = std::make_unique<Quillon::OrbKey>();
        key->Size({side, side});
        form->Add(*key, {16, 16});
        OrbKeyFigures::WaitForPaint(*form, *key, 0, way);
        rows[1 + static_cast<std::size_t>(way)].repaint = [&form = *form, &key = *key, way] {
            const int before = form.PaintCount(key);
            key.Invalidate();
            OrbKeyFigures::WaitForPaint(form, key, before, way);
        };
        forms.push_back(std::move(form));
        keys.push_back(std::move(key));
    }
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[(i + static_cast<std::size_t>(round)) % rows.size()].Round();
        }
    }
    cells.clear();
    for (const Row& row : rows) {
        std::vector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            const auto r = static_cast<std::size_t>(round);
            ratios.push_back(row.medians[r] / rows[1].medians[r]);
        }
        cells.push_back({Median(row.medians), row.sum_us / static_cast<double>(row.count),
                         Median(std::move(ratios))});
    }
    for (std::size_t i = 0; i < keys.size(); ++i) forms[i]->Remove(*keys[i]);
    headless.Remove(headlessKey);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Cell> small;
    std::vector<Cell> large;
    if (!MeasureSide(50, small) || !MeasureSide(200, large)) return 1;
    const auto name = [](std::size_t i) {
        return i == 0 ? "headless" : OrbKeyFigures::kWayNames[i - 1];
    };
    // --figures: one line per host and size for a script to join with other
    // programs' figures, "figure <host>|<side>|<median us>|<mean us>".
    if (argc > 1 && std::string(argv[1]) == "--figures") {
        for (std::size_t i = 0; i < small.size(); ++i) {
            std::printf("figure %s|50|%.1f|%.1f\n", name(i), small[i].median_us, small[i].mean_us);
            std::printf("figure %s|200|%.1f|%.1f\n", name(i), large[i].median_us, large[i].mean_us);
        }
        return 0;
    }
    std::printf("repaint of an OrbKey, median (mean) in microseconds, and the ratio to \"%s\"\n",
                OrbKeyFigures::kWayNames[0]);
    std::printf("| host | 50 x 50 | ratio | 200 x 200 | ratio |\n|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < small.size(); ++i) {
        std::printf("| %s | %.1f (%.1f) | %.2f | %.1f (%.1f) | %.2f |\n", name(i),
                    small[i].median_us, small[i].mean_us, small[i].ratio, large[i].median_us,
                    large[i].mean_us, large[i].ratio);
    }
    return 0;
}
