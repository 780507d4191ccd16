/*
 * Checks the values that IPInfo, EthInfo and NetCfg hold straight after construction and how
 * default names are derived from a computer name. The records are built directly and read back
 * through getters and public fields, so no node is read or written. The name tests go through
 * ModelAccess, because the splitting is internal to the library. The last test sets and clears the
 * process-wide variable INTIMECFG, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Linkplan/net_cfg.h"
#include "model_access.h"
#include "testing/temp_node.h"

namespace Linkplan {
namespace {

TEST(IPInfo, ConstructorsGiveTheDocumentedDefaults) {
    const IPInfo none;
    EXPECT_EQ(none.IP4(), "0.0.0.0");
    EXPECT_EQ(none.NetMask(), "0.0.0.0");
    EXPECT_EQ(none.Prefix(), 0);
    EXPECT_EQ(none.IP6(), "");

    const IPInfo v4("192.0.2.1", "255.255.255.0");
    EXPECT_EQ(v4.IP4(), "192.0.2.1");
    EXPECT_EQ(v4.NetMask(), "255.255.255.0");
    EXPECT_EQ(v4.IP6(), "");

    const IPInfo v6("2001:db8::1", std::uint8_t{64});
    EXPECT_EQ(v6.IP6(), "2001:db8::1");
    EXPECT_EQ(v6.Prefix(), 64);
    EXPECT_EQ(v6.IP4(), "");
    EXPECT_EQ(v6.NetMask(), "");
}

TEST(IPInfo, SettersStoreTextUnchecked) {
    IPInfo ip;
    ip.IP4("not an address");
    ip.NetMask("");
    ip.IP6("x");
    // 200 is more than the 128 bits of an IPv6 address and is still stored as given.
    ip.Prefix(200);
    EXPECT_EQ(ip.IP4(), "not an address");
    EXPECT_EQ(ip.NetMask(), "");
    EXPECT_EQ(ip.IP6(), "x");
    EXPECT_EQ(ip.Prefix(), 200);
}

TEST(EthInfo, NewInterfaceHasNoInstanceNoAddressesNoDhcpAndNoRoute) {
    const EthInfo eth("ie1g0");
    EXPECT_EQ(eth.strDriver, "ie1g0");
    EXPECT_FALSE(eth.byInstance.has_value());
    EXPECT_TRUE(eth.IPs.empty());
    EXPECT_FALSE(eth.blDHCP);
    EXPECT_EQ(eth.RouteV4(), "0.0.0.0");
}

// "_" counts only when the name has no "-", so "PC-A_B" gives "PC" and "A_B". Pieces after the
// second are dropped: "PC-LAB-2" gives "PC" and "LAB".
TEST(EthInfo, DefaultNamesSplitTheComputerName) {
    struct Case {
        const char* computer;
        const char* host;
        const char* domain;
    } cases[] = {
        {"PC-LAB-2", "PC", "LAB"}, {"-LAB", "", "LAB"},     {"PC-", "PC", ""},
        {"PC_LAB_2", "PC", "LAB"}, {"PC-A_B", "PC", "A_B"}, {"PLAIN", "PLAIN", "operator"},
        {"", "", "operator"},
    };
    for (const auto& c : cases) {
        const auto names =
            detail::ModelAccess::NamesFor(c.computer, [] { return std::string("operator"); });
        EXPECT_EQ(names.host, c.host) << c.computer;
        EXPECT_EQ(names.domain, c.domain) << c.computer;
    }
}

TEST(EthInfo, DefaultNamesComeFromThisComputer) {
    const EthInfo eth("x");
    const auto expected = detail::ModelAccess::DefaultNames();
    EXPECT_EQ(eth.strHost, expected.host);
    EXPECT_EQ(eth.strDomain, expected.domain);
}

TEST(NetCfg, DirectoryComesFromTheEnvironmentOrTheFallback) {
    using testing::SetVariable;
    SetVariable("INTIMECFG", std::nullopt);
    {
        NetCfg cfg;
        EXPECT_EQ(cfg.INtimeCfgPath(), "C:\\ProgramData\\TenAsys\\INtime\\");
        EXPECT_EQ(cfg.strEtc, "etc\\");
        EXPECT_EQ(cfg.strNet7CfgFile, "netload.cfg");
        EXPECT_FALSE(cfg.aryNetload.has_value());
        EXPECT_FALSE(cfg.liaEth.has_value());
        EXPECT_FALSE(cfg.liaEth6.has_value());
    }
    // The value is kept as it stands: no closing backslash is added, although the fallback ends
    // with one.
    SetVariable("INTIMECFG", "D:\\cfg");
    EXPECT_EQ(NetCfg().INtimeCfgPath(), "D:\\cfg");
    SetVariable("INTIMECFG", std::nullopt);

    NetCfg cfg;
    cfg.INtimeCfgPath("E:\\nodes\\");
    EXPECT_EQ(cfg.INtimeCfgPath(), "E:\\nodes\\");
}

}  // namespace
}  // namespace Linkplan
