/*
 * Checks ParseArguments from both sides: argument lists that must yield Options with given values,
 * and a table of lists that must yield a message. The table looks for only a part of each message,
 * so the wording around it can change without breaking the tests. Nothing is painted or written
 * here; the file names are just text to the parser.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OrbKeyRender {
namespace {

std::variant<Options, std::string> Parse(const std::vector<std::string_view>& args) {
    return ParseArguments(args);
}

TEST(ParseArguments, EveryFlag) {
    // --hover is left out because it excludes --pressed. The -1 shows that a value may begin with
    // a dash.
    const auto parsed =
        Parse({"--size", "75x23", "--icon", "-1", "--icon-width", "2.5", "--focused", "--pressed",
               "--key-held", "--disabled", "--draw-focus", "--color", "InsideColor=FF00AA00",
               "--color", "EnterIconColor=80abcdef", "--out", "a.png"});
    // The message is built only when the assertion fails, which is when the variant does hold the
    // string.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<std::string>(parsed);
    const Options& o = std::get<Options>(parsed);
    EXPECT_EQ(o.width, 75);
    EXPECT_EQ(o.height, 23);
    // Comparing the optional with a plain number also fails when it is empty.
    EXPECT_EQ(o.icon, -1);
    // 2.5 has an exact binary form, so comparing floats for equality is sound.
    EXPECT_EQ(o.iconWidth, 2.5f);
    EXPECT_TRUE(o.focused && o.pressed && o.keyHeld && o.disabled && o.drawFocus);
    EXPECT_FALSE(o.hover);
    ASSERT_EQ(o.colors.size(), 2u);
    EXPECT_EQ(o.colors[0], (std::pair<std::string, std::uint32_t>{"InsideColor", 0xFF00AA00u}));
    // The argument was typed in lower case; both cases of hex digit are accepted.
    EXPECT_EQ(o.colors[1].second, 0x80ABCDEFu);
    EXPECT_EQ(o.mode, Mode::Out);
    EXPECT_EQ(o.path, "a.png");
}

TEST(ParseArguments, DefaultsAndOtherModes) {
    const auto geometry = Parse({"--geometry"});
    ASSERT_TRUE(std::holds_alternative<Options>(geometry));
    EXPECT_EQ(std::get<Options>(geometry).width, 50);
    EXPECT_FALSE(std::get<Options>(geometry).icon.has_value());
    const auto gallery = Parse({"--gallery", "g.png", "--hover"});
    ASSERT_TRUE(std::holds_alternative<Options>(gallery));
    EXPECT_EQ(std::get<Options>(gallery).mode, Mode::Gallery);
}

struct BadCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string message;  // a part of the message
};

// GoogleTest finds this by argument lookup and shows the name in place of the raw bytes of the
// struct.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadArguments : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, AreNamedInTheMessage) {
    const auto parsed = Parse(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    EXPECT_NE(std::get<std::string>(parsed).find(GetParam().message), std::string::npos)
        << std::get<std::string>(parsed);
}

// The cases about a bad value mostly carry --geometry, so that the value is the only fault. Were
// it accepted by mistake, parsing would succeed and the test would fail, instead of ending in the
// message about output modes.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    ::testing::Values(
        BadCase{"ColourNameInWrongCase",
                {"--color", "Insidecolor=FF000000", "--geometry"},
                "'Insidecolor'"},
        BadCase{"ColourOfAnotherControl",
                {"--color", "BackColor=FF000000", "--geometry"},
                "'BackColor'"},
        BadCase{"ColourOfSevenDigits",
                {"--color", "InsideColor=FF00AA0", "--geometry"},
                "'InsideColor=FF00AA0'"},
        BadCase{"ColourWithANonHexDigit",
                {"--color", "InsideColor=FF00AA0G", "--geometry"},
                "malformed colour"},
        BadCase{"ColourWithoutValue", {"--color", "InsideColor", "--geometry"}, "malformed colour"},
        BadCase{"ColourWithASign",
                {"--color", "InsideColor=+F00AA00", "--geometry"},
                "malformed colour"},
        BadCase{"SizeWithoutHeight", {"--size", "50", "--geometry"}, "malformed size '50'"},
        BadCase{"SizeOfZeroWidth", {"--size", "0x50", "--geometry"}, "malformed size"},
        BadCase{"SizeWithTrailingX", {"--size", "50x50x", "--geometry"}, "malformed size"},
        BadCase{"IconInWords", {"--icon", "two", "--geometry"}, "'two'"},
        BadCase{"IconWidthWithUnit", {"--icon-width", "8px", "--geometry"}, "'8px'"},
        BadCase{"IconWithoutValue", {"--icon"}, "--icon needs a value"},
        BadCase{"HoverAndPressed", {"--hover", "--pressed", "--geometry"}, "exclude"},
        BadCase{"NoMode", {}, "exactly one"},
        BadCase{"TwoModes", {"--geometry", "--out", "a.png"}, "exactly one"},
        BadCase{"UnknownOption", {"--geometry", "--bogus"}, "'--bogus'"}));

}  // namespace
}  // namespace OrbKeyRender
