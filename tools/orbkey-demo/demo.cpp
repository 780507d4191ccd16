#include "demo.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/color.h"
#include "demo_layout.h"
#include "shown.h"
#include "version.h"
#include "window_system.h"

namespace OrbKeyDemo {

const char* const kUsage =
    "usage: orbkey-demo [--display NAME] [--events] [--commands FILE]\n"
    "\n"
    "Shows one round button per icon (0 to 5) in a window; button 4 is disabled and\n"
    "button 2 draws its focus ring. Clicking button N prints \"clicked N\". Tab and\n"
    "Shift+Tab move the focus, Enter or Space click the focused button, Escape or\n"
    "closing the window ends the program.\n"
    "\n"
    "  --display NAME   the X display to show it on (default: $DISPLAY; X11 only)\n"
    "  --events         also print every event the buttons' subscribers see and each\n"
    "                   painting pass with the button's state, the system colours\n"
    "                   first and where the buttons lie on the screen once shown\n"
    "  --commands FILE  look for FILE ten times a second, run its lines, delete it;\n"
    "                   \"syscolor N RRGGBB\" sets the system colour N (a COLOR_*\n"
    "                   index of Windows) as a change of the colour scheme would\n"
    "  --help           this text\n"
    "  --version        the version of orbkey-demo\n"
    "\n"
    "Exit status: 0 closed; 1 the window system failed; 2 bad arguments; 74 the\n"
    "output could not be written. Control characters of the arguments and of the\n"
    "command file are shown escaped (\\xNN, \\uNNNN).\n";

std::variant<Options, std::string> ParseArguments(const std::vector<std::string_view>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--events") {
            options.events = true;
        } else if (arg == "--commands") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return std::string("--commands needs a file");
            }
            options.commands = args[++i];
        } else if (arg == "--display" || arg.starts_with("--display=")) {
            if (!kHostHasDisplays) return std::string("--display is for the X11 host only");
            if (arg == "--display") {
                if (i + 1 >= args.size()) return std::string("--display needs a display name");
                options.display = args[++i];
            } else {
                options.display = arg.substr(10);
            }
            if (options.display.empty()) return std::string("--display needs a display name");
        } else {
            return "unknown argument: " + std::string(arg);
        }
    }
    return options;
}

namespace {

using namespace Quillon;
using Platform::KnownColor;

std::string Hex(std::uint32_t value) {
    // Eight hex digits and the terminating zero; a value of 0xFF is padded to 000000FF.
    char text[9];
    std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(value));
    return text;
}

// A value that is not listed leaves the switch as well and is shown as "None".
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

// A button of the demo: it prints "clicked N" for its clicks, and with
// --events each other event its subscribers see and its state after each
// painting pass, "N Event ..." for button N.
class DemoKey : public OrbKey {
  public:
    // The click handler is added for each button, the other handlers only when events are wanted.
    // They capture this, so the object must stay at its address while they can fire; Show keeps
    // each button behind a unique_ptr.
    DemoKey(int index, std::ostream& out, bool events)
        : name_(std::to_string(index)), out_(out), events_(events) {
        Size({kButtonSize, kButtonSize});
        IconNumber(index);
        DrawFocuse(index == kFocusRingButton);
        if (index == kDisabledButton) Enabled(false);
        Click.Add([this](Platform::Control&, const Platform::EventArgs&) {
            out_ << "clicked " << name_ << std::endl;
        });
        if (events_) Subscribe();
    }

  protected:
    // The base class has to draw whether or not events are printed, so it is called before the
    // early return.
    void OnPaint(const Platform::PaintEventArgs& pevent) override {
        OrbKey::OnPaint(pevent);
        if (!events_) return;
        Print("paint mouse=" + std::to_string(MouseState) + " key=" + std::to_string(KeyState) +
              " focused=" + std::to_string(Focused()) + " enabled=" + std::to_string(Enabled()));
    }

  private:
    void Print(const std::string& line) { out_ << name_ << " " << line << std::endl; }

