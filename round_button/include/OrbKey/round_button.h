#pragma once

/// \file
/// The round push-button control of OrbKey.

#include <cstdint>
#include <memory>
#include <vector>

#include "OrbKey/export.h"
#include "Quillon/Platform/button.h"
#include "Quillon/Platform/color.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/graphics_path.h"

namespace Quillon {

/// A round push button: an outer ring with a thin outline, an inner disc, one
/// of six small icons and, when asked for, a dashed focus ring, with colours of
/// its own for the normal, focused, pointer-over, pressed and disabled looks.
/// The window region clips the control to its ellipse. Click, focus and
/// enabling are those of the base button; its text is never drawn.
///
/// Every operation that changes state or draws, the DrawFocuse setter
/// excepted, ignores any error raised in its own steps and returns normally;
/// what the steps before the error changed stays changed.
///
/// A new control is 50 x 50 pixels, shows icon 0, draws no focus ring, has an
/// icon pen width of 8 and takes its colours from the system colour scheme.
///
/// To assistive technology it is a push button whose default action "Press"
/// clicks it as Space does, Pressed while it shows its pressed look. Its
/// name (`AccessibleName()`, with `AccessibleDescription()` beside it) is the
/// one the host sets, else what its icon means: icon 0 "Next", 1 "Back",
/// 2 "Close", 3 "Save", 4 "Document", 5 "Information", any other none.
class ORBKEY_EXPORT OrbKey : public Platform::Button {
  public:
    /// A control with the defaults above and its window region made.
    ///
    /// ```
    /// Quillon::OrbKey save;
    /// save.IconNumber(3);                                 // the floppy disk: "Save"
    /// save.InsideColor(Quillon::Platform::Color::FromArgb(0xFF3A7BD5));
    /// save.Click.Add([](Quillon::Platform::Control&, const Quillon::Platform::EventArgs&) {
    ///     std::puts("saved");
    /// });
    /// form.Add(save, {10, 10});                           // a host's form: examples/orbkey/
    /// ```
    OrbKey();
    /// Destroys the control; a host it is attached to forgets it.
    ~OrbKey() override;

    /// Disposes the control: its own clean-up, then the base disposal, which
    /// detaches it from its host and raises Disposed.
    using Platform::Button::Dispose;

    /// The icon drawn on the disc: 0 right arrow, 1 left arrow, 2 cross,
    /// 3 floppy disk, 4 page of lines, 5 letter i; any other value draws none.
    std::int32_t IconNumber() const;
    /// Selects icon \p NewNumber, stored as given, and requests a repaint;
    /// a default name that changes with it is told.
    void IconNumber(std::int32_t NewNumber);
    /// Whether the dashed focus ring is drawn while the control has the focus.
    bool DrawFocuse() const;
    /// Sets whether the focus ring is drawn; requests no repaint, so the
    /// change shows at the next paint.
    void DrawFocuse(bool NewDrawFocuse);
    /// Pen width of the strokes of icons 2, 4 and 5 and size of the dot of icon 5.
    float XIconWidth() const;
    /// Sets the icon pen width to \p NewWidth and requests a repaint.
    void XIconWidth(float NewWidth);

