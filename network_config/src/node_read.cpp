// Reading a node: the start-up script and the host name file.

#include "Linkplan/net_cfg.h"
#include "debug_log.h"
#include "env.h"
#include "host_files.h"
#include "node_paths.h"
#include "script_reader.h"
#include "text_rules.h"

namespace Linkplan {

using namespace detail;

bool NetCfg::fnRead_Net7Cfg(std::string_view strNode) {
    const std::string path = NodePaths(strINtimeCfg, strNode, strEtc).File(strNet7CfgFile);
    std::string bytes;
    if (const auto status = env::ReadFile(path, bytes); !status.ok()) {
        Log(debugSink, status.description);
        return false;
    }
    aryNetload = BytesToLines(bytes, Fallback::kAnsi);
    liaEth.emplace();
    ParseScript(*aryNetload, *liaEth, env::NativePath(path));
    // The names of the first interface come from sysctl0.cfg; when it cannot
    // be read the interface keeps the names its constructor gave it.
    if (!liaEth->empty()) fnRead_sysctl0(strNode, liaEth->front());
    return true;
}

bool NetCfg::fnRead_sysctl0(std::string_view strNode, const std::shared_ptr<EthInfo>& eiCurrent) {
    const std::string path = NodePaths(strINtimeCfg, strNode, strEtc).File("sysctl0.cfg");
    std::string bytes;
    if (const auto status = env::ReadFile(path, bytes); !status.ok()) {
        Log(debugSink, status.description);
        return false;
    }
    // The writer stores the names in UTF-8; a file of another tool may hold
    // them in the ANSI code page, which is never valid UTF-8 for non-ASCII
    // names in practice.
    ParseSysctl0(BytesToLines(bytes, Fallback::kUtf8ElseAnsi), eiCurrent.get(),
                 env::NativePath(path));
    return true;
}

}  // namespace Linkplan
