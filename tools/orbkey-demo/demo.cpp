#include "demo.h"

#include <array>
#include <memory>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/x11_host.h"
#include "demo_layout.h"

namespace OrbKeyDemo {

const char* const kUsage =
    "usage: orbkey-demo [--display NAME]\n"
    "\n"
    "Shows one round button per icon (0 to 5) in a window; button 4 is disabled and\n"
    "button 2 draws its focus ring. Clicking button N prints \"clicked N\". Tab and\n"
    "Shift+Tab move the focus, Enter or Space click the focused button, Escape or\n"
    "closing the window ends the program.\n"
    "\n"
    "  --display NAME  the X display to show it on (default: $DISPLAY)\n"
    "  --help          this text\n";

std::variant<Options, std::string> ParseArguments(const std::vector<std::string_view>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--display") {
            if (i + 1 >= args.size()) return std::string("--display needs a display name");
            options.display = args[++i];
        } else if (arg.starts_with("--display=")) {
            options.display = arg.substr(10);
        } else {
            return "unknown argument: " + std::string(arg);
        }
        if (options.display.empty() && arg.starts_with("--display")) {
            return std::string("--display needs a display name");
        }
    }
    return options;
}

namespace {

int Show(const Options& options, std::ostream& out) {
    Quillon::Platform::X11Form form(kFormSize, kTitle, {options.display});
    std::array<std::unique_ptr<Quillon::OrbKey>, kButtonCount> buttons;
    for (int i = 0; i < kButtonCount; ++i) {
        auto button = std::make_unique<Quillon::OrbKey>();
        button->Size({kButtonSize, kButtonSize});
        button->IconNumber(i);
        button->DrawFocuse(i == kFocusRingButton);
        if (i == kDisabledButton) button->Enabled(false);
        button->Click.Add(
            [&out, i](Quillon::Platform::Control&, const Quillon::Platform::EventArgs&) {
                out << "clicked " << i << std::endl;
            });
        form.Add(*button, ButtonLocation(i));
        buttons[static_cast<std::size_t>(i)] = std::move(button);
    }
    form.KeyPreview([&form](Quillon::Platform::Keys key) {
        if ((key & Quillon::Platform::Keys::KeyCode) != Quillon::Platform::Keys::Escape)
            return false;
        form.Close();
        return true;
    });
    form.Show();
    form.Run();
    // The buttons, made after the form, go before it.
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments(args);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        err << "orbkey-demo: " << *message << "\n" << kUsage;
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        out << kUsage;
        return 0;
    }
    try {
        return Show(options, out);
    } catch (const Quillon::Platform::X11Error& e) {
        err << "orbkey-demo: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace OrbKeyDemo
