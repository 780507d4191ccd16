#include "demo.h"

#include <gtest/gtest.h>

#include <sstream>

namespace OrbKeyDemo {
namespace {

TEST(DemoArguments, DisplayAndHelp) {
    const auto spaced = ParseArguments({"--display", ":7"});
    ASSERT_TRUE(std::holds_alternative<Options>(spaced));
    EXPECT_EQ(std::get<Options>(spaced).display, ":7");
    const auto joined = ParseArguments({"--display=host:3.0"});
    ASSERT_TRUE(std::holds_alternative<Options>(joined));
    EXPECT_EQ(std::get<Options>(joined).display, "host:3.0");
    const auto none = ParseArguments({});
    ASSERT_TRUE(std::holds_alternative<Options>(none));
    EXPECT_TRUE(std::get<Options>(none).display.empty());
    EXPECT_TRUE(std::get<Options>(ParseArguments({"--help"})).help);
}

TEST(DemoArguments, MistakesAreUsageErrors) {
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--display"}, {"--display="}, {"--size", "3"}, {"extra"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCommand(args, out, err), 2) << args[0];
        EXPECT_NE(err.str().find("usage: orbkey-demo"), std::string::npos);
        EXPECT_TRUE(out.str().empty());
    }
}

TEST(DemoCommand, AnUnreachableDisplayIsReported) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommand({"--display", ":999999"}, out, err), 1);
    EXPECT_EQ(err.str(), "orbkey-demo: cannot open X display :999999\n");
}

}  // namespace
}  // namespace OrbKeyDemo
