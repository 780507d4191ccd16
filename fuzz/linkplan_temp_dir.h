#pragma once

// One temporary configuration directory for a fuzz run, removed at exit.
// It lies under $TMPDIR (else /tmp); point TMPDIR at a tmpfs such as
// /dev/shm for speed, since every write flushes its files to disk.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace linkplan_fuzz {

inline const std::filesystem::path& TempRoot() {
    static const std::filesystem::path root = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/linkplan-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(TempRoot(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return root;
}

}  // namespace linkplan_fuzz
