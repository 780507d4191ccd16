#pragma once

// The default gateways of a node before and after its parameters: a rewrite
// that moves a gateway to another interface or drops it is named, as a
// change the parameters may make without saying so (removing the interface
// that carries it, above all).

#include <Linkplan/net_cfg.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace netcfg {

// Each interface of the model that has a default route, with its gateway.
using Gateways = std::vector<std::pair<std::shared_ptr<Linkplan::EthInfo>, std::string>>;

Gateways GatewaysOf(const Linkplan::NetCfg& cfg);

// One line (without "netcfg: " and line end) for each gateway of before that
// the model cfg no longer has on the same interface: moved, when another
// interface has it now, or dropped. A gateway replaced by another one on the
// same interface is not named.
std::vector<std::string> MovedOrDropped(const Gateways& before, const Linkplan::NetCfg& cfg);

}  // namespace netcfg
