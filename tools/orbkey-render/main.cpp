// orbkey-render: paints one round button off-screen and writes it as a PNG,
// prints its geometry, or draws a sheet of all its icons and looks.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "entry.h"

const char* const Tools::kProgram = "orbkey-render";

int Tools::Main(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return OrbKeyRender::RunCommand(views, std::cout, std::cerr);
}
