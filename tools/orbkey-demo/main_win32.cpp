// orbkey-demo: a form with three round buttons in a real window, to try the
// control by hand and for the window test, which drives it with real input.
// Every public event that a subscriber sees goes to standard output as one
// line, and so does each painting pass with the control's state.
//
//   orbkey-demo [--commands FILE]
//
// shows the form until it is closed. With --commands, the demo looks for FILE
// ten times a second and runs the lines of it, then deletes it; a line
// "syscolor N RRGGBB" sets system colour N (a COLOR_* index) from this
// process, as a change of the colour scheme would.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/color.h"
#include "Quillon/Platform/win32_host.h"

namespace {

using namespace Quillon;
using Platform::KnownColor;

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(value));
    return text;
}

const char* ButtonName(Platform::MouseButtons button) {
    switch (button) {
        case Platform::MouseButtons::Left:
            return "Left";
        case Platform::MouseButtons::Right:
            return "Right";
        case Platform::MouseButtons::Middle:
            return "Middle";
        case Platform::MouseButtons::None:
            break;
    }
    return "None";
}

// An OrbKey that reports its state after each painting pass.
class DemoKey : public OrbKey {
  public:
    explicit DemoKey(std::string name) : name_(std::move(name)) { Subscribe(); }

    const std::string& Name() const { return name_; }

  protected:
    void OnPaint(const Platform::PaintEventArgs& pevent) override {
        OrbKey::OnPaint(pevent);
        Print(name_ + " paint mouse=" + std::to_string(MouseState) +
              " key=" + std::to_string(KeyState) + " focused=" + std::to_string(Focused()) +
              " enabled=" + std::to_string(Enabled()));
    }

  private:
    void Subscribe() {
        const auto plain = [this](const char* event) {
            return [this, event](Platform::Control&, const Platform::EventArgs&) {
                Print(name_ + " " + event);
            };
        };
        const auto mouse = [this](const char* event) {
            return [this, event](Platform::Control&, const Platform::MouseEventArgs& e) {
                Print(name_ + " " + event + " " + ButtonName(e.Button()) + " " +
                      std::to_string(e.X()) + "," + std::to_string(e.Y()));
            };
        };
        const auto key = [this](const char* event) {
            return [this, event](Platform::Control&, const Platform::KeyEventArgs& e) {
                Print(name_ + " " + event + " " + std::to_string(static_cast<int>(e.KeyCode())));
            };
        };
        Click.Add(plain("Click"));
        MouseEnter.Add(plain("MouseEnter"));
        MouseLeave.Add(plain("MouseLeave"));
        GotFocus.Add(plain("GotFocus"));
        LostFocus.Add(plain("LostFocus"));
        MouseDown.Add(mouse("MouseDown"));
        MouseUp.Add(mouse("MouseUp"));
        KeyDown.Add(key("KeyDown"));
        KeyUp.Add(key("KeyUp"));
    }

    std::string name_;
};

std::string commandFile;

void RunCommand(const std::string& line) {
    int element = 0;
    unsigned value = 0;
    if (std::sscanf(line.c_str(), "syscolor %d %x", &element, &value) == 2) {
        const COLORREF color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        Print((SetSysColors(1, &element, &color) ? "done " : "failed ") + line);
    } else {
        Print("unknown " + line);
    }
}

void CALLBACK RunCommands(HWND, UINT, UINT_PTR, DWORD) {
    std::FILE* file = std::fopen(commandFile.c_str(), "r");
    if (file == nullptr) return;
    std::vector<std::string> lines;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), file) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    std::fclose(file);
    std::remove(commandFile.c_str());
    for (const std::string& line : lines) RunCommand(line);
}

int ShowForm() {
    Platform::Win32Form form({340, 120}, "OrbKey demo");
    DemoKey a("a");
    DemoKey b("b");
    DemoKey c("c");
    const Platform::Point places[] = {{20, 20}, {130, 20}, {240, 20}};
    DemoKey* keys[] = {&a, &b, &c};
    for (DemoKey* key : keys) key->Size({80, 80});
    // Shows where the region clips: the background inside the window's
    // rectangle would be this green.
    a.BackColor(Platform::Color::FromArgb(0xFF00FF00u));
    b.IconNumber(3);
    b.DrawFocuse(true);
    c.IconNumber(5);
    c.Enabled(false);
    for (int i = 0; i < 3; ++i) form.Add(*keys[i], places[i]);

    std::string colours = "colors";
    const std::pair<const char*, KnownColor> names[] = {
        {"ActiveCaption", KnownColor::ActiveCaption},
        {"ButtonFace", KnownColor::ButtonFace},
        {"ButtonHighlight", KnownColor::ButtonHighlight},
        {"ControlDarkDark", KnownColor::ControlDarkDark},
        {"GradientActiveCaption", KnownColor::GradientActiveCaption},
        {"GradientInactiveCaption", KnownColor::GradientInactiveCaption},
    };
    for (const auto& [name, color] : names) {
        colours += std::string(" ") + name + "=" + Hex(Platform::SystemColorScheme::Get(color));
    }
    Print(colours);

    form.Show();
    form.DoEvents();
    POINT origin{0, 0};
    ClientToScreen(reinterpret_cast<HWND>(form.Handle()), &origin);
    std::string ready = "ready client=" + std::to_string(origin.x) + "," + std::to_string(origin.y);
    for (int i = 0; i < 3; ++i) {
        ready += " " + keys[i]->Name() + "=" + std::to_string(places[i].X) + "," +
                 std::to_string(places[i].Y) + ",80,80";
    }
    Print(ready);
    if (!commandFile.empty()) SetTimer(nullptr, 0, 100, RunCommands);
    form.Run();
    Print("closed");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string_view(argv[1]) == "--commands") {
            commandFile = argv[2];
        } else if (argc != 1) {
            std::fputs("usage: orbkey-demo [--commands FILE]\n", stderr);
            return 2;
        }
        return ShowForm();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbkey-demo: %s\n", error.what());
        return 1;
    }
}
