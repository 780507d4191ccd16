#pragma once

// Paths of a node's files, composed as plain text: configuration directory,
// node name, "\", the etc sub-directory, the file name. Nothing is inserted or
// normalised; the platform maps the text when it opens the file.

#include <string>
#include <string_view>

namespace Linkplan::detail {

struct NodePaths {
    NodePaths(std::string_view cfgDir, std::string_view node, std::string_view etc) {
        etcDir.reserve(cfgDir.size() + node.size() + 1 + etc.size());
        etcDir.append(cfgDir).append(node).append("\\").append(etc);
    }

    std::string File(std::string_view name) const { return etcDir + std::string(name); }

    std::string etcDir;
};

}  // namespace Linkplan::detail
