// Which lines of the script as read a write would not carry over.

#include <unordered_set>

#include "Linkplan/preview.h"
#include "script_format.h"
#include "script_reader.h"

namespace Linkplan {

using namespace detail;

std::vector<DroppedLine> DroppedLines(const NetCfg& cfg) {
    std::vector<DroppedLine> dropped;
    if (!cfg.aryNetload || !cfg.liaEth) return dropped;
    const auto& lines = *cfg.aryNetload;
    for (std::size_t i = 0; i < cfg.liaEth->size(); ++i) {
        if (!(*cfg.liaEth)[i])
            throw Error("interface " + std::to_string(i + 1) + " of the list is null");
    }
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

}  // namespace Linkplan
