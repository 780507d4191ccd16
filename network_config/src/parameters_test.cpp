#include <gtest/gtest.h>

#include "Linkplan/preview.h"
#include "testing/describe.h"

namespace Linkplan {
namespace {

using testing::Describe;
using Params = std::vector<std::string>;

// Makes a record with nothing but its driver name set; Describe shows its untouched gateway as
// 0.0.0.0.
std::shared_ptr<EthInfo> Eth(const char* driver) { return std::make_shared<EthInfo>(driver); }

TEST(Parameters, TheDocumentedExample) {
    NetCfg cfg;
    // Order within the string matters: "driver" selects or creates the interface that the later
    // pieces change, and "netmask" goes into the address made by the "ipv4" before it.
    cfg.fnCheck_Parameter(
        {"driver:eth0;ipv4:192.0.2.10;netmask:255.255.255.0;dhcp:0;defaultroutev4:192.0.2.1"});
    EXPECT_EQ(Describe(cfg), "'eth0' gw=192.0.2.1 192.0.2.10/255.255.255.0");
    cfg.fnCheck_Parameter({"remove:eth0"});
    // An empty text means the list is still there without interfaces; an absent list would read
    // "(absent)".
    EXPECT_EQ(Describe(cfg), "");
}

TEST(Parameters, EmptyArrayCreatesTheListOnlyWhenAbsent) {
    NetCfg cfg;
    cfg.fnCheck_Parameter(Params{});
    // Fatal on failure, because the next line dereferences the optional.
    ASSERT_TRUE(cfg.liaEth.has_value());
    cfg.liaEth->push_back(Eth("kept"));
    // The second call finds a list already there and must leave its record alone.
    cfg.fnCheck_Parameter(Params{});
    EXPECT_EQ(Describe(cfg), "'kept' gw=0.0.0.0");
}

// One successful call: the strings passed in and the whole list expected afterwards, so a change
// to the wrong interface shows up too.
struct ParamCase {
    const char* name;
    Params params;
    const char* model;  // starting from interfaces a, b, a (in this order)
};

// Shown by its name in the test output.
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

class ParameterCases : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParameterCases, ChangeTheModel) {
    NetCfg cfg;
    cfg.liaEth.emplace();
    // The name "a" appears twice so that the cases can tell first from last: "driver:a" selects
    // the last one, "remove:a" takes the first.
    for (const char* d : {"a", "b", "a"}) cfg.liaEth->push_back(Eth(d));
    cfg.fnCheck_Parameter(GetParam().params);
    EXPECT_EQ(Describe(cfg), GetParam().model);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ParameterCases,
    ::testing::Values(
        ParamCase{"ExistingNameSelectsTheLastOfIt",
                  {"driver:a;dhcp:1"},
                  "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 | 'a' dhcp gw=0.0.0.0"},
        ParamCase{
            "NewNameIsAppended",
            {"driver:c;ipv4:10.0.0.1"},
            "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 | 'a' gw=0.0.0.0 | 'c' gw=0.0.0.0 10.0.0.1/0.0.0.0"},
        ParamCase{
            "Ipv4AlwaysAppends",
            {"driver:b;ipv4:1.1.1.1", "driver:b;ipv4:1.1.1.1"},
            "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 1.1.1.1/0.0.0.0 1.1.1.1/0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"NetmaskFollowsTheLastAddressAcrossInterfaces",
                  {"driver:b;ipv4:1.1.1.1", "driver:a;netmask:255.0.0.0"},
                  "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 1.1.1.1/255.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"NetmaskWithoutAddressDoesNothing",
                  {"driver:b;netmask:255.0.0.0;netmask"},
                  "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"DhcpValues",
                  {"driver:b;dhcp:255", "driver:c;dhcp: +1 ", "driver:c;dhcp:0"},
                  "'a' gw=0.0.0.0 | 'b' dhcp gw=0.0.0.0 | 'a' gw=0.0.0.0 | 'c' gw=0.0.0.0"},
        ParamCase{"EmptyGatewayIsAGateway",
                  {"driver:b;defaultroutev4:"},
                  "'a' gw=0.0.0.0 | 'b' gw= | 'a' gw=0.0.0.0"},
        ParamCase{"SecondColonIsDropped",
                  {"driver:b;ipv4:fe80::1"},
                  "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 fe80/0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"UnknownKeywordsAndKeywordCaseDoNothing",
                  {"DRIVER:x", "driver:b;IPV4:1.1.1.1;mtu:9000;dhcp:1"},
                  "'a' gw=0.0.0.0 | 'b' dhcp gw=0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"OtherBeginningsAreIgnored",
                  {"ipv4:1.1.1.1", " driver:x", "", "removed"},
                  "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"RemoveTakesTheFirstOfTheNameOnly",
                  {"remove:a;remove:b"},
                  "'b' gw=0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"RemoveInCapitalsDoesNothing",
                  {"REMOVE:a"},
                  "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"RemoveOfAnUnknownNameChangesNothing",
                  {"remove:zz"},
                  "'a' gw=0.0.0.0 | 'b' gw=0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"RemovedInterfaceStaysCurrent",
                  {"remove:b", "drivers;dhcp:1"},
                  "'a' gw=0.0.0.0 | 'a' gw=0.0.0.0"},
        ParamCase{"RemovedNameIsSelectedAgainFromWhatIsLeft",
                  {"remove:a", "driver:a;dhcp:1", "remove:a", "driver:a;ipv4:1.1.1.1"},
                  "'b' gw=0.0.0.0 | 'a' gw=0.0.0.0 1.1.1.1/0.0.0.0"},
        ParamCase{"CurrentCarriesOverToTheNextString",
                  {"driver:b", "driverless;dhcp:1"},
                  "'a' gw=0.0.0.0 | 'b' dhcp gw=0.0.0.0 | 'a' gw=0.0.0.0"}),
    [](const auto& p) { return std::string(p.param.name); });

// One failing call, starting from a NetCfg without a list; the message is compared in full,
// including the 1-based number of the parameter and the quoted piece.
struct ParamErrorCase {
    const char* name;
    Params params;
    const char* message;
    const char* model;  // what the strings before the error left
};

// Shown by its name in the test output.
void PrintTo(const ParamErrorCase& c, std::ostream* os) { *os << c.name; }

class ParameterErrors : public ::testing::TestWithParam<ParamErrorCase> {};

TEST_P(ParameterErrors, StopWithAMessageAndKeepEarlierChanges) {
    NetCfg cfg;
    try {
        cfg.fnCheck_Parameter(GetParam().params);
        // Records the failure and returns from the test, so the model is not compared when no
        // error came.
        FAIL() << "no error";
    } catch (const Error& e) {
        // Wrapped in std::string because EXPECT_EQ on two char pointers would compare addresses,
        // not text.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    EXPECT_EQ(Describe(cfg), GetParam().model);
}

// In Ipv4AfterARemovalThatMatchedNothing the failed removal clears the selection made by
// "driver:a", and the message names that removal as the cause. ControlCharactersAreShownEscaped
// expects the line feed as a backslash and n in the message but unchanged in the driver name of
// the model.
INSTANTIATE_TEST_SUITE_P(
    Strings, ParameterErrors,
    ::testing::Values(
        ParamErrorCase{"DriverWithoutValue",
                       {"driver:a;dhcp:1", "driver"},
                       "parameter 2 \"driver\", piece \"driver\": has no value (no \":\")",
                       "'a' dhcp gw=0.0.0.0"},
        ParamErrorCase{"Ipv4WithoutInterface",
                       {"driverx;ipv4:1.1.1.1"},
                       "parameter 1 \"driverx;ipv4:1.1.1.1\", piece \"ipv4:1.1.1.1\": no interface "
                       "is selected (no "
                       "\"driver\" piece before it)",
                       ""},
        ParamErrorCase{"Ipv4AfterARemovalThatMatchedNothing",
                       {"driver:a", "remove:zz", "driverx;ipv4:1.1.1.1"},
                       "parameter 3 \"driverx;ipv4:1.1.1.1\", piece \"ipv4:1.1.1.1\": no "
                       "interface is selected (the removal \"remove:zz\" of parameter 2 before "
                       "it matched no interface)",
                       "'a' gw=0.0.0.0"},
        ParamErrorCase{"DhcpTooLarge",
                       {"driver:a;ipv4:1.1.1.1;dhcp:256;defaultroutev4:9.9.9.9"},
                       "parameter 1 \"driver:a;ipv4:1.1.1.1;dhcp:256;defaultroutev4:9.9.9.9\", "
                       "piece \"dhcp:256\": the "
                       "value \"256\" is not a number from 0 to 255",
                       "'a' gw=0.0.0.0 1.1.1.1/0.0.0.0"},
        ParamErrorCase{"DhcpNegative",
                       {"driver:a;dhcp:-1"},
                       "parameter 1 \"driver:a;dhcp:-1\", piece \"dhcp:-1\": the value \"-1\" is "
                       "not a number from 0 "
                       "to 255",
                       "'a' gw=0.0.0.0"},
        ParamErrorCase{"DhcpEmpty",
                       {"driver:a;dhcp:"},
                       "parameter 1 \"driver:a;dhcp:\", piece \"dhcp:\": the value \"\" is not a "
                       "number from 0 to 255",
                       "'a' gw=0.0.0.0"},
        ParamErrorCase{"NetmaskWithoutValueAfterAnAddress",
                       {"driver:a;ipv4:1.1.1.1;netmask"},
                       "parameter 1 \"driver:a;ipv4:1.1.1.1;netmask\", piece \"netmask\": has no "
                       "value (no \":\")",
                       "'a' gw=0.0.0.0 1.1.1.1/0.0.0.0"},
        ParamErrorCase{"RemoveWithoutValueOnANonEmptyList",
                       {"driver:a", "remove"},
                       "parameter 2 \"remove\", piece \"remove\": has no value (no \":\")",
                       "'a' gw=0.0.0.0"},
        ParamErrorCase{"ControlCharactersAreShownEscaped",
                       {"driver:a\n;dhcp:x"},
                       "parameter 1 \"driver:a\\n;dhcp:x\", piece \"dhcp:x\": the value \"x\" is "
                       "not a number from 0 "
                       "to 255",
                       "'a\n' gw=0.0.0.0"}),
    [](const auto& p) { return std::string(p.param.name); });

// Many interfaces made, removed and selected by name in one call: each
// piece finds the interface the rules name, also as the index of names grows
// and loses names.
TEST(Parameters, ManyInterfacesAreSelectedAndRemovedByName) {
    // Expected course: 150 interfaces, 75 left after the removals, 150 again after the last loop.
    NetCfg cfg;
    Params params;
    // Each name comes twice, 150 strings apart; the second time it selects the existing interface
    // instead of adding one.
    for (int i = 0; i < 300; ++i) params.push_back("driver:n" + std::to_string(i % 150));
    // Takes out the even names, leaving n1, n3 up to n149 in their order.
    for (int i = 0; i < 150; i += 2) params.push_back("remove:n" + std::to_string(i));
    // Counting down, odd names are found where they are, while even ones are created anew and
    // appended as n148, n146 down to n0.
    for (int i = 149; i >= 0; --i)
        params.push_back("driver:n" + std::to_string(i) + ";ipv4:10.0.0." + std::to_string(i));
    cfg.fnCheck_Parameter(params);
    const auto& list = *cfg.liaEth;
    // The loop below runs to the list's own size, so a short list would otherwise pass unnoticed.
    ASSERT_EQ(list.size(), 150u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The first 75 places hold the odd survivors, the rest the re-created even names: place 0
        // is n1, 74 is n149, 75 is n148 and 149 is n0.
        const int n = i < 75 ? static_cast<int>(2 * i + 1) : static_cast<int>(148 - 2 * (i - 75));
        EXPECT_EQ(Describe(*list[i]), "'n" + std::to_string(n) + "' gw=0.0.0.0 10.0.0." +
                                          std::to_string(n) + "/0.0.0.0");
    }
}

// Pieces that take effect must not be listed: "netmask:x" is absent from the result because an
// "ipv4" piece precedes it, whereas the earlier netmask in the same string is reported. The empty
// piece between two semicolons counts as an unknown keyword.
TEST(Parameters, IgnoredPiecesAreNamedWithWhy) {
    std::vector<std::string> described;
    for (const auto& p : IgnoredPieces({"drvier:eth0", "driver:a;mtu:9000;;DHCP:1;dhcp:1",
                                        "driver:b;netmask:255.0.0.0;ipv4:1.1.1.1;netmask:x",
                                        "remove:a;remove:b", "REMOVE:c", "driverless"}))
        described.push_back(std::to_string(p.parameter) + " " + p.piece + ": " + p.reason);
    const char* kKnown = " is none of driver, ipv4, netmask, dhcp, defaultroutev4";
    EXPECT_EQ(described,
              (std::vector<std::string>{
                  "1 drvier:eth0: the parameter begins with neither \"driver\" nor \"remove\"",
                  std::string("2 mtu:9000: the keyword \"mtu\"") + kKnown,
                  std::string("2 : the keyword \"\"") + kKnown,
                  std::string("2 DHCP:1: the keyword \"DHCP\"") + kKnown,
                  "3 netmask:255.0.0.0: no \"ipv4\" piece before it made an address",
                  "4 remove:b: a removal parameter uses its first piece alone",
                  "5 REMOVE:c: the keyword \"REMOVE\" is not \"remove\"",
                  std::string("6 driverless: the keyword \"driverless\"") + kKnown}));
}

// Pieces that do nothing against the model: a node of eth0 and eth1.
TEST(Parameters, IgnoredPiecesAgainstTheModel) {
    struct Row {
        std::vector<std::string> params;
        std::vector<std::string> ignored;  // "N piece: reason"
    };
    const std::string gone = ": nothing of it is written";
    const std::vector<Row> rows = {
        {{"driver:eth0;dhcp:1", "remove:eth1"}, {}},
        {{"remove:eht0"},
         {"1 remove:eht0: no interface is named \"eht0\" at this point of the parameters"}},
        {{"remove:eth0", "remove:eth0"},
         {"2 remove:eth0: no interface is named \"eth0\" at this point of the parameters"}},
        {{"driver:eth2", "remove:eth2:x"}, {}},
        {{"driver:eth0;ipv4:10.0.0.1", "remove:eth0", "driver:eth1;netmask:255.0.0.0"},
         {"1 ipv4:10.0.0.1: it changes interface \"eth0\", which parameter 2 removes" + gone,
          "3 netmask:255.0.0.0: the address it gives the mask belongs to interface \"eth0\", "
          "which parameter 2 removes" +
              gone}},
        {{"remove:eth1", "driver:x;dhcp:1;defaultroutev4:1.1.1.1"}, {}},
        {{"remove:eth1", "drivers;dhcp:1;defaultroutev4:1.1.1.1;driver:eth0;dhcp:0"},
         {std::string("2 drivers: the keyword \"drivers\"") +
              " is none of driver, ipv4, netmask, dhcp, defaultroutev4",
          "2 dhcp:1: it changes interface \"eth1\", which parameter 1 removes" + gone,
          "2 defaultroutev4:1.1.1.1: it changes interface \"eth1\", which parameter 1 removes" +
              gone}},
        // A removed interface made anew is another record: its pieces count.
        {{"remove:eth0", "driver:eth0;ipv4:10.0.0.2;netmask:255.0.0.0"}, {}},
    };
    for (const Row& row : rows) {
        NetCfg cfg;
        cfg.fnCheck_Parameter({"driver:eth0;ipv4:192.0.2.1", "driver:eth1"});
        const std::string before = Describe(cfg);
        std::vector<std::string> described;
        for (const auto& p : IgnoredPieces(cfg, row.params))
            described.push_back(std::to_string(p.parameter) + " " + p.piece + ": " + p.reason);
        EXPECT_EQ(described, row.ignored) << row.params.front();
        EXPECT_EQ(Describe(cfg), before) << row.params.front() << ": the model changed";
    }
    NetCfg empty;
    EXPECT_EQ(IgnoredPieces(empty, {"remove"}).at(0).reason, "there is no interface to remove");
    NetCfg cfg;
    cfg.fnCheck_Parameter({"driver:eth0"});
    EXPECT_THROW(IgnoredPieces(cfg, {"driver:eth0;dhcp:on"}), Error);
}

// The same string is an error once the list holds an interface, see
// RemoveWithoutValueOnANonEmptyList.
TEST(Parameters, RemoveWithoutValueOnAnEmptyListIsNoError) {
    NetCfg cfg;
    cfg.fnCheck_Parameter({"remove"});
    EXPECT_EQ(Describe(cfg), "");
}

// Unlike an empty array, std::nullopt raises Error, but the list has been created by then and
// remains.
TEST(Parameters, AbsentArrayIsAnErrorAfterTheListIsCreated) {
    NetCfg cfg;
    EXPECT_THROW(cfg.fnCheck_Parameter(std::nullopt), Error);
    EXPECT_TRUE(cfg.liaEth.has_value());
}

TEST(Parameters, RecordsAreSharedWithTheHost) {
    NetCfg cfg;
    cfg.fnCheck_Parameter({"driver:a"});
    // A copy of the shared_ptr, not a reference to the list's element, so the record outlives its
    // removal from the list.
    const auto held = cfg.liaEth->front();
    // Selecting a again changes the record already held instead of replacing it, and the removal
    // only takes it out of the list; the held pointer therefore sees the new address.
    cfg.fnCheck_Parameter({"driver:a;ipv4:1.1.1.1", "remove:a"});
    EXPECT_TRUE(cfg.liaEth->empty());
    EXPECT_EQ(Describe(*held), "'a' gw=0.0.0.0 1.1.1.1/0.0.0.0");
}

TEST(Parameters, NullRecordInTheListIsAnErrorNotACrash) {
    NetCfg cfg;
    cfg.liaEth.emplace();
    cfg.liaEth->push_back(nullptr);
    // The name lookup has to get past the null record. The list is not passed to Describe
    // afterwards, since that dereferences each record.
    EXPECT_THROW(cfg.fnCheck_Parameter({"driver:a"}), Error);
}

}  // namespace
}  // namespace Linkplan
