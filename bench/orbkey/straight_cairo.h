#pragma once

// What the benchmarks draw straight with Cairo, beside the round button.

#include <cairo.h>

#include <cstdint>
#include <numbers>

namespace StraightCairo {

// The source colour from 0xAARRGGBB, as the Cairo backend sets it.
inline void SetArgb(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// The path of the ellipse inscribed in (x, y, w, h), as the backend makes it.
inline void Ellipse(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

}  // namespace StraightCairo
