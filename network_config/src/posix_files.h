#pragma once

// What the POSIX files of the operating system seam share: failures with
// the system's text, the kind of a file that is not a regular one, a
// descriptor closed at the end of its scope, a write of all bytes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include "env.h"

namespace Linkplan::detail::env::posix {

inline IoStatus Failure(IoStatus::Code code, const std::string& native, int err) {
    return {code, native + ": " + std::system_category().message(err)};
}

inline IoStatus Failure(const std::string& native, int err) {
    return Failure(IoStatus::Code::kFailed, native, err);
}

inline IoStatus::Code CodeOf(int err) {
    return err == ENOENT ? IoStatus::Code::kMissing : IoStatus::Code::kFailed;
}

// What a file is, for a message about one that is not a regular file.
inline const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "of an unknown kind";
}

inline IoStatus NotRegular(const std::string& native, mode_t mode, const char* outcome) {
    return {IoStatus::Code::kFailed,
            native + ": not a regular file (" + KindOf(mode) + "): " + outcome};
}

// Opens a file for reading as it is, without looking at it first: never
// through a link at its last step (that fails with ELOOP), never waiting for
// the writer of a FIFO, never taking a terminal. What was opened is then
// looked at through the descriptor (fstat), so nothing can be swapped in
// between.
inline int OpenNoFollow(const std::string& native) {
    return ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
}

// The failure of OpenNoFollow: what cannot be opened because of its kind (a
// symbolic link, a socket) is named as what it is, looked at only for the
// message.
inline IoStatus NotOpened(const std::string& native, int err, const char* outcome) {
    struct stat st {};
    if ((err == ELOOP || err == ENXIO || err == EOPNOTSUPP) && ::lstat(native.c_str(), &st) == 0 &&
        !S_ISREG(st.st_mode))
        return NotRegular(native, st.st_mode, outcome);
    return Failure(CodeOf(err), native, err);
}

// The name of a user, or its number when the user database does not know it.
std::string UserNameOf(uid_t uid);

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

inline bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace Linkplan::detail::env::posix
