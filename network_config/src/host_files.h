#pragma once

// The host name files of a node: sysctl0.cfg (host and domain name) and
// sysctl.cfg (commented examples), both UTF-8 without byte-order mark, each
// line ended by LF and the file by an empty line ended by CR LF.

#include <memory>
#include <string>
#include <vector>

#include "Linkplan/net_cfg.h"

namespace Linkplan::detail {

std::string Sysctl0Bytes(const EthInfo& eth);
const std::string& SysctlBytes();

// Takes the host and domain name of the lines of a sysctl0.cfg into eth.
// Raises Error, naming source and the line, when eth is null and a line holds
// a name to store.
void ParseSysctl0(const std::vector<std::string>& lines, EthInfo* eth, const std::string& source);

}  // namespace Linkplan::detail
