// The start-up script reader, then the writer, then the reader again on what
// was written: both models must agree, and writing the second model must give
// the same bytes as writing the first.
//
// The input is the bytes of a netload.cfg in any encoding the reader accepts.
// The write is taken in memory (PreviewWrite plans exactly the files that
// fnWrite_Net7Cfg writes), so the target runs fast; the file system side of
// the write has a test and a fuzz target of its own.
//
// Models that the format cannot carry are left out by construction, each for
// a reason of the format, not of the code:
// - a driver name holding a blank: the lines are cut at blanks, so it reads
//   back as two names;
// - a driver name beginning with "istack.rta" or "-i" (any case): the
//   interface list line skips such pieces as its own words;
// - two interfaces of the same driver name: every address line goes to every
//   interface of that name and the DHCP line to the first;
// - a written value holding CR, LF or NUL, or a driver name outside
//   Windows-1252: the writer refuses the whole model (checked here: it must
//   raise Error);
// - another value holding a character outside Windows-1252 (possible after a
//   byte-order mark): the script is written in that code page, so it comes
//   back as "?";
// - an IPv6 line with an empty address: an entry is IPv6 exactly when its
//   IPv6 address is not empty, so it comes back as an IPv4 entry.
// "0.0.0.0" and an empty gateway compare equal: both mean no default route
// and both are written as the line without a gateway.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Linkplan/error.h"
#include "Linkplan/preview.h"
#include "linkplan_fuzz.h"
#include "script_reader.h"
#include "text_rules.h"

using namespace Linkplan;
using namespace Linkplan::detail;
using namespace linkplan_fuzz;

namespace {

bool StartsAsListWord(std::string_view driver) {
    return PrefixMatch(driver, "istack.rta") || PrefixMatch(driver, "-i");
}

// Whether the model can go through the format unchanged; a model the writer
// must refuse is checked for that here.
bool Carried(const NetCfg& cfg) {
    std::set<std::string> drivers;
    bool refused = false;
    bool carried = true;
    for (std::size_t i = 0; i < cfg.liaEth->size(); ++i) {
        const auto& eth = (*cfg.liaEth)[i];
        const std::string& d = eth->strDriver;
        if (d.find(' ') != std::string::npos || StartsAsListWord(d) || !drivers.insert(d).second)
            carried = false;
        if (!FitsAnsi(d)) refused = true;
        // The values that reach a file: sysctl0.cfg holds the first
        // interface's names, an IPv6 entry is written with its address alone.
        std::vector<std::string_view> values = {d, eth->RouteV4()};
        if (i == 0) values.insert(values.end(), {eth->strHost, eth->strDomain});
        for (const auto& ip : eth->IPs) {
            if (ip->IP6().empty()) {
                values.insert(values.end(), {ip->IP4(), ip->NetMask()});
            } else {
                values.push_back(ip->IP6());
            }
            if (ip->IP6().empty() && ip->IP4().empty() && ip->NetMask().empty()) carried = false;
        }
        for (std::string_view v : values) {
            if (BreaksLine(v)) refused = true;
            if (!FitsAnsi(v)) carried = false;
        }
    }
    if (refused) {
        try {
            PreviewWrite(cfg, "N");
        } catch (const Error&) {
            return false;
        }
        Finding("a model that the writer must refuse was written");
    }
    return carried;
}

// The bytes of netload.cfg as the write would give them.
std::string Script(const NetCfg& cfg) {
    const auto files = PreviewWrite(cfg, "N");
    Expect(!files.empty() && files.back().path.ends_with("/netload.cfg"),
           "the write plan does not end with netload.cfg");
    return files.back().content;
}

bool Read(NetCfg& cfg, std::string_view bytes) {
    std::string decoded;
    const std::string_view text = DecodedText(bytes, Fallback::kAnsi, decoded);
    cfg.aryNetload.emplace();
    cfg.liaEth.emplace();
    try {
        ParseScriptText(text, *cfg.liaEth, "netload.cfg", &*cfg.aryNetload);
    } catch (const Error&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NetCfg first;
    first.INtimeCfgPath("/fuzz/");
    if (!Read(first, bytes) || !Carried(first)) return 0;
    const std::string written = Script(first);

    NetCfg second;
    second.INtimeCfgPath("/fuzz/");
    Expect(Read(second, written), "the reader rejects what the writer wrote");
    const auto& a = *first.liaEth;
    const auto& b = *second.liaEth;
    Expect(a.size() == b.size(), "the interface count changed");
    // The names of the first interface come from sysctl0.cfg, which this
    // target does not read; both sides have the constructor's names.
    for (std::size_t i = 0; i < a.size(); ++i)
        Expect(SameInterface(*a[i], *b[i]), "an interface changed on the round trip");
    Expect(Script(second) == written, "writing the model read back gives other bytes");
    return 0;
}
