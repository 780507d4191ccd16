/*
 * Records which interface has which default gateway, then compares that record with the changed
 * model and words a line for each gateway that left its interface. Interfaces are matched by
 * pointer, not by name. The record shares ownership of them, so a removed one can still be named.
 */
#include "gateway.h"

#include <algorithm>

#include "shown.h"

namespace netcfg {

using Tools::Shown;

namespace {

constexpr const char* kNoRoute = "0.0.0.0";

std::string Quoted(const std::string& text) {
    std::string quoted(1, '\'');
    quoted += Shown(text);
    quoted += '\'';
    return quoted;
}

}  // namespace

// The address is stored beside the pointer because the interface's own value may change later.
Gateways GatewaysOf(const Linkplan::NetCfg& cfg) {
    Gateways gateways;
    if (!cfg.liaEth) return gateways;
    for (const auto& eth : *cfg.liaEth) {
        if (eth && eth->RouteV4() != kNoRoute) gateways.emplace_back(eth, eth->RouteV4());
    }
    return gateways;
}

// cfg.liaEth must be set here.
std::vector<std::string> MovedOrDropped(const Gateways& before, const Linkplan::NetCfg& cfg) {
    std::vector<std::string> lines;
    const auto& list = *cfg.liaEth;
    for (const auto& [eth, gateway] : before) {
        const bool kept = std::find(list.begin(), list.end(), eth) != list.end();
        if (kept && eth->RouteV4() != kNoRoute) continue;  // the same, or replaced
        const std::string what =
            "the default gateway " + Quoted(gateway) + " of interface " + Quoted(eth->strDriver);
        // The first other interface with the same address counts as the new place, even if it had
        // that address before.
        const auto now = std::find_if(list.begin(), list.end(), [&](const auto& other) {
            return other && other != eth && other->RouteV4() == gateway;
        });
        if (now != list.end()) {
            lines.push_back(what + " moves to interface " + Quoted((*now)->strDriver));
        } else {
            lines.push_back(what + " is dropped (" +
                            (kept ? "its gateway is set to none" : "the interface is removed") +
                            "): the node gets no default route from it");
        }
    }
    return lines;
}

}  // namespace netcfg
