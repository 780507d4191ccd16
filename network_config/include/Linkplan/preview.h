#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/export.h"
#include "Linkplan/net_cfg.h"

namespace Linkplan {

/// One file that `NetCfg::fnWrite_Net7Cfg` would write.
struct PlannedFile {
    /// Where it lies on this system (the composed node path, mapped as the
    /// library maps it when it opens the file).
    std::string path;
    /// The bytes the write would give it.
    std::string content;
};

/// The files that `cfg.fnWrite_Net7Cfg(strNode, ...)` would write now, in the
/// order it writes them (DHCP client files, sysctl0.cfg, sysctl.cfg, and
/// netload.cfg last), with their new content. Reads and writes nothing and
/// leaves the model unchanged. Raises `Error` where the write would.
LINKPLAN_EXPORT std::vector<PlannedFile> PreviewWrite(const NetCfg& cfg, std::string_view strNode);

/// Where the library reads and writes the file `file` of node `strNode` on
/// this system.
LINKPLAN_EXPORT std::string NodeFilePath(const NetCfg& cfg, std::string_view strNode,
                                         std::string_view file);

}  // namespace Linkplan
