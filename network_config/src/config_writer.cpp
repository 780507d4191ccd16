// Writing a node: DHCP client files, the host name files and the start-up
// script, each replaced atomically.

#include "Linkplan/net_cfg.h"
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

bool BreaksLine(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The script is executed by the node and sysctl0.cfg sets kernel variables: a
// line break or NUL in a value would add commands or settings of its own.
void CheckModel(const EthList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EthInfo* eth = list[i].get();
        const std::string where = "interface " + std::to_string(i + 1);
        if (eth == nullptr) throw Error("fnWrite_Net7Cfg: " + where + " of the list is null");
        auto check = [&](std::string_view value, const char* field) {
            if (BreaksLine(value)) {
                throw Error("fnWrite_Net7Cfg: " + where + " (" + Quote(eth->strDriver) + "): the " +
                            field + " " + Quote(value) + " holds a line break or NUL");
            }
        };
        check(eth->strDriver, "driver name (strDriver)");
        check(eth->RouteV4(), "default gateway (RouteV4)");
        check(eth->strHost, "host name (strHost)");
        check(eth->strDomain, "domain name (strDomain)");
        for (std::size_t k = 0; k < eth->IPs.size(); ++k) {
            const IPInfo* ip = eth->IPs[k].get();
            const std::string field = "address " + std::to_string(k + 1);
            if (ip == nullptr) {
                throw Error("fnWrite_Net7Cfg: " + where + " (" + Quote(eth->strDriver) +
                            "): " + field + " is null");
            }
            check(ip->IP4(), (field + " IPv4 address (IP4)").c_str());
            check(ip->NetMask(), (field + " net mask (NetMask)").c_str());
            check(ip->IP6(), (field + " IPv6 address (IP6)").c_str());
        }
    }
}

// A driver name that would place its DHCP client file outside the etc
// directory.
bool LeavesDirectory(std::string_view driver) {
    return driver.find_first_of("/\\:") != std::string_view::npos;
}

class NodeWriter {
  public:
    NodeWriter(const NodePaths& paths, const DebugSink& sink) : paths_(paths), sink_(sink) {}

    // Replaces one file of the node. A missing etc directory is logged, then
    // created with its parents, and the write tried once more.
    bool Write(const std::string& path, std::string_view bytes) {
        auto status = env::ReplaceFile(path, bytes);
        if (status.ok()) return true;
        Log(sink_, status.description);
        if (status.code != env::IoStatus::Code::kMissingDirectory) return false;
        if (status = env::CreateDirectories(paths_.etcDir); !status.ok()) {
            Log(sink_, status.description);
            return false;
        }
        if (status = env::ReplaceFile(path, bytes); !status.ok()) {
            Log(sink_, status.description);
            return false;
        }
        return true;
    }

    void Skip(const std::string& path, const std::string& why) {
        Log(sink_, env::NativePath(path) + ": not written: " + why);
    }

  private:
    const NodePaths& paths_;
    const DebugSink& sink_;
};

}  // namespace

bool NetCfg::fnWrite_Net7Cfg(std::string_view strNode, bool& blRemnant) {
    if (!liaEth) {
        throw Error(
            "fnWrite_Net7Cfg: there is no interface list; read the node or apply parameters first");
    }
    const EthList& list = *liaEth;
    CheckModel(list);

    const NodePaths paths(strINtimeCfg, strNode, strEtc);
    blRemnant = !list.empty();
    NodeWriter writer(paths, debugSink);

    std::vector<std::string> lines;
    AppendHeadLines(list, lines);
    std::string dhcpBytes;
    for (const auto& eth : list) {
        if (!eth->blDHCP) continue;
        lines.push_back(DhcpClientLine(*eth));
        const std::string path = paths.File(eth->strDriver + ".dhc");
        if (LeavesDirectory(eth->strDriver)) {
            writer.Skip(
                path, "the driver name " + Quote(eth->strDriver) + " holds \"/\", \"\\\" or \":\"");
            continue;
        }
        if (dhcpBytes.empty()) dhcpBytes = LinesToAnsiBytes(DhcpClientFileLines());
        writer.Write(path, dhcpBytes);
    }
    // The reader fills the first interface from sysctl0.cfg, so the file is
    // written from the first interface: the names read are the names written.
    if (!list.empty()) writer.Write(paths.File("sysctl0.cfg"), Sysctl0Bytes(*list.front()));
    writer.Write(paths.File("sysctl.cfg"), SysctlBytes());
    for (const auto& eth : list) lines.push_back(DefaultRouteLine(*eth));
    return writer.Write(paths.File(strNet7CfgFile), LinesToAnsiBytes(lines));
}

}  // namespace Linkplan
