#pragma once

// The DHCP client file of an interface, "<driver>.dhc": the same ten lines of
// the node's DHCP client configuration for every interface, in the ANSI code
// page with CR LF after every line.

#include <string>

namespace Linkplan::detail {

const std::string& DhcpFileBytes();

}  // namespace Linkplan::detail
