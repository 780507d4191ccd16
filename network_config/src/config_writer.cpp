// Writing a node: DHCP client files, the host name files and the start-up
// script, each replaced atomically.

#include "Linkplan/net_cfg.h"
#include "Linkplan/preview.h"
#include "debug_log.h"
#include "env.h"
#include "error_text.h"
#include "host_files.h"
#include "node_paths.h"
#include "script_format.h"
#include "text_rules.h"

namespace Linkplan {

using namespace detail;

namespace {

// The same ten lines for every DHCP interface.
const std::vector<std::string>& DhcpClientFileLines() {
    static const std::vector<std::string> lines = {
        "#",
        "#",
        "#",
        "request subnet-mask, broadcast-address, time-offset, routers,",
        "\t\t       domain-name, domain-name-servers, host-name;",
        "require subnet-mask;",
        "timeout 60;",
        "retry 60;",
        "select-timeout 0;",
        "initial-interval 1;",
    };
    return lines;
}

const std::string& DhcpClientFileBytes() {
    static const std::string bytes = LinesToAnsiBytes(DhcpClientFileLines());
    return bytes;
}

bool BreaksLine(std::string_view value) {
    // A plain scan: CR, LF and NUL are all at most CR, so one comparison
    // clears almost every character.
    for (const char c : value) {
        if (static_cast<unsigned char>(c) <= '\r' && (c == '\r' || c == '\n' || c == '\0'))
            return true;
    }
    return false;
}

// The script is executed by the node and sysctl0.cfg sets kernel variables: a
// line break or NUL in a value would add commands or settings of its own.
// The messages are composed only for a value that fails.
void CheckModel(const std::optional<EthList>& lia) {
    if (!lia) {
        throw Error(
            "fnWrite_Net7Cfg: there is no interface list; read the node or apply parameters first");
    }
    const EthList& list = *lia;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EthInfo* eth = list[i].get();
        auto where = [&] { return "fnWrite_Net7Cfg: interface " + std::to_string(i + 1); };
        if (eth == nullptr) throw Error(where() + " of the list is null");
        auto fail = [&](std::string_view value, const std::string& field) {
            throw Error(where() + " (" + Quote(eth->strDriver) + "): the " + field + " " +
                        Quote(value) + " holds a line break or NUL");
        };
        if (BreaksLine(eth->strDriver)) fail(eth->strDriver, "driver name (strDriver)");
        if (BreaksLine(eth->RouteV4())) fail(eth->RouteV4(), "default gateway (RouteV4)");
        if (BreaksLine(eth->strHost)) fail(eth->strHost, "host name (strHost)");
        if (BreaksLine(eth->strDomain)) fail(eth->strDomain, "domain name (strDomain)");
        for (std::size_t k = 0; k < eth->IPs.size(); ++k) {
            const IPInfo* ip = eth->IPs[k].get();
            auto field = [&] { return "address " + std::to_string(k + 1); };
            if (ip == nullptr)
                throw Error(where() + " (" + Quote(eth->strDriver) + "): " + field() + " is null");
            if (BreaksLine(ip->IP4())) fail(ip->IP4(), field() + " IPv4 address (IP4)");
            if (BreaksLine(ip->NetMask())) fail(ip->NetMask(), field() + " net mask (NetMask)");
            if (BreaksLine(ip->IP6())) fail(ip->IP6(), field() + " IPv6 address (IP6)");
        }
    }
}

// A driver name that would place its DHCP client file outside the etc
// directory.
bool LeavesDirectory(std::string_view driver) {
    return driver.find_first_of("/\\:") != std::string_view::npos;
}

// One step of a write: a file with its bytes, or a file refused with a reason.
struct Step {
    std::string path;  // as composed
    std::string bytes;
    std::string refusal;
};

// The files of a write in the order they are written, netload.cfg last.
std::vector<Step> PlanWrite(const EthList& list, const NodePaths& paths,
                            std::string_view scriptName) {
    std::vector<Step> steps;
    std::size_t dhcp = 0;
    for (const auto& eth : list) dhcp += eth->blDHCP ? 1 : 0;
    steps.reserve(dhcp + 3);
    for (const auto& eth : list) {
        // The script names every client file, also one that cannot be
        // written.
        if (!eth->blDHCP) continue;
        std::string path = paths.File(eth->strDriver + ".dhc");
        if (LeavesDirectory(eth->strDriver)) {
            steps.push_back(
                {std::move(path),
                 {},
                 "the driver name " + Quote(eth->strDriver) + " holds \"/\", \"\\\" or \":\""});
            continue;
        }
        steps.push_back({std::move(path), DhcpClientFileBytes(), {}});
    }
    // The reader fills the first interface from sysctl0.cfg, so the file is
    // written from the first interface: the names read are the names written.
    if (!list.empty())
        steps.push_back({paths.File("sysctl0.cfg"), Sysctl0Bytes(*list.front()), {}});
    steps.push_back({paths.File("sysctl.cfg"), SysctlBytes(), {}});
    steps.push_back({paths.File(scriptName), ScriptBytes(list), {}});
    return steps;
}

// Replaces one file of the node. A missing etc directory is logged, then
// created with its parents, and the write tried once more.
bool WriteFile(const Step& step, const NodePaths& paths, const DebugSink& sink) {
    if (!step.refusal.empty()) {
        Log(sink, env::NativePath(step.path) + ": not written: " + step.refusal);
        return false;
    }
    auto status = env::ReplaceFile(step.path, step.bytes);
    if (status.ok()) return true;
    Log(sink, status.description);
    if (status.code != env::IoStatus::Code::kMissingDirectory) return false;
    if (status = env::CreateDirectories(paths.etcDir); !status.ok()) {
        Log(sink, status.description);
        return false;
    }
    if (status = env::ReplaceFile(step.path, step.bytes); !status.ok()) {
        Log(sink, status.description);
        return false;
    }
    return true;
}

}  // namespace

bool NetCfg::fnWrite_Net7Cfg(std::string_view strNode, bool& blRemnant) {
    CheckModel(liaEth);
    const NodePaths paths(strINtimeCfg, strNode, strEtc);
    blRemnant = !liaEth->empty();
    const std::vector<Step> steps = PlanWrite(*liaEth, paths, strNet7CfgFile);
    // Only the script decides the result; the other files are written as far
    // as possible.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) WriteFile(steps[i], paths, debugSink);
    return WriteFile(steps.back(), paths, debugSink);
}

std::vector<PlannedFile> PreviewWrite(const NetCfg& cfg, std::string_view strNode) {
    CheckModel(cfg.liaEth);
    const NodePaths paths(cfg.strINtimeCfg, strNode, cfg.strEtc);
    std::vector<PlannedFile> files;
    for (auto& step : PlanWrite(*cfg.liaEth, paths, cfg.strNet7CfgFile)) {
        if (step.refusal.empty())
            files.push_back({env::NativePath(step.path), std::move(step.bytes)});
    }
    return files;
}

std::string NodeFilePath(const NetCfg& cfg, std::string_view strNode, std::string_view file) {
    return env::NativePath(NodePaths(cfg.strINtimeCfg, strNode, cfg.strEtc).File(file));
}

}  // namespace Linkplan
