// orbkey-render: paints one round button off-screen and writes it as a PNG,
// prints its geometry, or draws a sheet of all its icons and looks.
#include <iostream>
#include <string_view>
#include <vector>

#include "command.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return OrbKeyRender::RunCommand(args, std::cout, std::cerr);
}
