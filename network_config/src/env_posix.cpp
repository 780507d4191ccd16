// The operating system seam on Linux and other POSIX systems.
//
// Node paths arrive in Windows form: every "\" becomes "/" and a leading drive
// letter with its colon is dropped, so "C:\ProgramData\X\" maps to
// "/ProgramData/X/". The ANSI code page is Windows-1252.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "codepage_1252.h"
#include "env.h"
#include "posix_files.h"
#include "temp_name.h"

namespace Linkplan::detail::env {

using namespace posix;

namespace {

// The state of the temporary names' random bits: seeded once from the
// system, then stepped by a counter and mixed (splitmix64), so that a write
// asks the system for nothing to name its files. A forked child folds its
// process id in, so that parent and child do not walk the same names; a
// clash would only cost another attempt.
std::atomic<std::uint64_t> g_randomState{0};

void ForkedChild() {
    const auto pid = static_cast<std::uint64_t>(::getpid());
    g_randomState.fetch_xor((pid << 32) ^ pid);
}

std::uint64_t Seed() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        bits = static_cast<std::uint64_t>(now.tv_nsec) ^
               (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
               (static_cast<std::uint64_t>(::getpid()) << 40);
    }
    ::pthread_atfork(nullptr, nullptr, ForkedChild);
    return bits;
}

std::uint64_t RandomBits() {
    static const bool seeded = [] {
        g_randomState = Seed();
        return true;
    }();
    (void)seeded;
    std::uint64_t z = g_randomState.fetch_add(0x9E3779B97F4A7C15ULL) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Who the process is, as the file layer needs it, taken anew for each file:
// a host may change its effective user or groups between writes. The
// effective user and groups decide whether a file may be written and whose
// it stays.
struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;

    bool InGroup(gid_t g) const {
        return g == gid || std::find(groups.begin(), groups.end(), g) != groups.end();
    }
};

Identity Me() {
    Identity id;
    id.uid = ::geteuid();
    id.gid = ::getegid();
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        id.groups.resize(static_cast<std::size_t>(n));
        const int got = ::getgroups(n, id.groups.data());
        id.groups.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    return id;
}

// Whether the process may write a file of this mode and owner, as access()
// would say for the effective user and groups: a privileged process may
// write anything that has a write bit at all.
bool MayWrite(const struct stat& st, const Identity& me) {
    if ((st.st_mode & 0222) == 0) return false;
    if (me.uid == 0) return true;
    if (st.st_uid == me.uid) return (st.st_mode & S_IWUSR) != 0;
    if (me.InGroup(st.st_gid)) return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

// fsync of a directory; a file system that cannot flush directories
// (EINVAL) has nothing to make durable.
IoStatus SyncNativeDirectory(const std::string& dir) {
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() < 0) return Failure(CodeOf(errno), dir, errno);
    if (::fsync(d.get()) != 0 && errno != EINVAL) return Failure(dir, errno);
    return {};
}

}  // namespace

std::optional<std::string> GetVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// Taken once per process: every new interface asks for it.
std::string ComputerName() {
    static const std::string name = [] {
        char buffer[256] = {};
        if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
        return std::string(buffer);
    }();
    return name;
}

namespace posix {

std::string UserNameOf(uid_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found != nullptr && found->pw_name != nullptr) return found->pw_name;
    return std::to_string(uid);
}

}  // namespace posix

// Every read of a node asks for the name, and the lookup goes through the
// name service (opening and parsing the user database each time), so it is
// taken once per process, for the user the process then runs as.
std::string UserName() {
    static const std::string name = UserNameOf(::geteuid());
    return name;
}

std::string NativePath(const std::string& path) {
    std::string native = path;
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    const bool drive =
        native.size() >= 2 && native[1] == ':' &&
        ((native[0] >= 'A' && native[0] <= 'Z') || (native[0] >= 'a' && native[0] <= 'z'));
    if (drive) native.erase(0, 2);
    return native;
}

