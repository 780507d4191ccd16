#pragma once

// The start-up script netload.cfg: the kinds of line, how a line is
// recognised, and the exact lines the writer produces from the model.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/net_cfg.h"

namespace Linkplan::detail {

enum class LineKind { kComment, kInterfaceList, kAddress, kDhcpClient, kDefaultRoute, kOther };

// The first rule that holds decides: comment, interface list, address, DHCP
// client, default route; everything else is kOther and carries nothing.
LineKind Recognise(std::string_view line);

using EthList = std::vector<std::shared_ptr<EthInfo>>;

// The whole script for a model, in the writer's order.
std::vector<std::string> ScriptLines(const EthList& list);

// Pieces of the sequence, for the writer, which interleaves them with
// writing the DHCP client files.
void AppendHeadLines(const EthList& list, std::vector<std::string>& lines);  // lines 1 to 11
std::string DhcpClientLine(const EthInfo& eth);
std::string DefaultRouteLine(const EthInfo& eth);

}  // namespace Linkplan::detail
