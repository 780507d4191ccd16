// Painting pass of a 50 x 50 OrbKey per icon, against drawing the same shapes
// with Cairo directly on the same surface; and the region rebuild on resize.
//
// The machine these run on is shared, so wall-clock figures of separate
// benchmarks drift with the load. BM_PaintVsDirect times both sides in the same
// iterations, alternating, and reports their ratio; use it (with repetitions)
// to judge the 1.3 target.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/color.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/raster_surface.h"
#include "paired_timing.h"
#include "straight_cairo.h"

namespace {

using Quillon::Platform::Point;

constexpr int kSize = 50;

// One surface for the whole run: both sides draw on it.
Quillon::Platform::RasterSurface& Surface() {
    static const auto surface = Quillon::Platform::RasterSurface::Create(kSize, kSize);
    return *surface;
}

using StraightCairo::Ellipse;
using StraightCairo::SetArgb;

void Polygon(cairo_t* cr, std::uint32_t argb, const std::vector<Point>& points) {
    cairo_move_to(cr, points[0].X, points[0].Y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].X, points[i].Y);
    cairo_close_path(cr);
    SetArgb(cr, argb);
    cairo_fill(cr);
}

void Line(cairo_t* cr, Point a, Point b) {
    cairo_move_to(cr, a.X, a.Y);
    cairo_line_to(cr, b.X, b.Y);
    cairo_stroke(cr);
}

void Dashes(cairo_t* cr, std::initializer_list<double> pattern, double width) {
    std::vector<double> d(pattern);
    for (double& x : d) x *= width;
    cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0);
}

// The shapes and colours of a default 50 x 50 pass, with the icon points that
// the control computes for that size.
void DrawDirect(cairo_t* cr, int icon) {
    constexpr std::uint32_t ring = 0xFF696969u, edge = 0xFFFFFFFFu, disc = 0xFFF0F0F0u,
                            ink = 0xFF696969u, shutter = 0x8FF0F0F0u;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    Ellipse(cr, 3, 3, 44, 44);
    SetArgb(cr, ring);
    cairo_fill(cr);
    Ellipse(cr, 3, 3, 44, 44);
    SetArgb(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    Ellipse(cr, 5, 5, 40, 40);
    SetArgb(cr, disc);
    cairo_fill(cr);
    cairo_set_line_width(cr, 8);
    switch (icon) {
        case 0:
            Polygon(cr, ink, {{20, 12}, {20, 37}, {37, 24}});
            break;
        case 1:
            Polygon(cr, ink, {{29, 12}, {29, 37}, {12, 24}});
            break;
        case 2:
            SetArgb(cr, ink);
            Line(cr, {16, 16}, {35, 35});
            Line(cr, {35, 16}, {16, 35});
            break;
        case 3:
            Polygon(cr, ink, {{16, 16}, {35, 16}, {35, 35}, {16, 35}});
            Polygon(cr, shutter, {{20, 16}, {29, 16}, {29, 24}, {20, 24}});
            Polygon(cr, disc, {{24, 16}, {29, 16}, {29, 24}, {24, 24}});
            Polygon(cr, disc, {{19, 27}, {32, 27}, {32, 33}, {19, 33}});
            break;
        case 4:
            Polygon(cr, ink, {{13, 13}, {37, 13}, {37, 37}, {13, 37}});
            Polygon(cr, disc, {{14, 14}, {35, 14}, {35, 35}, {14, 35}});
            SetArgb(cr, ink);
            Dashes(cr, {3, 1, 1, 1, 1, 1}, 8);
            Line(cr, {18, 18}, {33, 18});
            Line(cr, {22, 22}, {33, 22});
            Line(cr, {18, 27}, {33, 27});
            Dashes(cr, {1, 1}, 8);
            Line(cr, {18, 32}, {33, 32});
            break;
        case 5:
            SetArgb(cr, ink);
            Line(cr, {25, 22}, {25, 40});
            Ellipse(cr, 21, 10, 8, 8);
            cairo_fill(cr);
            break;
        default:
            break;
    }
}

// A control as constructed showing icon, and a Cairo context of its own on the
// shared surface for the direct drawing.
struct Sides {
    Quillon::OrbKey key;
    Quillon::Platform::PaintEventArgs args;
    cairo_t* cr;
    int icon;

    explicit Sides(int iconNumber)
        : args(Surface().Graphics(), {0, 0, kSize, kSize}),
          cr(cairo_create(static_cast<cairo_surface_t*>(Surface().NativeSurface()))),
          icon(iconNumber) {
        key.IconNumber(iconNumber);
    }
    ~Sides() { cairo_destroy(cr); }
    Sides(const Sides&) = delete;
    Sides& operator=(const Sides&) = delete;

    void Pass() { Quillon::Platform::ControlDispatch::Paint(key, args); }
    void Direct() { DrawDirect(cr, icon); }

    // The comparison is fair only if both sides put the same pixels on a
    // cleared surface.
    bool SamePixels() {
        const auto clear = Quillon::Platform::Color::FromArgb(0u);
        Surface().Clear(clear);
        Pass();
        const auto pass = Surface().Snapshot();
        Surface().Clear(clear);
        Direct();
        cairo_surface_flush(cairo_get_target(cr));
        const auto direct = Surface().Snapshot();
        return pass.Pixels == direct.Pixels;
    }
};

bool CheckSides(benchmark::State& state, Sides& sides) {
    if (sides.SamePixels()) return true;
    state.SkipWithError("the direct drawing differs from the painting pass");
    return false;
}

void BM_PaintPass(benchmark::State& state) {
    Sides sides(static_cast<int>(state.range(0)));
    if (!CheckSides(state, sides)) return;
    for (auto _ : state) {
        sides.Pass();
        benchmark::ClobberMemory();
    }
}

void BM_DirectCairo(benchmark::State& state) {
    Sides sides(static_cast<int>(state.range(0)));
    if (!CheckSides(state, sides)) return;
    for (auto _ : state) {
        sides.Direct();
        benchmark::ClobberMemory();
    }
}

// Both sides in every iteration, in alternating order, each timed on its own;
// ratio is the pass's time over the direct drawing's.
void BM_PaintVsDirect(benchmark::State& state) {
    Sides sides(static_cast<int>(state.range(0)));
    if (!CheckSides(state, sides)) return;
    PairedTiming::Paired(
        state, [&](int) { sides.Pass(); }, [&](int) { sides.Direct(); }, "pass", "direct");
}

// Pass and direct drawing of each icon side by side, so that neighbouring
// figures see similar machine states; icon 6 draws no icon.
const bool registered = [] {
    for (int icon = 0; icon <= 6; ++icon) {
        benchmark::RegisterBenchmark("BM_PaintPass", BM_PaintPass)->Arg(icon);
        benchmark::RegisterBenchmark("BM_DirectCairo", BM_DirectCairo)->Arg(icon);
    }
    for (int icon = 0; icon <= 6; ++icon) {
        benchmark::RegisterBenchmark("BM_PaintVsDirect", BM_PaintVsDirect)->Arg(icon);
    }
    return true;
}();

void BM_ResizeRegionRebuild(benchmark::State& state) {
    Quillon::OrbKey key;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        key.Size({wide ? 51 : 50, 50});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResizeRegionRebuild);

}  // namespace
