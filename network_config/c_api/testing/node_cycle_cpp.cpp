/*
 * Applies the node cycle's edits to a loaded model by changing its interface list and records
 * directly, and throws if the list is too short or does not end as expected.
 */
#include "testing/node_cycle_cpp.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/node_cycle.h"

namespace linkplan_c_testing {

void NodeCycleChange(Linkplan::NetCfg& cfg) {
    cfg.fnCheck_Parameter(std::vector<std::string> NODE_CYCLE_PARAMS);

    auto& list = cfg.liaEth.value();
    // With a single interface, the added one would end up last and fail the check below.
    if (list.size() < 2) throw std::runtime_error("the node has fewer than two interfaces");
    Linkplan::EthInfo& first = *list.front();
    first.RouteV4(NODE_CYCLE_ROUTE);
    first.strHost = NODE_CYCLE_HOST;
    first.strDomain = NODE_CYCLE_DOMAIN;
    first.IPs.at(0)->NetMask(NODE_CYCLE_NETMASK);
    first.IPs.erase(first.IPs.begin() + 1);
    first.IPs.push_back(std::make_shared<Linkplan::IPInfo>(NODE_CYCLE_IP6, NODE_CYCLE_PREFIX));

    auto added = std::make_shared<Linkplan::EthInfo>(NODE_CYCLE_NEW_DRIVER);
    added->IPs.push_back(
        std::make_shared<Linkplan::IPInfo>(NODE_CYCLE_NEW_IP4, NODE_CYCLE_NEW_NETMASK));
    // Inserted at index 1 (push and rotate: GCC 12 warns falsely on
    // vector::insert here).
    list.push_back(added);
    // Moves the pushed element to index 1 and the rest up by one: A, B, C, N becomes A, N, B, C.
    std::rotate(list.begin() + 1, list.end() - 1, list.end());
    const auto last = list.end() - 1;
    if ((*last)->strDriver != NODE_CYCLE_REMOVED_DRIVER) {
        throw std::runtime_error("the parameters did not make " NODE_CYCLE_REMOVED_DRIVER " last");
    }
    list.erase(last);
}

}  // namespace linkplan_c_testing
