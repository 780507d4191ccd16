#pragma once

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

// A round push button: an outer ring with a thin outline, an inner disc, one
// of six small icons and, when asked for, a dashed focus ring, with colours of
// its own for the normal, focused, pointer-over, pressed and disabled looks.
// The window region clips the control to its ellipse. Click, focus and
// enabling are those of the base button; its text is never drawn.
//
// Every operation that changes state or draws, the DrawFocuse setter
// excepted, ignores any error raised in its own steps and returns normally.
class ORBKEY_EXPORT OrbKey : public Platform::Button {
  public:
    OrbKey();
    ~OrbKey() override;

    using Platform::Button::Dispose;

    // 0 to 5 select an icon; any other value draws none.
    std::int32_t IconNumber() const;
    void IconNumber(std::int32_t NewNumber);
    // Whether the dashed focus ring is drawn while the control has the focus.
    // Setting it requests no repaint.
    bool DrawFocuse() const;
    void DrawFocuse(bool NewDrawFocuse);
    // Pen width of the strokes of icons 2, 4 and 5 and size of the dot of icon 5.
    float XIconWidth() const;
    void XIconWidth(float NewWidth);

    Platform::Color OutsideColor() const;
    void OutsideColor(Platform::Color NewColor);
    Platform::Color InsideColor() const;
    void InsideColor(Platform::Color NewColor);
    Platform::Color IconColor() const;
    void IconColor(Platform::Color NewColor);
    Platform::Color FocusOutsideColor() const;
    void FocusOutsideColor(Platform::Color NewColor);
    Platform::Color FocusInsideColor() const;
    void FocusInsideColor(Platform::Color NewColor);
    Platform::Color FocusIconColor() const;
    void FocusIconColor(Platform::Color NewColor);
    Platform::Color AntiAliasColor() const;
    void AntiAliasColor(Platform::Color NewColor);
    Platform::Color FloatColor() const;
    void FloatColor(Platform::Color NewColor);
    Platform::Color EnterColor() const;
    void EnterColor(Platform::Color NewColor);
    Platform::Color EnterIconColor() const;
    void EnterIconColor(Platform::Color NewColor);

  private:
    bool drawFocuse_ = false;

  protected:
    // The rectangle of the button's ellipse; rebuilt with the window region.
    Platform::Rectangle BaseRect{};
    // Working rectangle of the painting: BaseRect, then the inner disc.
    Platform::Rectangle OutsideCircleRect{};
    // The dot of icon 5.
    Platform::Rectangle rctCircle{};
    // The ellipse outline from which the window region is made.
    std::unique_ptr<Platform::GraphicsPath> BaseGp;
    // Icon point lists, replaced whole; empty until an icon needs them.
    std::vector<Platform::Point> RightArrow;
    std::vector<Platform::Point> LeftArrow;
    std::vector<Platform::Point> Note;
    std::vector<Platform::Point> Cover;
    std::vector<Platform::Point> Seal;
    std::vector<Platform::Point> Cover2;
    // 0 pointer away, 1 pointer over, 2 mouse button pressed on the control.
    std::int32_t MouseState = 0;
    // 0 no key held, 1 Enter or Space held down.
    std::int32_t KeyState = 0;
    std::int32_t inIconNumber = 0;
    Platform::Point Point1Start{};
    Platform::Point Point1End{};
    Platform::Point Point2Start{};
    Platform::Point Point2End{};
    Platform::Point Point3Start{};
    Platform::Point Point3End{};
    Platform::Point Point4Start{};
    Platform::Point Point4End{};
    // Kept for derived controls; the control itself never uses them.
    Platform::Point Peke5Start{};
    Platform::Point Peke5End{};
    bool blDrawFocuse = false;
    Platform::Color corOutsideColor;
    Platform::Color corInsideColor;
    Platform::Color corIconColor;
    Platform::Color corFocusOutsideColor;
    Platform::Color corFocusInsideColor;
    Platform::Color corFocusIconColor;
    Platform::Color corAntiAliasColor;
    Platform::Color corFloatColor;
    Platform::Color corEnterColor;
    Platform::Color corEnterIconColor;
    float flXIconWidth = 0.0f;

    void OnMouseEnter(const Platform::EventArgs& e) override;
    void OnMouseLeave(const Platform::EventArgs& e) override;
    void OnMouseDown(const Platform::MouseEventArgs& mevent) override;
    void OnMouseUp(const Platform::MouseEventArgs& mevent) override;
    void OnKeyDown(const Platform::KeyEventArgs& kevent) override;
    void OnKeyUp(const Platform::KeyEventArgs& kevent) override;
    void OnResize(const Platform::EventArgs& e) override;
    void OnPaint(const Platform::PaintEventArgs& pevent) override;
    void Dispose(bool disposing) override;

  private:
    struct PaintColors;

    // Rebuilds BaseRect, BaseGp and the window region from the current size.
    void CreateNewRegion();
    // Writes the points of the selected icon for the current size.
    void ComputeIconGeometry();
    PaintColors ChoosePaintColors() const;
    void DrawIcon(Platform::Graphics& graphics, const PaintColors& paints) const;
    // The control's own clean-up before the base disposal; it has none.
    void ReleaseOwn();
};

}  // namespace Quillon
