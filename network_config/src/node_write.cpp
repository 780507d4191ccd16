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

// Opens the node's etc directory for the write. A missing one is logged,
// then created with its parents, and opened once more.
bool OpenEtc(env::Directory& dir, const NodePaths& paths, const DebugSink& sink) {
    auto status = dir.Open(paths.etcDir);
    if (status.ok()) return true;
    Log(sink, status.description);
    if (status.code != env::IoStatus::Code::kMissing) return false;
    if (status = env::CreateDirectories(paths.etcDir); !status.ok()) {
        Log(sink, status.description);
        return false;
    }
    if (status = dir.Open(paths.etcDir); !status.ok()) {
        Log(sink, status.description);
        return false;
    }
    return true;
}

// Replaces one file of the node, opening the etc directory for the first.
bool WriteFile(const WriteStep& step, env::Directory& dir, const NodePaths& paths,
               const DebugSink& sink) {
    if (!step.refusal.empty()) {
        Log(sink, env::NativePath(paths.File(step.name)) + ": not written: " + step.refusal);
        return false;
    }
    if (!dir.IsOpen() && !OpenEtc(dir, paths, sink)) return false;
    if (const auto status = dir.ReplaceFile(step.name, step.bytes()); !status.ok()) {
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
    env::Directory dir;
    bool replaced = false;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        replaced = WriteFile(steps[i], dir, paths, debugSink) || replaced;
    const bool written = WriteFile(steps.back(), dir, paths, debugSink);
    // Every file lies in the etc directory: one flush of it after the last
    // rename makes all of them durable, and the script is not written until
    // it is.
    if (written || replaced) {
        if (const auto synced = dir.Sync(); !synced.ok()) {
            Log(debugSink, synced.description);
            return false;
        }
    }
    return written;
}

}  // namespace

bool NetCfg::fnWrite_Net7Cfg(std::string_view strNode, bool& blRemnant) {
    const auto paths = [&] { return NodePaths(strINtimeCfg, strNode, strEtc); };
    const auto where = [&] { return env::NativePath(paths().etcDir); };
    strLastFailure.clear();
    return GuardMemory(where, [&] {
        // Each line is also kept, so that a caller can say why without a
        // sink of its own.
        const DebugSink sink = [&](std::string_view line) {
            strLastFailure.assign(line);
            Log(debugSink, line);
        };
        return Write(*this, paths(), sink, blRemnant);
    });
}

}  // namespace Linkplan
