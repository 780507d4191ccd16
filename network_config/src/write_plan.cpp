#include "write_plan.h"

#include "dhcp_file.h"
#include "env.h"
#include "host_files.h"
#include "messages.h"
#include "model_access.h"
#include "text_rules.h"
#include "unicode.h"

namespace Linkplan::detail {

namespace {

bool BreaksLine(std::string_view value) {
    // A plain scan: CR, LF and NUL are all at most CR, so one comparison
    // clears almost every character.
    for (const char c : value) {
        if (static_cast<unsigned char>(c) <= '\r' && (c == '\r' || c == '\n' || c == '\0'))
            return true;
    }
    return false;
}

// Whether the script holds the text as it is: a driver name names a file on
// the system, in UTF-8, and on the node, in the script's code page.
bool FitsAnsi(std::string_view text) {
    return IsAscii(text) || env::AnsiToUtf8(env::Utf8ToAnsi(text)) == text;
}

void Refuse(const std::string& where, const char* field, std::string_view value, const char* why) {
    Fail(where, std::string("the ") + field + " " + Quote(value) + " " + why);
}

constexpr const char* kBreaks = "holds a line break or NUL";

// The script is executed by the node and sysctl0.cfg sets kernel variables: a
// line break or NUL in a value would add commands or settings of its own.
// Only values that reach a file are checked; the messages are composed only
// for a value that fails.
void CheckValues(const EthList& list, bool namesWritten) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EthInfo& eth = *list[i];
        auto check = [&](std::string_view value, const char* field) {
            if (BreaksLine(value)) Refuse(AtInterface(i, &eth), field, value, kBreaks);
        };
        check(eth.strDriver, "driver name (strDriver)");
        if (!FitsAnsi(eth.strDriver)) {
            Refuse(AtInterface(i, &eth), "driver name (strDriver)", eth.strDriver,
                   "cannot be written in the ANSI code page: the script would name another "
                   "interface and DHCP client file");
        }
        check(eth.RouteV4(), "default gateway (RouteV4)");
        // sysctl0.cfg holds the names of the first interface alone.
        if (i == 0 && namesWritten) {
            check(eth.strHost, "host name (strHost)");
            check(eth.strDomain, "domain name (strDomain)");
        }
        for (std::size_t k = 0; k < eth.IPs.size(); ++k) {
            const IPInfo& ip = *eth.IPs[k];
            auto checkAddress = [&](std::string_view value, const char* field) {
                if (BreaksLine(value)) Refuse(AtAddress(i, eth, k), field, value, kBreaks);
            };
            // An IPv6 entry is written with its address and prefix alone.
            if (ip.IP6().empty()) {
                checkAddress(ip.IP4(), "IPv4 address (IP4)");
                checkAddress(ip.NetMask(), "net mask (NetMask)");
            } else {
                checkAddress(ip.IP6(), "IPv6 address (IP6)");
            }
        }
    }
}

// A driver name that would place its DHCP client file outside the etc
// directory.
bool LeavesDirectory(std::string_view driver) {
    return driver.find_first_of("/\\:") != std::string_view::npos;
}

}  // namespace

std::vector<WriteStep> PlanWrite(const NetCfg& cfg, const NodePaths& paths) {
    if (!cfg.liaEth) {
        Fail("liaEth",
             "there is no interface list; read the node or apply parameters before writing");
    }
    const EthList& list = *cfg.liaEth;
    const bool namesWritten =
        !list.empty() && ModelAccess::Sysctl0Unread(cfg) != paths.File("sysctl0.cfg");
    // The script holds every value checked but the names of sysctl0.cfg; a
    // script that is all ASCII holds no driver name outside the code page.
    // Its making tells both, so the values are looked at one by one only
    // when it finds something; it also raises Error for a null record.
    ScriptText script = MakeScript(list);
    const EthInfo* first = list.empty() ? nullptr : list.front().get();
    if (!script.clean || !script.ascii ||
        (namesWritten && (BreaksLine(first->strHost) || BreaksLine(first->strDomain))))
        CheckValues(list, namesWritten);

    std::vector<WriteStep> steps;
    std::size_t dhcp = 0;
    for (const auto& eth : list) dhcp += eth->blDHCP ? 1 : 0;
    steps.reserve(dhcp + 3);
    auto step = [&](std::string name, ByteBuffer bytes, std::string refusal) {
        steps.push_back({std::move(name), std::move(bytes), nullptr, std::move(refusal)});
    };
    for (const auto& eth : list) {
        // The script names every client file, also one that cannot be
        // written.
        if (!eth->blDHCP) continue;
        if (LeavesDirectory(eth->strDriver)) {
            step(eth->strDriver + ".dhc", {},
                 "the driver name " + Quote(eth->strDriver) + " holds \"/\", \"\\\" or \":\"");
            continue;
        }
        steps.push_back({eth->strDriver + ".dhc", {}, &DhcpFileBytes(), {}});
    }
    // The reader fills the first interface from sysctl0.cfg, so the file is
    // written from the first interface: the names read are the names written.
    // A sysctl0.cfg that the read found but could not read holds names that
    // this model does not know: it is left as it is.
    if (namesWritten) {
        step("sysctl0.cfg", ByteBuffer(Sysctl0Bytes(*list.front())), {});
    } else if (!list.empty()) {
        step("sysctl0.cfg", {},
             "it could not be read when the node was read, so the host and domain name it holds "
             "are not known");
    }
    steps.push_back({"sysctl.cfg", {}, &SysctlBytes(), {}});
    step(cfg.strNet7CfgFile, std::move(script.bytes), {});
    return steps;
}

}  // namespace Linkplan::detail
