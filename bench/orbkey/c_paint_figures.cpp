// The cost of painting an OrbKey through the C call orbkey_paint beside the
// C++ API, with the standard clock alone, so that it builds for Windows too:
//   - C++ repaint: a kept headless form repaints its kept button (a repaint
//     request, the painting pass with the background, the frame copied out
//     to the control's image);
//   - C++ made and painted: what orbkey-render does for one image, a new
//     headless form and button set up through the setters and painted once;
//   - C orbkey_paint: the same properties through the C call, the pixels
//     into a buffer of the caller's.
// Each figure is the median over rounds of paints repeated for at least a
// tenth of a second; the three ways take turns, so that a change of the
// machine's load falls on all of them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "OrbKey/round_button.h"
#include "OrbKey/round_button_c.h"
#include "Quillon/Platform/headless_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per call of body over at least a tenth of a second.
double MicrosecondsPerCall(const std::function<void()>& body) {
    long calls = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    do {
        for (int i = 0; i < 10; ++i) body();
        calls += 10;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(100));
    return std::chrono::duration<double, std::micro>(elapsed).count() / static_cast<double>(calls);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Row {
    const char* way;
    std::function<void()> paint;
    std::vector<double> rounds;
};

// Puts key on form as a button of side x side pixels showing icon, painted.
void PaintedOn(Quillon::Platform::HeadlessForm& form, Quillon::OrbKey& key, int side,
               std::int32_t icon) {
    form.Add(key);
    key.Size({side, side});
    key.IconNumber(icon);
    form.DoEvents();
}

// The three ways for a button of side x side pixels showing icon.
void Figures(int side, std::int32_t icon) {
    Quillon::Platform::HeadlessForm keptForm;
    Quillon::OrbKey keptKey;
    PaintedOn(keptForm, keptKey, side, icon);

    orbkey_properties properties;
    orbkey_properties_init(&properties);
    properties.width = side;
    properties.height = side;
    properties.icon_number = icon;
    const std::size_t stride = static_cast<std::size_t>(side) * 4;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    std::uint32_t sink = 0;

    std::vector<Row> rows;
    rows.push_back({"C++ repaint (form and button kept)",
                    [&] {
                        keptKey.Invalidate();
                        keptForm.DoEvents();
                        sink += keptForm.Image(keptKey).Pixels[0];
                    },
                    {}});
    rows.push_back({"C++ made and painted (as orbkey-render)",
                    [&] {
                        Quillon::Platform::HeadlessForm form;
                        Quillon::OrbKey key;
                        PaintedOn(form, key, side, icon);
                        sink += form.Image(key).Pixels[0];
                    },
                    {}});
    rows.push_back({"C orbkey_paint",
                    [&] {
                        if (orbkey_paint(&properties, pixels.data(), stride,
                                         pixels.size() * sizeof(std::uint32_t)) != ORBKEY_OK) {
                            std::fprintf(stderr, "orbkey_paint: %s\n", orbkey_thread_error());
                        }
                        sink += pixels[0];
                    },
                    {}});
    for (Row& row : rows) MicrosecondsPerCall(row.paint);  // warm-up
    for (int round = 0; round < 7; ++round) {
        for (Row& row : rows) row.rounds.push_back(MicrosecondsPerCall(row.paint));
    }
    const double base = Median(rows[0].rounds);
    for (const Row& row : rows) {
        const double us = Median(row.rounds);
        std::printf("| %d x %d, icon %d | %s | %.1f | %.2fx |\n", side, side, icon, row.way, us,
                    us / base);
    }
    if (sink == 1) std::printf("\n");  // keeps the reads
}

}  // namespace

int main() {
    std::printf("| button | way | median (us) | vs C++ repaint |\n|---|---|---:|---:|\n");
    Figures(50, 0);
    Figures(50, 4);
    Figures(200, 4);
    return 0;
}
