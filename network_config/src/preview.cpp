// What a write would do, without doing it: the planned files, the lines of
// the script as read that it would drop, and where a node's files lie.

#include "Linkplan/preview.h"

#include <unordered_set>

#include "env.h"
#include "messages.h"
#include "node_paths.h"
#include "script_format.h"
#include "script_reader.h"
#include "write_plan.h"

namespace Linkplan {

using namespace detail;

std::vector<PlannedFile> PreviewWrite(const NetCfg& cfg, std::string_view strNode) {
    const auto paths = [&] { return NodePaths(cfg.strINtimeCfg, strNode, cfg.strEtc); };
    const auto where = [&] { return env::NativePath(paths().etcDir); };
    return GuardMemory(where, [&] {
        const NodePaths at = paths();
        std::vector<PlannedFile> files;
        for (const auto& step : PlanWrite(cfg, at)) {
            if (step.refusal.empty())
                files.push_back({env::NativePath(at.File(step.name)), std::string(step.bytes())});
        }
        return files;
    });
}

FoundFile ReadFoundFile(const std::string& path) {
    return GuardMemory([&] { return path; },
                       [&] {
                           FoundFile found;
                           ByteBuffer bytes;
                           const auto status = env::ReadFile(path, bytes);
                           if (status.ok()) {
                               found.exists = true;
                               found.bytes.emplace(bytes.view());
                           } else if (status.code != env::IoStatus::Code::kMissing) {
                               found.exists = true;
                               // The description names the path first, then the reason, then
                               // (for a file of the wrong kind) that it was not read.
                               std::string_view why = status.description;
                               const std::string prefix = env::NativePath(path) + ": ";
                               if (why.starts_with(prefix)) why.remove_prefix(prefix.size());
                               if (why.ends_with(": not read")) why.remove_suffix(10);
                               found.why = why;
                           }
                           return found;
                       });
}

namespace {

std::vector<DroppedLine> Dropped(const NetCfg& cfg) {
    std::vector<DroppedLine> dropped;
    const auto& lines = *cfg.aryNetload;
    CheckRecords(*cfg.liaEth);
    // The reading step again on the same lines, into a list of its own, only
    // to learn which lines it takes something from.
    EthList scratch;
    std::vector<bool> used;
    ParseScript(lines, scratch, cfg.strNet7CfgFile, &used);
    const std::vector<std::string> next = ScriptLines(*cfg.liaEth);
    const std::unordered_set<std::string_view> kept(next.begin(), next.end());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!used[i] && !kept.contains(lines[i])) dropped.push_back({i + 1, lines[i]});
    }
    return dropped;
}

}  // namespace

std::vector<DroppedLine> DroppedLines(const NetCfg& cfg) {
    if (!cfg.aryNetload || !cfg.liaEth) return {};
    return GuardMemory([] { return std::string("aryNetload"); }, [&] { return Dropped(cfg); });
}

std::string NodeFilePath(const NetCfg& cfg, std::string_view strNode, std::string_view file) {
    return env::NativePath(NodePaths(cfg.strINtimeCfg, strNode, cfg.strEtc).File(file));
}

}  // namespace Linkplan
