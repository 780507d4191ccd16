#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace OrbKeyDemo {

struct Options {
    std::string display;   // X11: the display; empty: the DISPLAY environment variable
    bool events = false;   // print every event the buttons' subscribers see
    std::string commands;  // a file of commands to look for while running
    bool help = false;
    bool version = false;
};

// The options, or the message that says what is wrong with the arguments.
std::variant<Options, std::string> ParseArguments(const std::vector<std::string_view>& args);

extern const char* const kUsage;

// Shows the form and runs it until Escape or the window closes; prints
// "clicked N" on out for each click of button N. Returns the exit status:
// 0 closed, 1 a failure of the window system (said on err), 2 bad arguments.
int RunCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace OrbKeyDemo