    /// Colour of the outer ring when the control has no focus.
    Platform::Color OutsideColor() const;
    /// Sets the outer ring colour and requests a repaint.
    void OutsideColor(Platform::Color NewColor);
    /// Colour of the inner disc when the control has no focus and the pointer
    /// is away.
    Platform::Color InsideColor() const;
    /// Sets the inner disc colour and requests a repaint.
    void InsideColor(Platform::Color NewColor);
    /// Colour of the icon when the control has no focus.
    Platform::Color IconColor() const;
    /// Sets the icon colour and requests a repaint.
    void IconColor(Platform::Color NewColor);
    /// Colour of the outer ring, and of the dashed focus ring, while the
    /// control has the focus.
    Platform::Color FocusOutsideColor() const;
    /// Sets the focused outer ring colour and requests a repaint.
    void FocusOutsideColor(Platform::Color NewColor);
    /// Colour of the inner disc while the control has the focus.
    Platform::Color FocusInsideColor() const;
    /// Sets the focused inner disc colour and requests a repaint.
    void FocusInsideColor(Platform::Color NewColor);
    /// Colour of the icon while the control has the focus.
    Platform::Color FocusIconColor() const;
    /// Sets the focused icon colour and requests a repaint.
    void FocusIconColor(Platform::Color NewColor);
    /// Colour of the thin outline around the outer ring.
    Platform::Color AntiAliasColor() const;
    /// Sets the outline colour and requests a repaint.
    void AntiAliasColor(Platform::Color NewColor);
    /// Colour of the inner disc while the pointer is over the control.
    Platform::Color FloatColor() const;
    /// Sets the pointer-over disc colour and requests a repaint.
    void FloatColor(Platform::Color NewColor);
    /// Colour of the inner disc while a mouse button, Enter or Space is held
    /// down on the control.
    Platform::Color EnterColor() const;
    /// Sets the pressed disc colour and requests a repaint.
    void EnterColor(Platform::Color NewColor);
    /// Colour of the icon while a mouse button, Enter or Space is held down
    /// on the control.
    Platform::Color EnterIconColor() const;
    /// Sets the pressed icon colour and requests a repaint.
    void EnterIconColor(Platform::Color NewColor);

    /// Whether the button stays round at any size: false by default, where
    /// its ellipse fills the control 3 pixels clear of each edge and so
    /// stretches with a size that is not square. True makes it the largest
    /// circle centred in the control instead: window region, outline,
    /// painting, icon and pointer hit test all follow the circle, and the
    /// control outside it shows the host's background. For hosts that size
    /// the control in units that are not square pixels (the dialog units of
    /// a resource template: 30 x 30 of them are wider than high on most
    /// fonts).
    bool KeepRound() const;
    /// Sets whether the button stays round, rebuilds the window region and
    /// requests a repaint.
    void KeepRound(bool NewKeepRound);

  private:
    bool drawFocuse_ = false;
    bool keepRound_ = false;

  protected:
    /// The rectangle of the button's ellipse, 3 pixels inside the control on
    /// every side (inside the centred square while `KeepRound()`); rebuilt
    /// with the window region.
    Platform::Rectangle BaseRect{};
    /// Working rectangle of the painting: BaseRect, then the inner disc.
    Platform::Rectangle OutsideCircleRect{};
    /// The dot of icon 5.
    Platform::Rectangle rctCircle{};
    /// The ellipse outline from which the window region is made.
    std::unique_ptr<Platform::GraphicsPath> BaseGp;
    /// \name Icon point lists
    /// Replaced whole for the current size at each painting pass; empty until
    /// an icon needs them.
    ///@{
    /// The triangle of icon 0.
    std::vector<Platform::Point> RightArrow;
    /// The triangle of icon 1.
    std::vector<Platform::Point> LeftArrow;
    /// The body of icons 3 and 4.
    std::vector<Platform::Point> Note;
    /// The shutter window of icon 3, in the disc colour.
    std::vector<Platform::Point> Cover;
    /// The label of icon 3 and the page of icon 4, in the disc colour.
    std::vector<Platform::Point> Seal;
    /// The shutter of icon 3.
    std::vector<Platform::Point> Cover2;
    ///@}
    /// 0 pointer away, 1 pointer over, 2 mouse button pressed on the control.
    std::int32_t MouseState = 0;
    /// 0 no key held, 1 Enter or Space held down.
    std::int32_t KeyState = 0;
    /// Storage of `IconNumber()`.
    std::int32_t inIconNumber = 0;
    /// \name Icon strokes
    /// Start and end points of the strokes of icons 2, 4 and 5, recomputed
    /// for the current size at each painting pass.
    ///@{
    /// First stroke: a bar of icon 2, the first line of icon 4.
    Platform::Point Point1Start{};
    /// End of the first stroke.
    Platform::Point Point1End{};
    /// Second stroke: the other bar of icon 2, the second line of icon 4, the
    /// stem of icon 5.
    Platform::Point Point2Start{};
    /// End of the second stroke.
    Platform::Point Point2End{};
    /// Third line of icon 4.
    Platform::Point Point3Start{};
    /// End of the third line.
    Platform::Point Point3End{};
    /// Fourth, dotted line of icon 4.
    Platform::Point Point4Start{};
    /// End of the fourth line.
    Platform::Point Point4End{};
    ///@}
    /// Kept for derived controls; the control itself never uses them.
    Platform::Point Peke5Start{};
    /// Kept for derived controls; the control itself never uses it.
    Platform::Point Peke5End{};
    /// Kept for derived controls; `DrawFocuse()` has storage of its own.
    bool blDrawFocuse = false;
    /// Storage of `OutsideColor()`.
    Platform::Color corOutsideColor;
    /// Storage of `InsideColor()`.
    Platform::Color corInsideColor;
    /// Storage of `IconColor()`.
    Platform::Color corIconColor;
    /// Storage of `FocusOutsideColor()`.
    Platform::Color corFocusOutsideColor;
    /// Storage of `FocusInsideColor()`.
    Platform::Color corFocusInsideColor;
    /// Storage of `FocusIconColor()`.
    Platform::Color corFocusIconColor;
    /// Storage of `AntiAliasColor()`.
    Platform::Color corAntiAliasColor;
    /// Storage of `FloatColor()`.
    Platform::Color corFloatColor;
    /// Storage of `EnterColor()`.
    Platform::Color corEnterColor;
    /// Storage of `EnterIconColor()`.
    Platform::Color corEnterIconColor;
    /// Storage of `XIconWidth()`.
    float flXIconWidth = 0.0f;

