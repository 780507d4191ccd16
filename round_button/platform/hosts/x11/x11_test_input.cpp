// The behaviour table on the X11 host: real input through xdotool, on the
// test program's Xvfb.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Quillon/Platform/testing/form_behaviour.h"
#include "Quillon/Platform/testing/xdotool.h"
#include "Quillon/Platform/x11_host.h"
#include "hosts/x11/x11_test_session.h"

namespace Quillon::Platform::Testing {

// Each DoEvents call that handles something is followed by another. The limit of 50 rounds makes
// this return even when the form keeps causing new events, such as a repaint at each dispatch.
void Idle(Form& form) {
    for (int i = 0; i < 50 && form.DoEvents() > 0; ++i) {
    }
}

// The behaviour table on the X11 host: real input through xdotool.
class X11Input final : public HostInput {
  public:
    // This body runs before the members are destroyed, so both connections close while the server
    // member still exists. The form needs the explicit reset to go ahead of the viewer connection.
    ~X11Input() override {
        form_.reset();
        if (viewer_ != nullptr) XCloseDisplay(viewer_);
    }
    std::string SkipReason() override {
        if (!Server().Started()) return Server().Reason();
        return XdotoolMissing();
    }
    // The form is made at the first call and shared by later ones, so its state carries over. Idle
    // handles the events of showing it before a test sends input.
    Form& TheForm() override {
        if (!form_) {
            form_ = std::make_unique<X11Form>(Size{200, 80}, "behaviour",
                                              X11FormOptions{Server().Display()});
            form_->Show();
            Idle(*form_);
        }
        return *form_;
    }
    void MoveTo(Form& form, Point point) override {
        if (viewer_ == nullptr) viewer_ = XOpenDisplay(Server().Display().c_str());
        int x = 0;
        int y = 0;
        Window child = kNoXid;
        // The pointer is moved in root window coordinates: with the client area's origin at (100,
        // 50), the point (10, 5) becomes (110, 55).
        XTranslateCoordinates(viewer_, form.Handle(), DefaultRootWindow(viewer_), point.X, point.Y,
                              &x, &y, &child);
        Run({"mousemove", std::to_string(x), std::to_string(y)});
    }
    void Press(Form&, MouseButtons button) override { Run({"mousedown", Number(button)}); }
    void Release(Form&, MouseButtons button) override { Run({"mouseup", Number(button)}); }
    // Each stroke on its own, so that the modifiers come up last.
    void Key(Form&, Keys keyData) override {
        std::vector<std::string> args;
        for (const auto& [keys, down] : KeyStrokes(keyData)) {
            args.emplace_back(down ? "keydown" : "keyup");
            args.push_back(Name(keys & Keys::KeyCode));
        }
        // One xdotool run carries all the strokes, in the order KeyStrokes gave them.
        Run(args);
    }
    void Settle(Form& form) override { Idle(form); }

  private:
    static std::string Name(Keys code) {
        switch (static_cast<int>(code)) {
            case 9:
                return "Tab";
            case 13:
                return "Return";
            case 16:
                return "shift";
            case 17:
                return "ctrl";
            case 18:
                return "alt";
            case 27:
                return "Escape";
            case 32:
                return "space";
            default:
                // Holds for the letter codes 65 to 90 only: 66 gives 'a' + 66 - 65, which is "b".
                // A key outside them needs its own case.
                return std::string(1, static_cast<char>('a' + static_cast<int>(code) - 'A'));
        }
    }
    static std::string Number(MouseButtons button) {
        return button == MouseButtons::Right ? "3" : button == MouseButtons::Middle ? "2" : "1";
    }
    static void Run(std::vector<std::string> args) {
        const std::string failed = Xdotool(Server().Display(), std::move(args));
        // A failed expectation is recorded and the test goes on.
        EXPECT_TRUE(failed.empty()) << failed;
    }

  public:
    // The test program's virtual server; it goes after the form and the
    // connections to it.
    XvfbServer server;

  private:
    Display* viewer_ = nullptr;
    std::unique_ptr<X11Form> form_;
};

// Made at the first call and kept until the program exits. X11Input's construction must not call
// Server(), which would enter this initialization again.
X11Input& Input() {
    static X11Input input;
    return input;
}

HostInput& TheHostInput() { return Input(); }

XvfbServer& Server() { return Input().server; }

std::vector<Window> Children(Display* display, Window w) {
    Window root = kNoXid;
    Window parent = kNoXid;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    // A failed query gives an empty vector, just as a window without children does.
    if (XQueryTree(display, w, &root, &parent, &list, &count) != 0) {
        out.assign(list, list + count);
        XFree(list);
    }
    return out;
}

}  // namespace Quillon::Platform::Testing
