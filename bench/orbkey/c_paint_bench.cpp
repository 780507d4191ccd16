// The C call orbkey_paint, and the repaint of a C++ OrbKey in the headless
// host, beside the same shapes drawn straight with Cairo and copied out into
// the caller's rows, for a default button (icon 0) of 50, 200 and 800 pixels.
//
// Two paths, as callers take them:
//   - repaint: the same button painted again and again, as a host repaints
//     one control (orbkey_paint with the same properties at every call; the
//     C++ control invalidated and repainted on its kept form). The straight
//     drawing keeps its surface.
//   - new size: every call at another size than the calls before it (16
//     sizes in turn, more than orbkey_paint keeps), as a host resizes its
//     buttons; orbkey_paint computes the region and makes a surface on the
//     memory it keeps, the straight drawing makes a surface for each call.
//
// Both sides run in every iteration, in turns, each timed on its own, and
// the ratio counter is the paint's time over the straight drawing's; judge
// by it on a shared machine:
//
//   orbkey_c_paint_bench --benchmark_repetitions=5
//                        --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "OrbKey/round_button.h"
#include "OrbKey/round_button_c.h"
#include "Quillon/Platform/color.h"
#include "Quillon/Platform/headless_host.h"
#include "paired_timing.h"
#include "straight_cairo.h"

namespace {

using Quillon::Platform::Color;
using Quillon::Platform::KnownColor;

constexpr int kSizes = 16;

std::uint32_t System(KnownColor color) { return Color::FromKnownColor(color).ToArgb(); }

using StraightCairo::Ellipse;
using StraightCairo::SetArgb;

// A coordinate of the icon: twelfths of side in single precision, times k.
int Twelfths(int side, double k) {
    const auto unit = static_cast<float>(side / 12.0);
    return static_cast<int>(static_cast<double>(unit) * k);
}

// The default button of side x side: the control's colour under it, the
// ring, its edge, the disc and the right arrow, on cr's surface.
void DrawStraight(cairo_t* cr, int side) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetArgb(cr, System(KnownColor::Control));
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    const double d = side - 6;
    Ellipse(cr, 3, 3, d, d);
    SetArgb(cr, System(KnownColor::ControlDarkDark));
    cairo_fill(cr);
    Ellipse(cr, 3, 3, d, d);
    SetArgb(cr, System(KnownColor::ButtonHighlight));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Ellipse(cr, 5, 5, d - 4, d - 4);
    SetArgb(cr, System(KnownColor::ButtonFace));
    cairo_fill(cr);
    cairo_move_to(cr, Twelfths(side, 5), Twelfths(side, 3));
    cairo_line_to(cr, Twelfths(side, 5), Twelfths(side, 9));
    cairo_line_to(cr, Twelfths(side, 9), Twelfths(side, 6));
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetArgb(cr, System(KnownColor::ControlDarkDark));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A caller's rows of side x side pixels.
struct Rows {
    std::vector<std::uint32_t> pixels;
    std::size_t stride = 0;
    explicit Rows(int side)
        : pixels(static_cast<std::size_t>(side) * side),
          stride(static_cast<std::size_t>(side) * 4) {}
    std::size_t Bytes() const { return pixels.size() * sizeof(std::uint32_t); }
};

// Straight drawing on a surface of its own, copied out row by row.
class Straight {
  public:
    explicit Straight(int side) : side_(side) { Make(); }
    ~Straight() { Drop(); }
    Straight(const Straight&) = delete;
    Straight& operator=(const Straight&) = delete;

    void Draw(Rows& out, bool newSurface) {
        if (newSurface) {
            Drop();
            Make();
        }
        DrawStraight(cr_, side_);
        cairo_surface_flush(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        auto* to = reinterpret_cast<unsigned char*>(out.pixels.data());
        for (int y = 0; y < side_; ++y) {
            std::memcpy(to + static_cast<std::size_t>(y) * out.stride,
                        data + static_cast<std::ptrdiff_t>(y) * stride,
                        static_cast<std::size_t>(side_) * 4);
        }
    }

  private:
    void Make() {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side_, side_);
        cr_ = cairo_create(surface_);
    }
    void Drop() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    int side_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// The defaults at side x side.
orbkey_properties Defaults(int side) {
    orbkey_properties p;
    orbkey_properties_init(&p);
    p.width = side;
    p.height = side;
    return p;
}

bool Paint(const orbkey_properties& p, Rows& out) {
    return orbkey_paint(&p, out.pixels.data(), out.stride, out.Bytes()) == ORBKEY_OK;
}

// The comparison is fair only if both sides give the same pixels inside the
// button's region (orbkey_paint makes the pixels outside it transparent).
bool SamePixels(int side) {
    Rows painted(side);
    Rows straight(side);
    Straight drawing(side);
    drawing.Draw(straight, false);
    if (!Paint(Defaults(side), painted)) return false;
    for (std::size_t i = 0; i < painted.pixels.size(); ++i) {
        if (painted.pixels[i] != 0 && painted.pixels[i] != straight.pixels[i]) return false;
    }
    return true;
}

// The paint's time over the straight drawing's.
template <class Paint, class Draw>
void Paired(benchmark::State& state, Paint&& paint, Draw&& draw) {
    PairedTiming::Paired(state, paint, draw, "paint", "straight");
}

bool Fair(benchmark::State& state, int side) {
    if (SamePixels(side)) return true;
    state.SkipWithError("orbkey_paint differs from the straight drawing, or failed");
    return false;
}

// orbkey_paint of the same button at every call.
void BM_CPaintRepaint(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    if (!Fair(state, side)) return;
    const orbkey_properties p = Defaults(side);
    Rows painted(side);
    Rows straight(side);
    Straight drawing(side);
    Paired(
        state, [&](int) { Paint(p, painted); }, [&](int) { drawing.Draw(straight, false); });
}

// orbkey_paint at a size other than that of the calls before.
void BM_CPaintNewSize(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<orbkey_properties> props;
    std::vector<Rows> painted;
    std::vector<Rows> straight;
    std::vector<std::unique_ptr<Straight>> drawings;
    for (int i = 0; i < kSizes; ++i) {
        if (!Fair(state, side + i)) return;
        props.push_back(Defaults(side + i));
        painted.emplace_back(side + i);
        straight.emplace_back(side + i);
        drawings.push_back(std::make_unique<Straight>(side + i));
    }
    Paired(
        state,
        [&](int call) {
            const auto i = static_cast<std::size_t>(call % kSizes);
            Paint(props[i], painted[i]);
        },
        [&](int call) {
            const auto i = static_cast<std::size_t>(call % kSizes);
            drawings[i]->Draw(straight[i], true);
        });
}

// The C++ control repainted on its kept headless form, whose image is the
// copy out.
void BM_CppRepaint(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    if (!Fair(state, side)) return;
    Quillon::Platform::HeadlessForm form;
    Quillon::OrbKey key;
    form.Add(key);
    key.Size({side, side});
    form.DoEvents();
    Rows straight(side);
    Straight drawing(side);
    std::uint32_t sink = 0;
    Paired(
        state,
        [&](int) {
            key.Invalidate();
            form.DoEvents();
            sink += form.Image(key).Pixels[0];
        },
        [&](int) { drawing.Draw(straight, false); });
    benchmark::DoNotOptimize(sink);
}

BENCHMARK(BM_CPaintRepaint)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CPaintNewSize)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CppRepaint)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
