#pragma once

#include <string_view>

#include "Linkplan/net_cfg.h"
#include "env.h"

namespace Linkplan::detail {

// One line to the host's sink, or to the platform's channel when none is set.
inline void Log(const DebugSink& sink, std::string_view line) {
    if (sink) {
        sink(line);
    } else {
        env::DebugOutput(line);
    }
}

}  // namespace Linkplan::detail
