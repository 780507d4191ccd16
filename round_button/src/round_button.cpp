// Construction, properties and disposal.
#include "OrbKey/round_button.h"
#include "dropped_failure.h"

namespace Quillon {

using Platform::Color;
using Platform::KnownColor;

OrbKey::OrbKey() {
    // Construction stops quietly at a failing step; the fields set so far stay.
    try {
        Size({50, 50});
        IconNumber(0);
        MouseState = 0;
        KeyState = 0;
        DrawFocuse(false);
        AntiAliasColor(Color::FromKnownColor(KnownColor::ButtonHighlight));
        EnterColor(Color::FromKnownColor(KnownColor::GradientActiveCaption));
        EnterIconColor(Color::FromKnownColor(KnownColor::ButtonHighlight));
        FloatColor(Color::FromKnownColor(KnownColor::GradientInactiveCaption));
        FocusIconColor(Color::FromKnownColor(KnownColor::ActiveCaption));
        FocusInsideColor(Color::FromKnownColor(KnownColor::ButtonFace));
        FocusOutsideColor(Color::FromKnownColor(KnownColor::ActiveCaption));
        IconColor(Color::FromKnownColor(KnownColor::ControlDarkDark));
        InsideColor(Color::FromKnownColor(KnownColor::ButtonFace));
        OutsideColor(Color::FromKnownColor(KnownColor::ControlDarkDark));
        XIconWidth(8.0f);
        // The platform paints the background before every pass.
        SetStyle(Platform::ControlStyles::Opaque, false);
        CreateNewRegion();
    } catch (...) {
        NoteDroppedFailure();
    }
}

OrbKey::~OrbKey() = default;

// Nothing to free by hand: the outline path is held by a smart pointer and the other fields set
// here are plain values.
void OrbKey::ReleaseOwn() {}

void OrbKey::Dispose(bool disposing) {
    // The base disposal runs even if the control's own clean-up fails.
    try {
        ReleaseOwn();
    } catch (...) {
        // The first error goes on to the caller after the base is disposed; if the base throws
        // here too, its error replaces the first.
        Platform::Button::Dispose(disposing);
        throw;
    }
    // Kept outside the try, so an error from the base disposal cannot make it run a second time.
    Platform::Button::Dispose(disposing);
}

namespace {

// A setter's steps: store the value as given, ask for a repaint; an error is
// ignored and the stored value stays.
template <class T>
void StoreAndRepaint(OrbKey& key, T& field, const T& value) {
    try {
        field = value;
        key.Invalidate();
    } catch (...) {
        NoteDroppedFailure();
    }
}

}  // namespace

std::int32_t OrbKey::IconNumber() const { return inIconNumber; }
void OrbKey::IconNumber(std::int32_t NewNumber) {
    try {
        inIconNumber = NewNumber;
        Invalidate();
        // The default name says what the icon shows.
        NotifyAccessibleName();
    } catch (...) {
        NoteDroppedFailure();
    }
}

bool OrbKey::DrawFocuse() const { return drawFocuse_; }
// Unlike the setters around it, this one asks for no repaint; the new value shows whenever the
// next pass comes.
void OrbKey::DrawFocuse(bool NewDrawFocuse) { drawFocuse_ = NewDrawFocuse; }

bool OrbKey::KeepRound() const { return keepRound_; }
void OrbKey::KeepRound(bool NewKeepRound) {
    try {
        keepRound_ = NewKeepRound;
        CreateNewRegion();
        Invalidate();
    } catch (...) {
    }
}

float OrbKey::XIconWidth() const { return flXIconWidth; }
// Negative and fractional widths are stored unchanged; ComputeIconGeometry truncates its own copy
// for the dot of icon 5.
void OrbKey::XIconWidth(float NewWidth) { StoreAndRepaint(*this, flXIconWidth, NewWidth); }

Color OrbKey::OutsideColor() const { return corOutsideColor; }
// The colour setters differ only in the field they pass on.
void OrbKey::OutsideColor(Color NewColor) { StoreAndRepaint(*this, corOutsideColor, NewColor); }

Color OrbKey::InsideColor() const { return corInsideColor; }
void OrbKey::InsideColor(Color NewColor) { StoreAndRepaint(*this, corInsideColor, NewColor); }

Color OrbKey::IconColor() const { return corIconColor; }
void OrbKey::IconColor(Color NewColor) { StoreAndRepaint(*this, corIconColor, NewColor); }

Color OrbKey::FocusOutsideColor() const { return corFocusOutsideColor; }
void OrbKey::FocusOutsideColor(Color NewColor) {
    StoreAndRepaint(*this, corFocusOutsideColor, NewColor);
}

Color OrbKey::FocusInsideColor() const { return corFocusInsideColor; }
void OrbKey::FocusInsideColor(Color NewColor) {
    StoreAndRepaint(*this, corFocusInsideColor, NewColor);
}

Color OrbKey::FocusIconColor() const { return corFocusIconColor; }
void OrbKey::FocusIconColor(Color NewColor) { StoreAndRepaint(*this, corFocusIconColor, NewColor); }

Color OrbKey::AntiAliasColor() const { return corAntiAliasColor; }
void OrbKey::AntiAliasColor(Color NewColor) { StoreAndRepaint(*this, corAntiAliasColor, NewColor); }

Color OrbKey::FloatColor() const { return corFloatColor; }
void OrbKey::FloatColor(Color NewColor) { StoreAndRepaint(*this, corFloatColor, NewColor); }

Color OrbKey::EnterColor() const { return corEnterColor; }
void OrbKey::EnterColor(Color NewColor) { StoreAndRepaint(*this, corEnterColor, NewColor); }

Color OrbKey::EnterIconColor() const { return corEnterIconColor; }
void OrbKey::EnterIconColor(Color NewColor) { StoreAndRepaint(*this, corEnterIconColor, NewColor); }

}  // namespace Quillon
