// orbkey-demo: the round buttons in a real window of the platform's host.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "demo.h"
#include "entry.h"

const char* const Tools::kProgram = "orbkey-demo";

int Tools::Main(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return OrbKeyDemo::RunCommand(views, std::cout, std::cerr);
}
