// Writing a node: DHCP client files, the host name files and the start-up
// script, each replaced atomically.

#include "Linkplan/net_cfg.h"
#include "debug_log.h"
#include "env.h"
#include "messages.h"
#include "node_paths.h"
#include "write_plan.h"

namespace Linkplan {

using namespace detail;

namespace {

// Replaces one file of the node. A missing etc directory is logged, then
// created with its parents, and the write tried once more.
bool WriteFile(const WriteStep& step, const NodePaths& paths, const DebugSink& sink) {
    if (!step.refusal.empty()) {
        Log(sink, env::NativePath(step.path) + ": not written: " + step.refusal);
        return false;
    }
    auto status = env::ReplaceFile(step.path, step.bytes);
    if (status.ok()) return true;
    Log(sink, status.description);
    if (status.code != env::IoStatus::Code::kMissing) return false;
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

bool Write(const NetCfg& cfg, const NodePaths& paths, const DebugSink& debugSink, bool& blRemnant) {
    const std::vector<WriteStep> steps = PlanWrite(cfg, paths);
    blRemnant = !cfg.liaEth->empty();
    // Only the script decides the result; the other files are written as far
    // as possible.
    bool replaced = false;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        replaced = WriteFile(steps[i], paths, debugSink) || replaced;
    const bool written = WriteFile(steps.back(), paths, debugSink);
    // Every file lies in the etc directory: one flush of it after the last
    // rename makes all of them durable, and the script is not written until
    // it is.
    if (written || replaced) {
        if (const auto synced = env::SyncDirectory(paths.etcDir); !synced.ok()) {
            Log(debugSink, synced.description);
            return false;
        }
    }
    return written;
}

}  // namespace

bool NetCfg::fnWrite_Net7Cfg(std::string_view strNode, bool& blRemnant) {
    auto paths = [&] { return NodePaths(strINtimeCfg, strNode, strEtc); };
    return GuardMemory([&] { return env::NativePath(paths().etcDir); },
                       [&] { return Write(*this, paths(), debugSink, blRemnant); });
}

}  // namespace Linkplan
