// The operating system seam on POSIX systems, for the node's lock: the lock
// file (flock) and the listing and removal of a directory's files.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "env.h"
#include "posix_files.h"

namespace Linkplan::detail::env {

using namespace posix;

IoStatus ListDirectory(const std::string& path, std::vector<std::string>& names) {
    if (HoldsNul(path)) return NulInPath(path);
    const std::string native = NativePath(path);
    names.clear();
    DIR* d = ::opendir(native.c_str());
    if (d == nullptr) return Failure(CodeOf(errno), native, errno);
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return {};
}

IoStatus RemoveFile(const std::string& path) {
    if (HoldsNul(path)) return NulInPath(path);
    const std::string native = NativePath(path);
    if (::unlink(native.c_str()) != 0) return Failure(CodeOf(errno), native, errno);
    return {};
}

IoStatus TryLockFile(const std::string& path, std::intptr_t& handle, bool& busy) {
    busy = false;
    if (HoldsNul(path)) return NulInPath(path);
    const std::string native = NativePath(path);
    // Read-only is enough for flock, and lets a lock file that another user
    // made be used. Never through a link, never blocking on a FIFO.
    Fd fd(::open(native.c_str(),
                 O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666));
    if (fd.get() < 0) return Failure(CodeOf(errno), native, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failure(native, errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(native, st.st_mode, "not used as a lock");
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            busy = true;
            return {};
        }
        return Failure(native, errno);
    }
    handle = fd.release();
    return {};
}

void UnlockFile(std::intptr_t handle) {
    // Closing the descriptor releases the lock.
    if (handle >= 0) ::close(static_cast<int>(handle));
}

}  // namespace Linkplan::detail::env
