// Read -> change -> write -> read cycles: what a host sees across them.
#include <gtest/gtest.h>

#include "testing/describe.h"
#include "testing/temp_node.h"

namespace Linkplan {
namespace {

using testing::Describe;
using testing::TempNode;

// Writes the node and reads it into a fresh NetCfg, so that nothing held in memory can stand in
// for what the files say. The interfaces read back then replace those of node.cfg: a second call
// writes what the first one read, and a test can look at the host and domain names, which the
// description leaves out.
std::string Cycle(TempNode& node) {
    if (!node.Write()) return "write failed";
    NetCfg again;
    again.INtimeCfgPath(node.cfg.INtimeCfgPath());
    again.DebugOutput([](std::string_view) {});
    if (!again.fnRead_Net7Cfg(node.node())) return "read failed";
    node.cfg.liaEth = again.liaEth;
    return Describe(again);
}

TEST(Cycle, OneInterfaceReadsBackWhole) {
    TempNode node;
    node.cfg.fnCheck_Parameter(
        {"driver:ie1g0;ipv4:192.0.2.10;netmask:255.255.255.0;dhcp:1;defaultroutev4:192.0.2.1"});
    // The parameter keywords cover no IPv6 address, so this one is added to the record by hand.
    node.cfg.liaEth->front()->IPs.push_back(
        std::make_shared<IPInfo>("2001:db8::1", std::uint8_t{48}));
    node.cfg.liaEth->front()->strHost = "rt1";
    node.cfg.liaEth->front()->strDomain = "lab";
    EXPECT_EQ(Cycle(node), "'ie1g0' dhcp gw=192.0.2.1 192.0.2.10/255.255.255.0 2001:db8::1%48");
    EXPECT_EQ(node.cfg.liaEth->front()->strHost, "rt1");
    EXPECT_EQ(node.cfg.liaEth->front()->strDomain, "lab");
}

// The second cycle starts from the records the first one read, so a gateway that drifts to another
// interface only on rewriting would show there.
TEST(Cycle, GatewaySurvivesWithSeveralInterfaces) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a;defaultroutev4:10.0.0.1", "driver:b", "driver:c"});
    EXPECT_EQ(Cycle(node), "'a' gw=10.0.0.1 | 'b' gw=0.0.0.0 | 'c' gw=0.0.0.0");
    EXPECT_EQ(Cycle(node), "'a' gw=10.0.0.1 | 'b' gw=0.0.0.0 | 'c' gw=0.0.0.0");
}

TEST(Cycle, EmptyGatewayWritesBackAsTheSameLine) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a;defaultroutev4:"});
    EXPECT_EQ(Cycle(node), "'a' gw=");
    const std::string first = node.Get("netload.cfg");
    EXPECT_EQ(Cycle(node), "'a' gw=");
    EXPECT_EQ(node.Get("netload.cfg"), first);
}

// Only the first interface is checked, since reading takes names from sysctl0.cfg for that one
// alone.
TEST(Cycle, HostNameOfTheFirstInterfaceSurvivesSeveralInterfaces) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a", "driver:b"});
    (*node.cfg.liaEth)[0]->strHost = "node-host";
    (*node.cfg.liaEth)[1]->strHost = "other";
    Cycle(node);
    EXPECT_EQ(node.cfg.liaEth->front()->strHost, "node-host");
}

TEST(Cycle, NonAsciiHostAndDomainNamesReadBack) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a"});
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
    // "e" would become part of \x9F.
    node.cfg.liaEth->front()->strHost =
        "Stra\xC3\x9F"
        "e";
    node.cfg.liaEth->front()->strDomain = "\xE6\x9D\xB1\xE4\xBA\xAC";
    Cycle(node);
    EXPECT_EQ(node.cfg.liaEth->front()->strHost,
              "Stra\xC3\x9F"
              "e");
    EXPECT_EQ(node.cfg.liaEth->front()->strDomain, "\xE6\x9D\xB1\xE4\xBA\xAC");
}

TEST(Cycle, RemovingTheLastInterfaceLeavesNoRemnant) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a"});
    ASSERT_TRUE(node.Write());
    ASSERT_TRUE(node.Read());
    node.cfg.fnCheck_Parameter({"remove:a"});
    // Starts as true so that the false expected below has to come from the write.
    bool remnant = true;
    EXPECT_TRUE(node.Write(remnant));
    EXPECT_FALSE(remnant);
    ASSERT_TRUE(node.Read());
    EXPECT_EQ(Describe(node.cfg), "");
}

TEST(Cycle, HandWrittenLinesAreGoneAfterAWrite) {
    TempNode node;
    node.Put("netload.cfg", "istack.rta -i a\r\n# my note\r\nping.rta 10.0.0.1\r\n");
    ASSERT_TRUE(node.Read());
    ASSERT_TRUE(node.Write());
    EXPECT_EQ(node.Get("netload.cfg").find("my note"), std::string::npos);
    EXPECT_EQ(node.Get("netload.cfg").find("ping.rta"), std::string::npos);
}

}  // namespace
}  // namespace Linkplan
