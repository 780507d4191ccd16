#pragma once

// A configuration directory of its own for each test, with a NetCfg pointed
// at it and its debug lines collected.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Linkplan/net_cfg.h"

namespace Linkplan::testing {

class TempNode {
  public:
    explicit TempNode(std::string node = "NodeA") : node_(std::move(node)) {
        std::random_device random;
        for (;;) {
            root_ =
                std::filesystem::temp_directory_path() / ("linkplan-" + std::to_string(random()));
            if (std::filesystem::create_directory(root_)) break;
        }
        cfg.INtimeCfgPath(root_.string() + char(std::filesystem::path::preferred_separator));
        cfg.DebugOutput([this](std::string_view line) { debug.emplace_back(line); });
    }
    TempNode(const TempNode&) = delete;
    TempNode& operator=(const TempNode&) = delete;
    // Gives write permission back first: Windows deletes no read-only file.
    ~TempNode() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code ignored;
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(root_, ec);
    }

    const std::string& node() const { return node_; }
    std::filesystem::path etc() const { return root_ / node_ / "etc"; }
    std::filesystem::path root() const { return root_; }

    // Writes a file of the node's etc directory, creating the directory.
    void Put(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(etc());
        std::ofstream(etc() / name, std::ios::binary) << bytes;
    }

    bool Has(const std::string& name) const { return std::filesystem::exists(etc() / name); }

    std::string Get(const std::string& name) const {
        std::ifstream in(etc() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool Read() { return cfg.fnRead_Net7Cfg(node_); }

    bool Write(bool& remnant) { return cfg.fnWrite_Net7Cfg(node_, remnant); }
    bool Write() {
        bool remnant = false;
        return Write(remnant);
    }

    NetCfg cfg;
    std::vector<std::string> debug;

  private:
    std::string node_;
    std::filesystem::path root_;
};

// Sets or, with nothing, removes an environment variable.
inline void SetVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    ::_putenv_s(name, value ? value->c_str() : "");
#else
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
#endif
}

// Joins lines, each followed by CR LF, as the script is written.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

}  // namespace Linkplan::testing