    // Each of the three lambdas is a factory: given an event's name, it returns a handler with the
    // signature that kind of event needs. The handlers copy this and the name pointer and hold
    // nothing of the factories, so they stay usable after Subscribe returns. The names must be
    // string literals, or otherwise outlive the button, because only the pointer is kept.
    void Subscribe() {
        const auto plain = [this](const char* event) {
            return [this, event](Platform::Control&, const Platform::EventArgs&) { Print(event); };
        };
        const auto mouse = [this](const char* event) {
            return [this, event](Platform::Control&, const Platform::MouseEventArgs& e) {
                Print(std::string(event) + " " + ButtonName(e.Button()) + " " +
                      std::to_string(e.X()) + "," + std::to_string(e.Y()));
            };
        };
        const auto key = [this](const char* event) {
            return [this, event](Platform::Control&, const Platform::KeyEventArgs& e) {
                Print(std::string(event) + " " + std::to_string(static_cast<int>(e.KeyCode())));
            };
        };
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
    // Held by reference: the stream has to outlive the button.
    std::ostream& out_;
    bool events_;
};

void RunCommandLine(const std::string& line, std::ostream& out) {
    int index = 0;
    unsigned rgb = 0;
    if (std::sscanf(line.c_str(), "syscolor %d %x", &index, &rgb) == 2) {
        out << (SetSystemColor(index, rgb) ? "done " : "failed ") << Tools::Shown(line)
            << std::endl;
    } else {
        out << "unknown " << Tools::Shown(line) << std::endl;
    }
}

// Runs the lines of the command file, if it is there, and deletes it.
void RunCommandFile(const std::string& path, std::ostream& out) {
    std::vector<std::string> lines;
    {
        // The inner block closes the file before it is removed, because Windows does not normally
        // delete a file that is still open.
        std::ifstream in(path);
        if (!in) return;
        // getline drops only the LF, so the CR of a CR LF line end may remain and is trimmed here;
        // lines left empty are skipped.
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
    }
    // The file goes before its first line runs, so its absence tells a writer only that the lines
    // were read. The "done", "failed" or "unknown" line on the stream tells that a command was
    // handled.
    std::remove(path.c_str());
    for (const std::string& line : lines) RunCommandLine(line, out);
}

void PrintColours(std::ostream& out) {
    const std::pair<const char*, KnownColor> names[] = {
        {"ActiveCaption", KnownColor::ActiveCaption},
        {"ButtonFace", KnownColor::ButtonFace},
        {"ButtonHighlight", KnownColor::ButtonHighlight},
        {"ControlDarkDark", KnownColor::ControlDarkDark},
        {"GradientActiveCaption", KnownColor::GradientActiveCaption},
        {"GradientInactiveCaption", KnownColor::GradientInactiveCaption},
    };
    out << "colors";
    for (const auto& [name, color] : names) {
        out << " " << name << "=" << Hex(Platform::SystemColorScheme::Get(color));
    }
    out << std::endl;
}

int Show(const Options& options, std::ostream& out) {
    const std::unique_ptr<Platform::Form> form = MakeWindowForm(options);
    std::array<std::unique_ptr<DemoKey>, kButtonCount> buttons;
    for (int i = 0; i < kButtonCount; ++i) {
        buttons[static_cast<std::size_t>(i)] = std::make_unique<DemoKey>(i, out, options.events);
        form->Add(*buttons[static_cast<std::size_t>(i)], ButtonLocation(i));
    }
    Platform::Form& shown = *form;
    form->KeyPreview([&shown](Platform::Keys key) {
        // The mask drops the modifier bits, so Escape matches with Shift or Ctrl held too.
        if ((key & Platform::Keys::KeyCode) != Platform::Keys::Escape) return false;
        shown.Close();
        return true;
    });
    // Printed before the form is shown, so that the colours come ahead of the first paint lines.
    if (options.events) PrintColours(out);
    form->Show();
    // Handles the events that showing the form has queued before the origin is asked for and the
    // ready line is printed.
    form->DoEvents();
    if (options.events) {
        const Platform::Point origin = ClientOrigin(options, *form);
        std::ostringstream ready;
        // Each entry reads index=x,y,width,height in the form's own coordinates; adding the client
        // origin gives the place on the screen.
        ready << "ready client=" << origin.X << "," << origin.Y;
        for (int i = 0; i < kButtonCount; ++i) {
            const Platform::Point at = ButtonLocation(i);
            ready << " " << i << "=" << at.X << "," << at.Y << "," << kButtonSize << ","
                  << kButtonSize;
        }
        out << ready.str() << std::endl;
    }
    // Without a command file, Run keeps control until the form closes. With one, this loop pumps
    // the events, and commands run on the same thread between two pumps. The pause limits it to
    // about ten rounds a second, so input may wait up to 100 ms or so for the next round.
    if (options.commands.empty()) {
        form->Run();
    } else {
        while (!form->IsClosed()) {
            form->DoEvents();
            RunCommandFile(options.commands, out);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (options.events) out << "closed" << std::endl;
    // The buttons, made after the form, go before it.
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments(args);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        err << "orbkey-demo: " << Tools::Shown(*message) << "\n" << kUsage;
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << kUsage;
        return 0;
    }
    if (options.version) {
        out << Tools::VersionLine("orbkey-demo");
        return 0;
    }
    try {
        return Show(options, out);
    } catch (const std::exception& e) {
        // No display, a window that cannot be made, or a lost connection.
        err << "orbkey-demo: " << Tools::Shown(e.what()) << "\n";
        return 1;
    }
}

}  // namespace OrbKeyDemo
