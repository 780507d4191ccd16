// The operating system seam on POSIX systems, for the node's lock: the lock
// file (flock) and the listing and removal of a directory's files.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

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

IoStatus RemoveUnusedTemporary(const std::string& path, bool& inUse) {
    inUse = false;
    if (HoldsNul(path)) return NulInPath(path);
    const std::string native = NativePath(path);
    Fd fd(OpenNoFollow(native));
    if (fd.get() < 0) {
        // Renamed or removed since it was listed: nothing to do.
        if (errno == ENOENT) return {};
        return NotOpened(native, errno, "not removed");
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failure(native, errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(native, st.st_mode, "not removed");
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            inUse = true;
            return {};
        }
        return Failure(native, errno);
    }
    // Removed only while locked, and only if the name is still the file that
    // was locked.
    struct stat now {};
    if (::lstat(native.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        return {};
    if (::unlink(native.c_str()) != 0 && errno != ENOENT) return Failure(native, errno);
    return {};
}

namespace {

// The bits of a lock file in dir: read and write for the classes that may
// write the directory, nothing for the others, so that no one who cannot
// write the node can open the file to hold its lock.
mode_t LockMode(const struct stat& dir) {
    mode_t mode = S_IRUSR | S_IWUSR;
    if (dir.st_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
    if (dir.st_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
    return mode;
}

std::string Identity(const struct stat& st) {
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// Who holds the flock of the file st, as /proc/locks tells it (Linux):
// "process 1234, user root"; empty when it does not tell.
std::string HolderOf(const struct stat& st) {
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) return {};
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::string holder;
    char line[512];
    while (holder.empty() && std::fgets(line, sizeof line, locks) != nullptr) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters have
        // "->" before their kind.
        char kind[16] = {}, device[64] = {};
        long pid = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %63s", kind, &pid, device) == 3 &&
            std::string_view(kind) == "FLOCK" && std::string_view(device) == wanted && pid > 0) {
            holder = "process " + std::to_string(pid);
            struct stat proc {};
            if (::stat(("/proc/" + std::to_string(pid)).c_str(), &proc) == 0)
                holder += ", user " + UserNameOf(proc.st_uid);
        }
    }
    std::fclose(locks);
    return holder;
}

}  // namespace

IoStatus TryLockFile(const std::string& path, LockAttempt& attempt) {
    attempt = LockAttempt();
    if (HoldsNul(path)) return NulInPath(path);
    const std::string native = NativePath(path);
    const std::size_t slash = native.rfind('/');
    const std::string dirPath = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    struct stat dir {};
    if (::stat(dirPath.c_str(), &dir) != 0) return Failure(CodeOf(errno), dirPath, errno);
    const mode_t mode = LockMode(dir);
    // For writing, never through a link, never blocking on a FIFO. A new
    // file gets the directory's owner where the process may give it.
    constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    Fd fd(::open(native.c_str(), kFlags | O_CREAT | O_EXCL, mode));
    const bool created = fd.get() >= 0;
    if (!created && errno == EEXIST) fd = Fd(::open(native.c_str(), kFlags));
    if (fd.get() < 0) return NotOpened(native, errno, "not used as a lock");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failure(native, errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(native, st.st_mode, "not used as a lock");
    attempt.file = Identity(st);
    if (created && ::geteuid() == 0 && (st.st_uid != dir.st_uid || st.st_gid != dir.st_gid)) {
        [[maybe_unused]] const int chowned = ::fchown(fd.get(), dir.st_uid, dir.st_gid);
    }
    // The umask may have taken bits; a lock file of an earlier version may
    // have more. Only its owner (or a privileged process) can set them.
    if ((st.st_mode & 07777) != mode && (created || st.st_uid == ::geteuid() || ::geteuid() == 0)) {
        [[maybe_unused]] const int chmodded = ::fchmod(fd.get(), mode);
    }
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            attempt.busy = true;
            attempt.holder = HolderOf(st);
            return {};
        }
        return Failure(native, errno);
    }
    attempt.handle = fd.release();
    return {};
}

void UnlockFile(std::intptr_t handle) {
    // Closing the descriptor releases the lock.
    if (handle >= 0) ::close(static_cast<int>(handle));
}

}  // namespace Linkplan::detail::env
