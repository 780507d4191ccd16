#pragma once

// The model as short text, so that a test states a whole expected model in
// one line: interfaces separated by " | ", each as
// driver[ dhcp] gw=<route>[ <ipv4>/<mask> | <ipv6>%<prefix>]...

#include <string>

#include "Linkplan/net_cfg.h"

namespace Linkplan::testing {

inline std::string Describe(const EthInfo& eth) {
    std::string s = "'" + eth.strDriver + "'";
    if (eth.blDHCP) s += " dhcp";
    s += " gw=" + eth.RouteV4();
    for (const auto& ip : eth.IPs) {
        s += " ";
        s += ip->IP6().empty() ? ip->IP4() + "/" + ip->NetMask()
                               : ip->IP6() + "%" + std::to_string(ip->Prefix());
    }
    return s;
}

inline std::string Describe(const NetCfg& cfg) {
    if (!cfg.liaEth) return "(absent)";
    std::string s;
    for (const auto& eth : *cfg.liaEth) {
        if (!s.empty()) s += " | ";
        s += Describe(*eth);
    }
    return s;
}

}  // namespace Linkplan::testing
