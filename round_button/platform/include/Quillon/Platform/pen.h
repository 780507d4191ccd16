#pragma once

/// \file
/// Pens and brushes.

#include <span>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

/// The pattern of a pen's strokes.
enum class DashStyle {
    Solid,      ///< An unbroken line.
    Dash,       ///< Dashes.
    Dot,        ///< Dots.
    DashDotDot  ///< A dash and two dots, repeated.
};

/// Lengths of the dashes and gaps of a style in multiples of the pen width,
/// dash first; empty for Solid. Every backend draws these patterns.
QUILLON_PLATFORM_EXPORT std::span<const double> DashPattern(DashStyle style);

/// A pen of one colour: width 1 and solid until changed.
class QUILLON_PLATFORM_EXPORT Pen {
  public:
    /// A solid pen of width 1 in \p color.
    explicit Pen(Platform::Color color) : color_(color) {}
    /// A solid pen of \p width pixels in \p color.
    Pen(Platform::Color color, float width) : color_(color), width_(width) {}

    /// The colour of the strokes.
    Platform::Color Color() const { return color_; }
    /// Sets the colour of the strokes.
    void Color(Platform::Color value) { color_ = value; }
    /// Width of the strokes in pixels.
    float Width() const { return width_; }
    /// Sets the width of the strokes in pixels.
    void Width(float value) { width_ = value; }
    /// The pattern of the strokes.
    Platform::DashStyle DashStyle() const { return dash_; }
    /// Sets the pattern of the strokes.
    void DashStyle(Platform::DashStyle value) { dash_ = value; }

  private:
    Platform::Color color_;
    float width_ = 1.0f;
    Platform::DashStyle dash_ = Platform::DashStyle::Solid;
};

/// A brush that fills with one colour.
class QUILLON_PLATFORM_EXPORT SolidBrush {
  public:
    /// A brush of \p color.
    explicit SolidBrush(Platform::Color color) : color_(color) {}

    /// The fill colour.
    Platform::Color Color() const { return color_; }
    /// Sets the fill colour.
    void Color(Platform::Color value) { color_ = value; }

  private:
    Platform::Color color_;
};

}  // namespace Quillon::Platform
