#pragma once

// What a write of a node does, planned before any file is touched: the model
// checked, and every file with its bytes in the order the writer replaces
// them. The writer and the preview of a write share it.

#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/net_cfg.h"
#include "byte_buffer.h"
#include "node_paths.h"
#include "script_format.h"

namespace Linkplan::detail {

// One file of a write: its name in the etc directory and its bytes, or the
// reason it is not written. The bytes of a file that is the same for every
// interface are shared, not copied.
struct WriteStep {
    std::string name;
    ByteBuffer owned;                     // bytes made for this write
    const std::string* shared = nullptr;  // or bytes made once
    std::string refusal;

    std::string_view bytes() const {
        return shared != nullptr ? std::string_view(*shared) : owned.view();
    }
};

// Checks the model and plans the write: the DHCP client files, sysctl0.cfg,
// sysctl.cfg, and netload.cfg last. Raises Error, naming the record and the
// field, when liaEth is absent, a record is null or a value would break a
// file.
std::vector<WriteStep> PlanWrite(const NetCfg& cfg, const NodePaths& paths);

}  // namespace Linkplan::detail
