// The POSIX side: the calls of the library's env_posix.cpp, and the plain
// safe writes.

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "bench_platform.h"

namespace linkplan_bench {

namespace {

// A write may take fewer bytes than offered, so the view is cut by the number taken and the rest
// offered again: 4 of 10 taken leaves 6. An empty view succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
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

}  // namespace

bool BaselineRead(const std::string& path, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0;
    std::size_t size = 0;
    // The extra byte leaves room for the read that finds the end. A file of 100 bytes gets a
    // buffer of 101: the first read can return 100, the next has one byte of room and returns 0.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    while (ok) {
        // Reached only when the file has grown since the fstat; a read with no room would return 0
        // and look like the end.
        if (size == bytes.size()) bytes.resize(2 * bytes.size());
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    ::close(fd);
    return ok;
}

bool BaselineWrite(const std::string& dir, const std::vector<FileImage>& files) {
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return false;
    static std::uint64_t counter = 0;
    bool ok = true;
    for (const auto& file : files) {
        // The calls below are relative to the open directory, so only the last component is
        // needed. Without a slash, npos + 1 wraps to 0 and the whole path is the name.
        const std::string name = file.path.substr(file.path.rfind('/') + 1);
        struct stat old {};
        const bool exists = ::fstatat(d, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
        // A symbolic link is seen as itself and refused. A target without any write bit is refused
        // too, since a rename needs no write permission on the file it replaces.
        if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0)) {
            ok = false;
            break;
        }
        const std::string temp = ".linkplan-" + std::to_string(++counter % 10000000000) + ".tmp";
        const int fd = ::openat(d, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                exists ? (old.st_mode & 0777) : 0666);
        if (fd < 0) {
            ok = false;
            break;
        }
        // The bytes are flushed before the rename, so that after a crash the name does not lead to
        // contents that never reached the disk.
        ok = WriteAll(fd, file.bytes) && ::fsync(fd) == 0;
        // The close stands first so that it runs even after a failed write.
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::renameat(d, temp.c_str(), d, name.c_str()) == 0;
        // Only the current temporary file is removed; files renamed earlier in the loop stay
        // replaced.
        if (!ok) {
            ::unlinkat(d, temp.c_str(), 0);
            break;
        }
    }
    // One flush after the loop covers all the renames in the directory.
    ok = ok && ::fsync(d) == 0;
    ::close(d);
    return ok;
}

namespace {

// Flushing a file does not cover its directory entry, so a rename needs this to be durable.
bool SyncDirectory(const std::string& dir) {
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return false;
    const bool ok = ::fsync(d) == 0;
    ::close(d);
    return ok;
}

}  // namespace

bool PlainRead(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bytes.clear();
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool PlainSafeWrite(const std::string& path, std::string_view bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    // The name is fixed, so with O_EXCL a leftover temporary file makes the open fail.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return SyncDirectory(dir);
}

std::filesystem::path MemoryDirectory() {
    // An unknown answer does not equal true, so it counts as no memory directory.
    if (InMemory("/dev/shm") == true) return "/dev/shm";
    return {};
}

std::optional<bool> InMemory(const std::filesystem::path& dir) {
    struct statfs st {};
    if (::statfs(dir.c_str(), &st) != 0) return std::nullopt;
    return st.f_type == TMPFS_MAGIC;
}

}  // namespace linkplan_bench
