/*
 * Builds nodes and parameter strings from loop indices alone, so the same arguments give the same
 * text on each run. MakeInterfaces fills the interface records directly, while the two parameter
 * functions only produce text to be applied to a node. Dec and Hex write the index parts into
 * names and addresses.
 */
#include "node_model.h"

namespace linkplan_bench {

namespace {

std::string Dec(int v) { return std::to_string(v); }

// Puts each digit in front of the ones before, lowest first: 44 gives c, then 2c. The do loop
// makes zero come out as 0; v must not be negative.
std::string Hex(int v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    do {
        s.insert(s.begin(), kDigits[v % 16]);
        v /= 16;
    } while (v > 0);
    return s;
}

}  // namespace

EthList MakeInterfaces(int count, int addresses) {
    EthList list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto eth = std::make_shared<Linkplan::EthInfo>("eth" + Dec(i));
        const int hi = i / 256;
        const int lo = i % 256;
        eth->IPs.reserve(static_cast<std::size_t>(addresses));
        for (int k = 0; k < addresses; ++k) {
            // The first four as they always were; then more of both kinds.
            switch (k) {
                case 0:
                    eth->IPs.push_back(std::make_shared<Linkplan::IPInfo>(
                        "10." + Dec(hi) + "." + Dec(lo) + ".1", std::string("255.255.255.0")));
                    break;
                case 1:
                    eth->IPs.push_back(std::make_shared<Linkplan::IPInfo>(
                        "2001:db8:" + Hex(hi) + ":" + Hex(lo) + "::1", std::uint8_t{64}));
                    break;
                case 2:
                    eth->IPs.push_back(std::make_shared<Linkplan::IPInfo>(
                        "172.16." + Dec(lo) + "." + Dec(hi + 10), std::string("255.255.0.0")));
                    break;
                case 3:
                    eth->IPs.push_back(std::make_shared<Linkplan::IPInfo>(
                        "fd00:" + Hex(hi) + ":" + Hex(lo) + ":1::20", std::uint8_t{48}));
                    break;
                default:
                    // From k = 4 on, even k gives IPv4 and odd k IPv6: 10 ends in .10, 11 in ::b.
                    if (k % 2 == 0) {
                        eth->IPs.push_back(std::make_shared<Linkplan::IPInfo>(
                            "10." + Dec(hi) + "." + Dec(lo) + "." + Dec(k % 256),
                            std::string("255.255.255.0")));
                    } else {
                        eth->IPs.push_back(std::make_shared<Linkplan::IPInfo>(
                            "fd01:" + Hex(hi) + ":" + Hex(lo) + "::" + Hex(k), std::uint8_t{64}));
                    }
                    break;
            }
        }
        // DHCP falls on odd indices and the gateway on even ones, so no interface has both.
        eth->blDHCP = i % 4 == 1;
        if (i % 2 == 0) eth->RouteV4("10." + Dec(hi) + "." + Dec(lo) + ".254");
        eth->strHost = "node";
        eth->strDomain = "bench.local";
        list.push_back(std::move(eth));
    }
    return list;
}

// Needs a count of at least 1, as the last index is count - 1.
std::string CycleParameter(int count) {
    return "driver:eth" + Dec(count - 1) + ";defaultroutev4:192.0.2.1";
}

std::vector<std::string> CreatingParameters(int count) {
    std::vector<std::string> params;
    params.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Spreads i over three octets to keep the addresses distinct: 70000 gives 10.1.17.112.
        params.push_back("driver:eth" + Dec(i) + ";ipv4:10." + Dec(i / 65536) + "." +
                         Dec(i / 256 % 256) + "." + Dec(i % 256) + ";netmask:255.255.255.0");
    }
    return params;
}

}  // namespace linkplan_bench
