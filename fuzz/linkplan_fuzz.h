#pragma once

// Shared pieces of the network configuration fuzz targets.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Linkplan/net_cfg.h"
#include "codepage_1252.h"

namespace linkplan_fuzz {

// Stops the run with a message: libFuzzer records the input as a crash.
[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

inline void Expect(bool holds, const char* what) {
    if (!holds) Finding(what);
}

inline bool BreaksLine(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The script is written in Windows-1252: a character it cannot hold comes back
// as "?".
inline bool FitsAnsi(std::string_view text) {
    using namespace Linkplan::detail;
    return Cp1252ToUtf8(Utf8ToCp1252(text)) == text;
}

// "0.0.0.0" and "" both mean no default route and are written as the same
// line.
inline std::string_view Gateway(const Linkplan::EthInfo& eth) {
    return eth.RouteV4() == "0.0.0.0" ? std::string_view() : std::string_view(eth.RouteV4());
}

inline bool SameInterface(const Linkplan::EthInfo& a, const Linkplan::EthInfo& b) {
    if (a.strDriver != b.strDriver || a.blDHCP != b.blDHCP || Gateway(a) != Gateway(b) ||
        a.strHost != b.strHost || a.strDomain != b.strDomain || a.IPs.size() != b.IPs.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.IPs.size(); ++k) {
        const Linkplan::IPInfo& x = *a.IPs[k];
        const Linkplan::IPInfo& y = *b.IPs[k];
        if (x.IP4() != y.IP4() || x.IP6() != y.IP6() || x.NetMask() != y.NetMask()) return false;
        if (!x.IP6().empty() && x.Prefix() != y.Prefix()) return false;
    }
    return true;
}

}  // namespace linkplan_fuzz
