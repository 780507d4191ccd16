#pragma once

// What the tests expect differently on each platform: the system's error
// codes behind two failures (their texts come from the system), how a file is
// made read-only, and the separator that native paths use.

#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <winerror.h>
#else
#include <cerrno>
#endif

namespace Linkplan::testing {

#ifdef _WIN32
inline constexpr bool kWindows = true;
inline constexpr int kMissingDirectoryError = ERROR_PATH_NOT_FOUND;
inline constexpr int kAccessDeniedError = ERROR_ACCESS_DENIED;
#else
inline constexpr bool kWindows = false;
inline constexpr int kMissingDirectoryError = ENOENT;
inline constexpr int kAccessDeniedError = EACCES;
#endif

// The system's text for an error code, as the library puts it in its debug
// lines.
inline std::string SystemText(int code) { return std::system_category().message(code); }

// Takes every write permission away; on Windows that sets the read-only
// attribute.
inline void MakeReadOnly(const std::filesystem::path& file) {
    using std::filesystem::perms;
    std::filesystem::permissions(file,
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
}

// A relative path of a node file in the form the library's debug lines show:
// "\" as composed on Windows, "/" once mapped on POSIX systems.
inline std::string Native(std::string path) {
    if (!kWindows) {
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
    }
    return path;
}

}  // namespace Linkplan::testing
