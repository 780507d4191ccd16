#pragma once

// What the library needs of the operating system, behind one narrow seam with
// one implementation file per platform (env_posix.cpp, env_win32.cpp).
//
// Paths are passed as the library composes them (Windows form, "\"
// separators); each platform maps them onto its file system itself.

#include <optional>
#include <string>
#include <string_view>

namespace Linkplan::detail::env {

struct IoStatus {
    enum class Code {
        kOk,
        kMissingDirectory,  // a directory of the path does not exist
        kFailed,            // any other reason: no access, a directory, locked, invalid
    };
    Code code = Code::kOk;
    // One line for the debug output: the path and the system's error text.
    std::string description;

    bool ok() const { return code == Code::kOk; }
};

// The value of an environment variable; nothing when it is unset or cannot
// be read.
std::optional<std::string> GetVariable(const char* name);

// The computer's name (on Windows its NetBIOS name) and the name of the user
// the process runs as; empty when the system does not tell.
std::string ComputerName();
std::string UserName();

// The path as the file system sees it; used in messages.
std::string NativePath(const std::string& path);

// Reads a whole file.
IoStatus ReadFile(const std::string& path, std::string& bytes);

// Replaces (or creates) a file so that a crash leaves either the old or the
// new content: a temporary file beside it, flushed to disk, renamed over it.
// A file that is read-only is not replaced. An existing file keeps its
// permission bits.
IoStatus ReplaceFile(const std::string& path, std::string_view bytes);

// Creates a directory together with every missing directory above it.
IoStatus CreateDirectories(const std::string& path);

// The platform's debug output channel.
void DebugOutput(std::string_view line);

// The system's default ANSI code page: decoding its bytes to UTF-8, and
// encoding UTF-8 into it with "?" for what it cannot hold.
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view text);

}  // namespace Linkplan::detail::env
