#pragma once

// Generated nodes for the benchmarks: interfaces "eth0", "eth1", ... with a
// number of addresses each (four unless told: IPv4 and IPv6 by turns), DHCP
// on every fourth interface (eth1, eth5, ...) and a default gateway on every
// even one.

#include <memory>
#include <string>
#include <vector>

#include "Linkplan/net_cfg.h"

namespace linkplan_bench {

using EthList = std::vector<std::shared_ptr<Linkplan::EthInfo>>;

EthList MakeInterfaces(int count, int addresses = 4);

// The parameter that each cycle applies to a node of count interfaces: it
// selects the last interface and sets its gateway, so the node's files stay
// the same from one cycle to the next.
std::string CycleParameter(int count);

// Parameter strings that create count new interfaces, each with one IPv4
// address and net mask: what a host passes to set up a node from nothing.
std::vector<std::string> CreatingParameters(int count);

}  // namespace linkplan_bench
