#pragma once

// The entry of a command. Each platform's file (entry_posix.cpp,
// entry_win32.cpp) holds the program's main: it takes the arguments as the
// platform gives them, hands them to Main as UTF-8 once, sets up standard
// output and error so that UTF-8 text reaches them as the platform's
// programs print, and checks at the end that the output was written.

#include <string>
#include <vector>

namespace Tools {

// The command's name in its messages ("netcfg"); defined by each command.
extern const char* const kProgram;

// The command's work on its arguments after the program's name, as UTF-8;
// returns the exit status. Defined by each command. What it prints goes
// through std::cout and std::cerr.
int Main(const std::vector<std::string>& args);

}  // namespace Tools
