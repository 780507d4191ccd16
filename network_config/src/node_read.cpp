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
    const auto path = [&] { return NodePaths(strINtimeCfg, strNode, strEtc).File(strNet7CfgFile); };
    const auto where = [&] { return env::NativePath(path()); };
    strLastFailure.clear();
    return GuardMemory(where, [&] {
        const std::string file = path();
        ByteBuffer bytes;
        if (const auto status = env::ReadFile(file, bytes); !status.ok()) {
            Log(debugSink, status.description);
            strLastFailure = status.description;
            return false;
        }
        // Parsed in place from the file's bytes (or their decoded text);
        // aryNetload holds the lines as strings of their own, the strings of
        // an earlier read taking them where they have room.
        std::string decoded;
        const std::string_view text = DecodedText(bytes.view(), Fallback::kAnsi, decoded);
        if (!aryNetload) aryNetload.emplace();
        liaEth.emplace();
        strSysctl0Unread.clear();
        ParseScriptText(text, *liaEth, env::NativePath(file), &*aryNetload);
        // The names of the first interface come from sysctl0.cfg; when it
        // cannot be read the interface keeps the names its constructor gave
        // it.
        if (!liaEth->empty()) fnRead_sysctl0(strNode, liaEth->front());
        return true;
    });
}

bool NetCfg::fnRead_sysctl0(std::string_view strNode, const std::shared_ptr<EthInfo>& eiCurrent) {
    const auto path = [&] { return NodePaths(strINtimeCfg, strNode, strEtc).File("sysctl0.cfg"); };
    const auto where = [&] { return env::NativePath(path()); };
    strLastFailure.clear();
    return GuardMemory(where, [&] {
        const std::string file = path();
        ByteBuffer bytes;
        if (const auto status = env::ReadFile(file, bytes); !status.ok()) {
            Log(debugSink, status.description);
            strLastFailure = status.description;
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
        ParseSysctl0(BytesToLines(bytes.view(), Fallback::kUtf8ElseAnsi), eiCurrent.get(),
                     env::NativePath(file));
        return true;
    });
}

}  // namespace Linkplan