    /// The pointer is over the control: MouseState 1 and a repaint. Not
    /// handed on, so MouseEnter subscribers are not called.
    void OnMouseEnter(const Platform::EventArgs& e) override;
    /// The pointer has left: MouseState 0 and a repaint. Not handed on, so
    /// MouseLeave subscribers are not called.
    void OnMouseLeave(const Platform::EventArgs& e) override;
    /// A mouse button went down: MouseState 2 and a repaint, then the base
    /// button's handling.
    void OnMouseDown(const Platform::MouseEventArgs& mevent) override;
    /// A mouse button came up: MouseState 1 when \p mevent lies in the client
    /// area, else 0, a repaint, then the base button's handling (Click).
    void OnMouseUp(const Platform::MouseEventArgs& mevent) override;
    /// Enter or Space went down: KeyState 1, a repaint, then the base
    /// button's handling. Other keys are dropped here.
    void OnKeyDown(const Platform::KeyEventArgs& kevent) override;
    /// A key came up: KeyState 0, a repaint, then the base button's handling.
    void OnKeyUp(const Platform::KeyEventArgs& kevent) override;
    /// Rebuilds BaseRect, BaseGp and the window region for the new size, then
    /// raises Resize.
    void OnResize(const Platform::EventArgs& e) override;
    /// Draws ring, outline, disc, icon and focus ring in the colours of the
    /// current look, anti-aliased; a failing step ends the pass quietly.
    void OnPaint(const Platform::PaintEventArgs& pevent) override;
    /// The control's own clean-up, then the base disposal with the same
    /// \p disposing, which runs even when the clean-up raises.
    void Dispose(bool disposing) override;
    /// The base button's description, with the icon's name when none is set
    /// and Pressed while the pressed look shows (MouseState 2 or KeyState
    /// not 0, enabled).
    void DescribeAccessible(Platform::AccessibleInfo& info) const override;

  private:
    struct PaintColors;

    // Rebuilds BaseRect, BaseGp and the window region from the current size.
    void CreateNewRegion();
    // The part of the control that the button fills: all of it, or the
    // centred square while it keeps round.
    Platform::Rectangle ButtonArea() const;
    // Writes the points of the selected icon for the current size.
    void ComputeIconGeometry();
    PaintColors ChoosePaintColors() const;
    void DrawIcon(Platform::Graphics& graphics, const PaintColors& paints) const;
    // The control's own clean-up before the base disposal; it has none.
    void ReleaseOwn();
};

}  // namespace Quillon
