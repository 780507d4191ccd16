#pragma once

#include <Linkplan/net_cfg.h>

namespace linkplan_c_testing {

// Steps 2 to 5 of the node cycle of node_cycle.h on a model that has read
// the node, through the C++ API; throws when a step fails.
void NodeCycleChange(Linkplan::NetCfg& cfg);

}  // namespace linkplan_c_testing
