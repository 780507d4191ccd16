#pragma once

/// \file
/// Colours: fixed ARGB values and references to the system colour scheme.

#include <cstdint>

#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

/// The system colours that a control may refer to by name.
enum class KnownColor : std::uint8_t {
    ActiveCaption,            ///< Title bar of the active window.
    ButtonFace,               ///< Face of a push button.
    ButtonHighlight,          ///< Lit edge of a push button.
    Control,                  ///< Background of controls.
    ControlDarkDark,          ///< Darkest shadow of controls.
    GradientActiveCaption,    ///< Second colour of the active title bar's gradient.
    GradientInactiveCaption,  ///< Second colour of an inactive title bar's gradient.
};

/// How many system colours KnownColor names.
inline constexpr int kKnownColorCount = 7;

/// Either a fixed 32-bit ARGB value (alpha in the top byte, then red, green,
/// blue) or a reference to a system colour, resolved from the current scheme
/// each time the colour is converted or drawn. A default colour is the fixed
/// value 0 (fully transparent black).
class QUILLON_PLATFORM_EXPORT Color {
  public:
    /// The fixed value 0, fully transparent black.
    constexpr Color() = default;

    /// The fixed colour \p argb (alpha in the top byte).
    static constexpr Color FromArgb(std::uint32_t argb) { return Color(argb, false, {}); }
    /// The colour's current red, green and blue with the alpha replaced.
    /// The result is a fixed colour: a system colour is resolved now.
    static Color FromArgb(std::uint8_t alpha, const Color& base);
    /// A reference to the system colour \p color, resolved whenever it is used.
    static constexpr Color FromKnownColor(KnownColor color) { return Color(0, true, color); }

    /// The current 32-bit ARGB value; a system colour gives the scheme's value
    /// of the moment with alpha 255.
    std::uint32_t ToArgb() const;

    /// Whether the colour refers to a system colour.
    bool IsKnownColor() const { return known_; }
    /// Meaningful only when IsKnownColor().
    KnownColor ToKnownColor() const { return name_; }

    /// Alpha of the current value: 0 transparent, 255 opaque.
    std::uint8_t A() const { return static_cast<std::uint8_t>(ToArgb() >> 24); }
    /// Red of the current value.
    std::uint8_t R() const { return static_cast<std::uint8_t>(ToArgb() >> 16); }
    /// Green of the current value.
    std::uint8_t G() const { return static_cast<std::uint8_t>(ToArgb() >> 8); }
    /// Blue of the current value.
    std::uint8_t B() const { return static_cast<std::uint8_t>(ToArgb()); }

    /// Same form and same value: a reference equals only the same reference,
    /// never a fixed colour that happens to hold its current value.
    friend bool operator==(const Color&, const Color&) = default;

  private:
    constexpr Color(std::uint32_t argb, bool known, KnownColor name)
        : argb_(argb), known_(known), name_(name) {}

    std::uint32_t argb_ = 0;
    bool known_ = false;
    KnownColor name_ = KnownColor::ActiveCaption;
};

/// The process's system colour scheme, held by the platform. It starts with the
/// platform's own scheme: the system colours of the moment on Windows, the
/// standard desktop scheme elsewhere. A host may set a colour for the process
/// at any time and controls show the change at their next paint, as they show a
/// change of the system's colours. Only red, green and blue are kept: system
/// colours are always opaque.
class QUILLON_PLATFORM_EXPORT SystemColorScheme {
  public:
    /// The current value of \p color, alpha 255.
    static std::uint32_t Get(KnownColor color);
    /// Makes \p argb the value of \p color; its alpha is replaced by 255.
    /// Safe to call while another thread paints.
    static void Set(KnownColor color, std::uint32_t argb);
    /// Drops every colour the host set: back to the platform's scheme.
    static void Reset();
    /// The platform's value of \p color, ignoring what the host set.
    static std::uint32_t Default(KnownColor color);
};

}  // namespace Quillon::Platform
