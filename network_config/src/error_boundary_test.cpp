// Links the shared library itself rather than its objects: the library's
// exception type has to reach the host across the module boundary, caught by
// its own type and as std::runtime_error.
#include <gtest/gtest.h>

#include <Linkplan/net_cfg.h>

#include <stdexcept>
#include <string>

namespace {

struct RaisingCall {
    const char* name;
    void (*call)(Linkplan::NetCfg&);
    const char* inMessage;
};

void DhcpNumberTooBig(Linkplan::NetCfg& cfg) { cfg.fnCheck_Parameter({"driver:eth0;dhcp:300"}); }

void WriteBeforeAnyList(Linkplan::NetCfg& cfg) {
    bool remnant = true;
    cfg.fnWrite_Net7Cfg("NodeA", remnant);
}

const RaisingCall kCalls[] = {
    {"DhcpNumberTooBig", DhcpNumberTooBig, "dhcp"},
    {"WriteBeforeAnyList", WriteBeforeAnyList, "liaEth"},
};

// Shown by its name in the test output.
void PrintTo(const RaisingCall& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const testing::TestParamInfo<RaisingCall>& param) { return param.param.name; }

class ErrorAcrossLibrary : public testing::TestWithParam<RaisingCall> {};

TEST_P(ErrorAcrossLibrary, IsCaughtByItsType) {
    Linkplan::NetCfg cfg;
    try {
        GetParam().call(cfg);
        FAIL() << "no error raised";
    } catch (const Linkplan::Error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().inMessage), std::string::npos) << e.what();
    }
}

TEST_P(ErrorAcrossLibrary, IsCaughtAsRuntimeError) {
    Linkplan::NetCfg cfg;
    try {
        GetParam().call(cfg);
        FAIL() << "no error raised";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(dynamic_cast<const Linkplan::Error*>(&e), nullptr);
        EXPECT_NE(std::string(e.what()).find(GetParam().inMessage), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, ErrorAcrossLibrary, testing::ValuesIn(kCalls), CaseName);

}  // namespace
