/*
 * Checks how fnRead_sysctl0 takes host and domain names from a sysctl0.cfg placed in a temporary
 * node. The table cases start from a record with known names, so a line that stores nothing can be
 * told from one that stores an empty name. Two further tests cover a missing file and a null
 * record.
 */
#include <gtest/gtest.h>

#include "testing/temp_node.h"

namespace Linkplan {
namespace {

using testing::TempNode;

struct HostCase {
    const char* name;
    const char* file;
    const char* host;  // as read, starting from "H0" / "D0"
    const char* domain;
};

// Shown by its name in the test output.
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class ReadHostFile : public ::testing::TestWithParam<HostCase> {};

// The result is true even for a file that changes nothing; false is kept for a file that cannot be
// read, as the missing file test shows.
TEST_P(ReadHostFile, TakesTheNamesBetweenTheFirstAndSecondEquals) {
    TempNode node;
    node.Put("sysctl0.cfg", GetParam().file);
    auto eth = std::make_shared<EthInfo>("e");
    eth->strHost = "H0";
    eth->strDomain = "D0";
    EXPECT_TRUE(node.cfg.fnRead_sysctl0(node.node(), eth));
    EXPECT_EQ(eth->strHost, GetParam().host);
    EXPECT_EQ(eth->strDomain, GetParam().domain);
}

// The cases also fix how bytes become lines and text: CR LF, a lone CR and LF each end a line, and
// the byte FC, which is malformed as UTF-8, is read as ANSI and comes back as the two UTF-8 bytes
// C3 BC.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadHostFile,
    ::testing::Values(
        HostCase{"AsWritten", "kern.hostname=rt1\nkern.domainname=lab\n\r\n", "rt1", "lab"},
        HostCase{"EmptyName", "kern.hostname=\n", "", "D0"},
        HostCase{"NoEqualsChangesNothing", "kern.hostname\nkern.domainname\n", "H0", "D0"},
        HostCase{"CutAtTheSecondEquals", "kern.hostname=a=b\n", "a", "D0"},
        HostCase{"BlanksAroundEqualsStay", "kern.hostname = x \n", " x ", "D0"},
        HostCase{"KeyInAnyCaseWithMoreLetters", "KERN.HOSTNAMEX=x\nKern.DomainName=y", "x", "y"},
        HostCase{"CommentsAndIndentedLinesAreSkipped", "#kern.hostname=x\n kern.hostname=y\n", "H0",
                 "D0"},
        HostCase{"LaterLineWins", "kern.hostname=a\r\nkern.hostname=b\rkern.domainname=c", "b",
                 "c"},
        HostCase{"Utf8NamesReadBack", "kern.hostname=M\xC3\xBCller\n", "M\xC3\xBCller", "D0"},
        HostCase{"AnsiNamesStillRead", "kern.hostname=M\xFCller\n", "M\xC3\xBCller", "D0"},
        HostCase{"ByteOrderMarkDecides", "\xEF\xBB\xBFkern.domainname=\xC3\xA9", "H0", "\xC3\xA9"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReadHostFile, MissingFileGivesFalseAndLeavesTheRecord) {
    TempNode node;
    auto eth = std::make_shared<EthInfo>("e");
    eth->strHost = "H0";
    EXPECT_FALSE(node.cfg.fnRead_sysctl0(node.node(), eth));
    EXPECT_EQ(eth->strHost, "H0");
    // Failure is reported by exactly one debug message, which must name the file; no exception is
    // expected.
    ASSERT_EQ(node.debug.size(), 1u);
    EXPECT_NE(node.debug[0].find("sysctl0.cfg"), std::string::npos);
}

TEST(ReadHostFile, NullRecordIsAnErrorOnlyWhenANameWouldBeStored) {
    TempNode node;
    // The second line has a matching key but no equals sign, so it splits into one piece and is
    // skipped before the null check.
    node.Put("sysctl0.cfg", "# nothing\nkern.hostname\n");
    EXPECT_TRUE(node.cfg.fnRead_sysctl0(node.node(), nullptr));
    node.Put("sysctl0.cfg", "# nothing\nkern.domainname=x\n");
    try {
        node.cfg.fnRead_sysctl0(node.node(), nullptr);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The comment line counts too, so the name on the second line is reported as 2.
        EXPECT_NE(std::string(e.what()).find("sysctl0.cfg:2: "), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Linkplan
