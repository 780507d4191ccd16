#pragma once

#include <span>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

enum class DashStyle { Solid, Dash, Dot, DashDotDot };

// Lengths of the dashes and gaps of a style in multiples of the pen width,
// dash first; empty for Solid. Every backend draws these patterns.
QUILLON_PLATFORM_EXPORT std::span<const double> DashPattern(DashStyle style);

// A pen of one colour: width 1 and solid until changed.
class QUILLON_PLATFORM_EXPORT Pen {
  public:
    explicit Pen(Platform::Color color) : color_(color) {}
    Pen(Platform::Color color, float width) : color_(color), width_(width) {}

    Platform::Color Color() const { return color_; }
    void Color(Platform::Color value) { color_ = value; }
    float Width() const { return width_; }
    void Width(float value) { width_ = value; }
    Platform::DashStyle DashStyle() const { return dash_; }
    void DashStyle(Platform::DashStyle value) { dash_ = value; }

  private:
    Platform::Color color_;
    float width_ = 1.0f;
    Platform::DashStyle dash_ = Platform::DashStyle::Solid;
};

// A brush that fills with one colour.
class QUILLON_PLATFORM_EXPORT SolidBrush {
  public:
    explicit SolidBrush(Platform::Color color) : color_(color) {}

    Platform::Color Color() const { return color_; }
    void Color(Platform::Color value) { color_ = value; }

  private:
    Platform::Color color_;
};

}  // namespace Quillon::Platform
