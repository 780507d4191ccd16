#pragma once

// What the library needs of the operating system, behind one narrow seam with
// one implementation file per platform (env_posix.cpp, env_win32.cpp).
//
// Paths are passed as the library composes them (Windows form, "\"
// separators); each platform maps them onto its file system itself. A path
// that holds a NUL character is never opened: every call given one fails
// with kFailed and touches nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_buffer.h"
#include "messages.h"

namespace Linkplan::detail::env {

struct IoStatus {
    enum class Code {
        kOk,
        kMissing,  // the file, or a directory of its path, does not exist
        kFailed,   // any other reason: no access, not a regular file, locked, invalid
    };
    Code code = Code::kOk;
    // One line for the debug output: the path and what went wrong.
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

// Reads a whole regular file, opened as it is (never through a symbolic link
// or another reparse point, never waiting) and then looked at through what
// was opened. Anything else (a link, a FIFO, a device, a directory) is not
// read, so that nothing blocks and nothing outside the node is read: the
// failure names its kind.
IoStatus ReadFile(const std::string& path, ByteBuffer& bytes);

// The directory that the files of one write are replaced in, opened once: on
// POSIX its descriptor, so that each file is found by its name alone and the
// directory is flushed through it; on Windows its path.
class Directory {
  public:
    Directory() = default;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory();

    // Opens the directory at path (composed, ending with a separator);
    // kMissing when it, or a directory above it, does not exist.
    IoStatus Open(const std::string& path);
    bool IsOpen() const { return open_; }

    // Replaces (or creates) the file named name in it so that a crash leaves
    // either the old or the new content: a temporary file beside it
    // (temp_name.h), held locked for the whole write (see
    // RemoveUnusedTemporary), flushed to disk, renamed over it. A read-only file, and
    // anything that does not read as a regular file (a FIFO, a device, a
    // directory, a link to one of them), is not replaced. A replaced regular
    // file keeps its permission bits (never setuid, setgid or sticky) and,
    // for a privileged process, its owner; a symbolic link is itself
    // replaced, by a file made as a new one is, and what it points to is
    // left alone. The directory is not flushed: see Sync.
    IoStatus ReplaceFile(std::string_view name, std::string_view bytes);

    // Makes the renames and creations of its entries durable; called once
    // after the last file of a write.
    IoStatus Sync();

  private:
    std::intptr_t handle_ = -1;
    std::string path_;  // as the platform names it, ending with a separator
    bool open_ = false;
};

// Creates a directory together with every missing directory above it, each
// new one made durable in its parent; created, when given, tells whether any
// was made.
IoStatus CreateDirectories(const std::string& path, bool* created = nullptr);

// The names of the entries of a directory (without "." and "..").
IoStatus ListDirectory(const std::string& path, std::vector<std::string>& names);

// Removes a temporary file of a write (temp_name.h) unless a write still
// uses it: a writer holds its temporary locked (POSIX flock; on Windows open
// without sharing) from its creation until after its rename, so one that
// can be locked here belongs to a write that has ended. inUse tells that it
// was left because a write holds it.
IoStatus RemoveUnusedTemporary(const std::string& path, bool& inUse);

// What an attempt at a lock file found.
struct LockAttempt {
    // Valid only when the status is ok and busy is false.
    std::intptr_t handle = -1;
    // Another holder has it (another open file of this process too).
    bool busy = false;
    // The lock file's identity on its file system (device and file number),
    // the same for every path to it; set whenever the file was opened.
    std::string file;
    // What holds it, where the system tells ("process 1234, user root");
    // empty otherwise. Set only when busy.
    std::string holder;
};

// An exclusive lock on a lock file, created when missing, for the node's
// writers alone: the file is opened for writing (one that cannot be is
// refused), and made readable and writable only by those who may write the
// directory that holds it, so that no one else can open it to hold the lock.
// POSIX flock; on Windows a byte-range lock on the file, which is shared for
// reading and writing so that a mere open by another process does not block
// it. Never waits.
IoStatus TryLockFile(const std::string& path, LockAttempt& attempt);
void UnlockFile(std::intptr_t handle);

// The platform's debug output channel.
void DebugOutput(std::string_view line);

// The system's default ANSI code page: decoding its bytes to UTF-8, and
// encoding UTF-8 into it with "?" for what it cannot hold.
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view text);

// The rule for paths with NUL, which both implementations apply first.
inline bool HoldsNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }
inline IoStatus NulInPath(const std::string& path) {
    return {IoStatus::Code::kFailed, Quote(path) + ": the path holds a NUL character: not opened"};
}

}  // namespace Linkplan::detail::env
