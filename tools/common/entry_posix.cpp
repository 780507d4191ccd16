// The entry of a command on POSIX systems: the arguments and the terminal
// are taken to be UTF-8 already.

#include <string>
#include <vector>

#include "entry.h"
#include "output.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Tools::FinishOutput(Tools::kProgram, Tools::Main(args));
}
