// orbkey-demo: the round buttons in a real window on an X display.
#include <iostream>
#include <string_view>
#include <vector>

#include "demo.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return OrbKeyDemo::RunCommand(args, std::cout, std::cerr);
}
