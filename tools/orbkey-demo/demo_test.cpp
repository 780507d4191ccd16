#include "demo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "window_system.h"

namespace OrbKeyDemo {
namespace {

TEST(DemoArguments, EventsCommandsAndHelp) {
    const auto parsed = ParseArguments({"--events", "--commands", "cmd.txt"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_TRUE(std::get<Options>(parsed).events);
    EXPECT_EQ(std::get<Options>(parsed).commands, "cmd.txt");
    const auto none = ParseArguments({});
    ASSERT_TRUE(std::holds_alternative<Options>(none));
    EXPECT_FALSE(std::get<Options>(none).events);
    EXPECT_TRUE(std::get<Options>(none).display.empty());
    EXPECT_TRUE(std::get<Options>(ParseArguments({"--help"})).help);
}

TEST(DemoArguments, DisplayWhereTheHostHasDisplays) {
    const auto spaced = ParseArguments({"--display", ":7"});
    // Both spellings, with a space and with "=", have to give the same kind of result on either
    // host.
    const auto joined = ParseArguments({"--display=host:3.0"});
    if (!kHostHasDisplays) {
        ASSERT_TRUE(std::holds_alternative<std::string>(spaced));
        EXPECT_EQ(std::get<std::string>(spaced), "--display is for the X11 host only");
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Options>(spaced));
    EXPECT_EQ(std::get<Options>(spaced).display, ":7");
    ASSERT_TRUE(std::holds_alternative<Options>(joined));
    EXPECT_EQ(std::get<Options>(joined).display, "host:3.0");
}

TEST(DemoArguments, MistakesAreUsageErrors) {
    for (const auto& args : std::vector<std::vector<std::string_view>>{
             {"--display"}, {"--display="}, {"--commands"}, {"--size", "3"}, {"extra"}}) {
        std::ostringstream out;
        std::ostringstream err;
        // A mistake gives status 2 with the usage on the error stream, and standard output stays
        // empty.
        EXPECT_EQ(RunCommand(args, out, err), 2) << args[0];
        EXPECT_NE(err.str().find("usage: orbkey-demo"), std::string::npos);
        EXPECT_TRUE(out.str().empty());
    }
}

TEST(DemoArguments, ControlCharactersAreShownEscaped) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommand({"--ev\x1b[2Jents"}, out, err), 2);
    EXPECT_NE(err.str().find("unknown argument: --ev\\x1B[2Jents\n"), std::string::npos)
        << err.str();
    EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
}

TEST(DemoArguments, Version) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommand({"--version"}, out, err), 0);
    EXPECT_EQ(out.str(), "orbkey-demo " HOSTKIT_VERSION "\n");
}

TEST(DemoCommand, AnUnreachableDisplayIsReported) {
    if (!kHostHasDisplays) GTEST_SKIP() << "the host has no displays";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommand({"--display", ":999999"}, out, err), 1);
    EXPECT_EQ(err.str(), "orbkey-demo: cannot open X display :999999: no X server answers there\n");
}

}  // namespace
}  // namespace OrbKeyDemo
