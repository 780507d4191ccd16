// Reading a node: the start-up script and the host name file.

#include "Linkplan/net_cfg.h"
#include "debug_log.h"
#include "env.h"
#include "host_files.h"
#include "messages.h"
#include "node_paths.h"
#include "script_reader.h"
#include "text_rules.h"

namespace Linkplan {

using namespace detail;

bool NetCfg::fnRead_Net7Cfg(std::string_view strNode) {
    auto path = [&] { return NodePaths(strINtimeCfg, strNode, strEtc).File(strNet7CfgFile); };
    return GuardMemory([&] { return env::NativePath(path()); },
                       [&] {
                           const std::string file = path();
                           std::string bytes;
                           if (const auto status = env::ReadFile(file, bytes); !status.ok()) {
                               Log(debugSink, status.description);
                               return false;
                           }
                           aryNetload = BytesToLines(bytes, Fallback::kAnsi);
                           liaEth.emplace();
                           strSysctl0Unread.clear();
                           ParseScript(*aryNetload, *liaEth, env::NativePath(file));
                           // The names of the first interface come from sysctl0.cfg; when it
                           // cannot be read the interface keeps the names its constructor gave
                           // it.
                           if (!liaEth->empty()) fnRead_sysctl0(strNode, liaEth->front());
                           return true;
                       });
}

bool NetCfg::fnRead_sysctl0(std::string_view strNode, const std::shared_ptr<EthInfo>& eiCurrent) {
    auto path = [&] { return NodePaths(strINtimeCfg, strNode, strEtc).File("sysctl0.cfg"); };
    return GuardMemory([&] { return env::NativePath(path()); },
                       [&] {
                           const std::string file = path();
                           std::string bytes;
                           if (const auto status = env::ReadFile(file, bytes); !status.ok()) {
                               Log(debugSink, status.description);
                               // A file that is there but cannot be read holds names this model
                               // does not know: the write leaves it alone.
                               if (status.code == env::IoStatus::Code::kMissing) {
                                   strSysctl0Unread.clear();
                               } else {
                                   strSysctl0Unread = file;
                               }
                               return false;
                           }
                           strSysctl0Unread.clear();
                           // The writer stores the names in UTF-8; a file of another tool may
                           // hold them in the ANSI code page, which is never valid UTF-8 for
                           // non-ASCII names in practice.
                           ParseSysctl0(BytesToLines(bytes, Fallback::kUtf8ElseAnsi),
                                        eiCurrent.get(), env::NativePath(file));
                           return true;
                       });
}

}  // namespace Linkplan