IoStatus ReadFile(const std::string& path, ByteBuffer& bytes) {
    if (HoldsNul(path)) return NulInPath(path);
    const std::string native = NativePath(path);
    Fd fd(OpenNoFollow(native));
    if (fd.get() < 0) return NotOpened(native, errno, "not read");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failure(native, errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(native, st.st_mode, "not read");
    // Straight into the buffer, sized for what the file held when looked at;
    // it grows if the file has grown since.
    std::size_t size = 0;
    bytes.Resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096);
    for (;;) {
        if (size == bytes.size()) bytes.Resize(2 * bytes.size());
        const ssize_t n = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failure(native, errno);
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    bytes.Resize(size);
    return {};
}

Directory::~Directory() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

IoStatus Directory::Open(const std::string& path) {
    if (HoldsNul(path)) return NulInPath(path);
    path_ = NativePath(path);
    if (path_.empty() || path_.back() != '/') path_ += '/';
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure(CodeOf(errno), path_, errno);
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    handle_ = fd;
    open_ = true;
    return {};
}

IoStatus Directory::ReplaceFile(std::string_view name, std::string_view bytes) {
    const std::string file(name);
    const int dir = static_cast<int>(handle_);
    // The full path is made only for a message, keeping errno for it.
    struct Native {
        const std::string& dir;
        const std::string& file;
        operator std::string() const {
            const int err = errno;
            std::string path = dir + file;
            errno = err;
            return path;
        }
    } const native{path_, file};

    // Only what reads as a regular file is replaced. Bits and owner are kept
    // from the entry itself, never from what a link points to: a link is
    // replaced as a new file would be made.
    struct stat old {};
    const bool exists = ::fstatat(dir, file.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    const bool keep = exists && S_ISREG(old.st_mode);
    if (exists && !keep) {
        struct stat target {};
        const bool link = S_ISLNK(old.st_mode);
        if (!link) return NotRegular(native, old.st_mode, "not replaced");
        if (::fstatat(dir, file.c_str(), &target, 0) == 0 && !S_ISREG(target.st_mode))
            return NotRegular(native, target.st_mode, "not replaced");
    }
    // A file without any write permission is read-only, also for a process
    // that could override the bits: renaming over it would bypass the
    // protection.
    const Identity me = Me();
    if (keep && !MayWrite(old, me)) return Failure(native, EACCES);

    // Made with the old file's bits where it had some; the umask of the
    // moment may take some of them, which fchmod then gives back. A new file
    // gets what the umask of the moment leaves.
    const mode_t mode = keep ? (old.st_mode & 0777) : 0666;
    // The temporary is held locked (flock) from its creation until after its
    // rename, so that taking the node's lock never removes it (see
    // RemoveUnusedTemporary). One that a remover locked or removed between
    // its creation and its lock is left to that remover, and another name is
    // tried. A file system without flock writes as before, unlocked.
    std::string temp;
    Fd fd(-1);
    int err = EEXIST;
    for (int attempt = 0; attempt < 16 && fd.get() < 0; ++attempt) {
        temp = TempFileName(RandomBits());
        Fd made(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (made.get() < 0) {
            err = errno;
            if (err != EEXIST) break;
            continue;
        }
        struct stat st {};
        const bool locked = ::flock(made.get(), LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno == EWOULDBLOCK) continue;
        if (::fstat(made.get(), &st) == 0 && st.st_nlink == 0) continue;
        fd = std::move(made);
    }
    if (fd.get() < 0) return Failure(native, err);
    auto fail = [&](int error) {
        ::unlinkat(dir, temp.c_str(), 0);
        return Failure(native, error);
    };
    if (keep) {
        // Keeping the owner only works for a privileged process; others
        // already own what they create. The owner first: a change of owner
        // may clear mode bits.
        if (old.st_uid != me.uid || old.st_gid != me.gid) {
            [[maybe_unused]] const int chowned = ::fchown(fd.get(), old.st_uid, old.st_gid);
        }
        if (::fchmod(fd.get(), mode) != 0) return fail(errno);
    }
    if (!WriteAll(fd.get(), bytes)) return fail(errno);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (::renameat(dir, temp.c_str(), dir, file.c_str()) != 0) return fail(errno);
    // Closed only now, which releases the temporary's lock; its bytes are
    // already on disk.
    return {};
}

// A file system that cannot flush directories (EINVAL) has nothing to make
// durable.
IoStatus Directory::Sync() {
    if (::fsync(static_cast<int>(handle_)) != 0 && errno != EINVAL) return Failure(path_, errno);
    return {};
}

IoStatus CreateDirectories(const std::string& path, bool* created) {
    if (created != nullptr) *created = false;
    if (HoldsNul(path)) return NulInPath(path);
    const std::string native = NativePath(path);
    std::size_t pos = 0;
    while (pos <= native.size()) {
        std::size_t next = native.find('/', pos);
        if (next == std::string::npos) next = native.size();
        const std::string prefix = native.substr(0, next);
        pos = next + 1;
        if (prefix.empty() || prefix.back() == '/') continue;
        if (::mkdir(prefix.c_str(), 0777) != 0) {
            if (errno == EEXIST) continue;
            return Failure(prefix, errno);
        }
        if (created != nullptr) *created = true;
        // The new directory's entry in its parent.
        const std::size_t slash = prefix.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
        if (auto synced = SyncNativeDirectory(parent); !synced.ok()) return synced;
    }
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) return Failure(native, errno);
    if (!S_ISDIR(st.st_mode)) return Failure(native, ENOTDIR);
    return {};
}

void DebugOutput(std::string_view line) {
    ::syslog(LOG_USER | LOG_DEBUG, "%.*s", static_cast<int>(line.size()), line.data());
}

std::string AnsiToUtf8(std::string_view bytes) { return Cp1252ToUtf8(bytes); }

std::string Utf8ToAnsi(std::string_view text) { return Utf8ToCp1252(text); }

}  // namespace Linkplan::detail::env
