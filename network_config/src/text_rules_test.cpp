#include "Linkplan/text_rules.h"

#include <gtest/gtest.h>

namespace Linkplan {
namespace {

TEST(Split, KeepsEmptyPieces) {
    EXPECT_EQ(Split("a  b ", ' '), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Split("", ' '), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("abc", ' '), (std::vector<std::string>{"abc"}));
}

}  // namespace
}  // namespace Linkplan
