#pragma once

// A button for the tests of the hosts: clipped to the ellipse of its size
// (rebuilt on every resize), it logs every notification it gets and keeps
// the pointer state as the round button does (1 over, 2 pressed, 0 away;
// a release sets 1 or 0 by the client rectangle).

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/graphics_path.h"
#include "Quillon/Platform/pen.h"
#include "Quillon/Platform/region.h"

namespace Quillon::Platform::Testing {

class RecordingButton : public Button {
  public:
    std::vector<std::string> log;
    int mouseState = 0;
    int paints = 0;
    // What the last paint saw.
    bool paintedFocused = false;
    Platform::Size paintedSize{};
    // The ellipse is filled in this colour, anti-aliased; none paints nothing
    // over the background.
    std::optional<Color> fill = Color::FromArgb(0xFF808080u);
    bool throwOnPress = false;

    explicit RecordingButton(Platform::Size size = {40, 40}) {
        SetStyle(ControlStyles::Opaque, false);
        Size(size);
        Click.Add([this](Control&, const EventArgs&) { log.push_back("click"); });
    }

    // Forgets what was logged.
    void Clear() { log.clear(); }

  protected:
    void OnResize(const EventArgs& e) override {
        GraphicsPath path;
        path.AddEllipse({0, 0, Width(), Height()});
        Region(Platform::Region(path));
        Button::OnResize(e);
    }
    void OnPaint(const PaintEventArgs& e) override {
        ++paints;
        paintedFocused = Focused();
        paintedSize = Size();
        if (fill) {
            e.Graphics().SmoothingMode(SmoothingMode::AntiAlias);
            e.Graphics().FillEllipse(SolidBrush(*fill), ClientRectangle());
        }
    }
    void OnMouseEnter(const EventArgs& e) override {
        log.push_back("enter");
        mouseState = 1;
        Button::OnMouseEnter(e);
    }
    void OnMouseLeave(const EventArgs& e) override {
        log.push_back("leave");
        mouseState = 0;
        Button::OnMouseLeave(e);
    }
    void OnMouseDown(const MouseEventArgs& e) override {
        log.push_back("down " + Describe(e));
        mouseState = 2;
        if (throwOnPress) throw std::runtime_error("press handler failed");
        Button::OnMouseDown(e);
    }
    void OnMouseUp(const MouseEventArgs& e) override {
        log.push_back("up " + Describe(e));
        mouseState = ClientRectangle().Contains(e.Location()) ? 1 : 0;
        Button::OnMouseUp(e);
    }
    void OnKeyDown(const KeyEventArgs& e) override {
        log.push_back("keydown " + std::to_string(static_cast<int>(e.KeyData())));
        Button::OnKeyDown(e);
    }
    void OnKeyUp(const KeyEventArgs& e) override {
        log.push_back("keyup " + std::to_string(static_cast<int>(e.KeyData())));
        Button::OnKeyUp(e);
    }
    void OnGotFocus(const EventArgs& e) override {
        log.push_back("gotfocus");
        Button::OnGotFocus(e);
    }
    void OnLostFocus(const EventArgs& e) override {
        log.push_back("lostfocus");
        Button::OnLostFocus(e);
    }

  private:
    // "x,y", with the button named unless it is the left one.
    static std::string Describe(const MouseEventArgs& e) {
        std::string text = std::to_string(e.X()) + "," + std::to_string(e.Y());
        if (e.Button() == MouseButtons::Right) text += " right";
        if (e.Button() == MouseButtons::Middle) text += " middle";
        return text;
    }
};

}  // namespace Quillon::Platform::Testing
