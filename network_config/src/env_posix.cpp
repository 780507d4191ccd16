// The operating system seam on Linux and other POSIX systems.
//
// Node paths arrive in Windows form: every "\" becomes "/" and a leading drive
// letter with its colon is dropped, so "C:\ProgramData\X\" maps to
// "/ProgramData/X/". The ANSI code page is Windows-1252.

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "codepage_1252.h"
#include "env.h"

namespace Linkplan::detail::env {

namespace {

IoStatus Failure(IoStatus::Code code, const std::string& native, int err) {
    return {code, native + ": " + std::system_category().message(err)};
}

IoStatus Failure(const std::string& native, int err) {
    return Failure(IoStatus::Code::kFailed, native, err);
}

// Closes a descriptor when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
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

std::string RandomSuffix() {
    unsigned char raw[6] = {};
    if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
        const auto seed =
            static_cast<unsigned long>(::getpid()) ^ reinterpret_cast<std::uintptr_t>(raw);
        for (std::size_t k = 0; k < sizeof raw; ++k)
            raw[k] = static_cast<unsigned char>(seed >> (k * 5));
    }
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    std::string s;
    for (unsigned char c : raw) s += kDigits[c & 31];
    return s;
}

void SyncDirectory(const std::string& dir) {
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) ::fsync(d.get());
}

}  // namespace

std::optional<std::string> GetVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string ComputerName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

namespace {

std::string LookUpUserName(uid_t uid) {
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

}  // namespace

// Every read of a node asks for the name, and the lookup goes through the
// name service (opening and parsing the user database each time), so the
// name is kept for the user the process runs as and looked up again only
// when that user changes.
std::string UserName() {
    static std::mutex mutex;
    static std::optional<std::pair<uid_t, std::string>> cached;
    const uid_t uid = ::geteuid();
    const std::lock_guard<std::mutex> lock(mutex);
    if (!cached || cached->first != uid) cached.emplace(uid, LookUpUserName(uid));
    return cached->second;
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

IoStatus ReadFile(const std::string& path, std::string& bytes) {
    const std::string native = NativePath(path);
    Fd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Failure(
            errno == ENOENT ? IoStatus::Code::kMissingDirectory : IoStatus::Code::kFailed, native,
            errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Failure(native, errno);
    if (S_ISDIR(st.st_mode)) return Failure(native, EISDIR);
    bytes.clear();
    if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failure(native, errno);
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return {};
}

IoStatus ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string native = NativePath(path);
    const std::size_t slash = native.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? native : native.substr(slash + 1);

    struct stat old {};
    const bool exists = ::stat(native.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return Failure(native, EISDIR);
        // A file without any write permission is read-only, also for a
        // process that could override the bits: renaming over it would
        // bypass the protection.
        if ((old.st_mode & 0222) == 0 || ::access(native.c_str(), W_OK) != 0) {
            return Failure(native, EACCES);
        }
    }

    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        temp = dir + "." + base + "." + RandomSuffix() + ".tmp";
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) {
        const int err = errno;
        return Failure(err == ENOENT ? IoStatus::Code::kMissingDirectory : IoStatus::Code::kFailed,
                       native, err);
    }
    Fd fd(raw);
    auto fail = [&](int err) {
        ::close(fd.release());
        ::unlink(temp.c_str());
        return Failure(native, err);
    };
    if (exists) {
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) return fail(errno);
        // Keeping the owner only works for a privileged process; others
        // already own what they create.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
        }
    }
    if (!WriteAll(fd.get(), bytes)) return fail(errno);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (::close(fd.release()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(native, err);
    }
    if (::rename(temp.c_str(), native.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return Failure(native, err);
    }
    SyncDirectory(dir);
    return {};
}

IoStatus CreateDirectories(const std::string& path) {
    const std::string native = NativePath(path);
    std::string prefix;
    std::size_t pos = 0;
    while (pos <= native.size()) {
        std::size_t next = native.find('/', pos);
        if (next == std::string::npos) next = native.size();
        prefix = native.substr(0, next);
        pos = next + 1;
        if (prefix.empty() || prefix.back() == '/') continue;
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return Failure(prefix, errno);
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
