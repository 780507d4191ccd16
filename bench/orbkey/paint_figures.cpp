// Figures of the round button's painting pass where Google Benchmark is not
// at hand (the Windows cross build): a 50 x 50 OrbKey per icon on the drawing
// backend's off-screen surface, and the region rebuild on resize. Each figure
// is the mean over passes repeated for at least half a second, after a
// warm-up.
#include <chrono>
#include <cstdio>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/raster_surface.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class Body>
double NanosecondsPerRun(Body body) {
    for (int i = 0; i < 200; ++i) body();
    long runs = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    do {
        for (int i = 0; i < 100; ++i) body();
        runs += 100;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(500));
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(runs);
}

}  // namespace

int main() {
    const auto surface = Quillon::Platform::RasterSurface::Create(50, 50);
    for (int icon = 0; icon <= 6; ++icon) {
        Quillon::OrbKey key;
        key.IconNumber(icon);
        const Quillon::Platform::PaintEventArgs args(surface->Graphics(), key.ClientRectangle());
        const double ns =
            NanosecondsPerRun([&] { Quillon::Platform::ControlDispatch::Paint(key, args); });
        std::printf("paint pass, icon %d: %.0f ns\n", icon, ns);
    }
    Quillon::OrbKey key;
    bool wide = false;
    const double ns = NanosecondsPerRun([&] {
        wide = !wide;
        key.Size({wide ? 51 : 50, 50});
    });
    std::printf("region rebuild on resize: %.0f ns\n", ns);
    return 0;
}
