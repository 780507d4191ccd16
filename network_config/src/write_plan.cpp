#include "write_plan.h"

#include "dhcp_file.h"
#include "host_files.h"
#include "messages.h"

namespace Linkplan::detail {

namespace {

bool BreaksLine(std::string_view value) {
    // A plain scan: CR, LF and NUL are all at most CR, so one comparison
    // clears almost every character.
    for (const char c : value) {
        if (static_cast<unsigned char>(c) <= '\r' && (c == '\r' || c == '\n' || c == '\0'))
            return true;
    }
    return false;
}

// The script is executed by the node and sysctl0.cfg sets kernel variables: a
// line break or NUL in a value would add commands or settings of its own.
// The messages are composed only for a value that fails.
void CheckValues(const EthList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EthInfo& eth = *list[i];
        auto check = [&](std::string_view value, const char* field) {
            if (BreaksLine(value)) {
                Fail(AtInterface(i, &eth), std::string("the ") + field + " " + Quote(value) +
                                               " holds a line break or NUL");
            }
        };
        check(eth.strDriver, "driver name (strDriver)");
        check(eth.RouteV4(), "default gateway (RouteV4)");
        check(eth.strHost, "host name (strHost)");
        check(eth.strDomain, "domain name (strDomain)");
        for (std::size_t k = 0; k < eth.IPs.size(); ++k) {
            const IPInfo& ip = *eth.IPs[k];
            auto checkAddress = [&](std::string_view value, const char* field) {
                if (BreaksLine(value)) {
                    Fail(AtAddress(i, eth, k), std::string("the ") + field + " " + Quote(value) +
                                                   " holds a line break or NUL");
                }
            };
            checkAddress(ip.IP4(), "IPv4 address (IP4)");
            checkAddress(ip.NetMask(), "net mask (NetMask)");
            checkAddress(ip.IP6(), "IPv6 address (IP6)");
        }
    }
}

// A driver name that would place its DHCP client file outside the etc
// directory.
bool LeavesDirectory(std::string_view driver) {
    return driver.find_first_of("/\\:") != std::string_view::npos;
}

}  // namespace

void CheckRecords(const EthList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EthInfo* eth = list[i].get();
        if (eth == nullptr) Fail(AtInterface(i, nullptr), kNullRecord);
        for (std::size_t k = 0; k < eth->IPs.size(); ++k) {
            if (eth->IPs[k] == nullptr) Fail(AtAddress(i, *eth, k), kNullRecord);
        }
    }
}

std::vector<WriteStep> PlanWrite(const NetCfg& cfg, const NodePaths& paths) {
    if (!cfg.liaEth) {
        Fail("liaEth",
             "there is no interface list; read the node or apply parameters before writing");
    }
    const EthList& list = *cfg.liaEth;
    CheckRecords(list);
    CheckValues(list);

    std::vector<WriteStep> steps;
    std::size_t dhcp = 0;
    for (const auto& eth : list) dhcp += eth->blDHCP ? 1 : 0;
    steps.reserve(dhcp + 3);
    for (const auto& eth : list) {
        // The script names every client file, also one that cannot be
        // written.
        if (!eth->blDHCP) continue;
        std::string path = paths.File(eth->strDriver + ".dhc");
        if (LeavesDirectory(eth->strDriver)) {
            steps.push_back(
                {std::move(path),
                 {},
                 "the driver name " + Quote(eth->strDriver) + " holds \"/\", \"\\\" or \":\""});
            continue;
        }
        steps.push_back({std::move(path), DhcpFileBytes(), {}});
    }
    // The reader fills the first interface from sysctl0.cfg, so the file is
    // written from the first interface: the names read are the names written.
    if (!list.empty())
        steps.push_back({paths.File("sysctl0.cfg"), Sysctl0Bytes(*list.front()), {}});
    steps.push_back({paths.File("sysctl.cfg"), SysctlBytes(), {}});
    steps.push_back({paths.File(cfg.strNet7CfgFile), ScriptBytes(list), {}});
    return steps;
}

}  // namespace Linkplan::detail
