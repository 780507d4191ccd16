// The operating system seam on Windows.
//
// Every call goes through the wide-character API; UTF-8 text becomes UTF-16
// at this boundary and back. Paths are used exactly as composed. The ANSI
// code page is the system's own (GetACP).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> maps ReplaceFile onto ReplaceFileW; the seam's function of
// that name is ours.
#undef ReplaceFile

#include <algorithm>
#include <atomic>
#include <climits>
#include <iterator>
#include <stdexcept>

#include "env.h"
#include "temp_name.h"

namespace Linkplan::detail::env {

namespace {

int CheckedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long");
    return static_cast<int>(size);
}

std::wstring Widen(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int length = CheckedLength(bytes.size());
    const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
    return wide;
}

std::wstring Widen(std::string_view utf8) { return Widen(utf8, CP_UTF8); }

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int length = CheckedLength(wide.size());
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

// The system's text for an error code as one line: FormatMessageW ends its
// texts with CR LF, and a few hold line breaks inside.
std::string SystemMessage(DWORD err) {
    wchar_t buffer[1024];
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, err,
                         0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    std::wstring text(buffer, n);
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    while (!text.empty() && text.back() == L' ') text.pop_back();
    if (text.empty()) return "error " + std::to_string(err);
    return Narrow(text);
}

IoStatus Failure(IoStatus::Code code, const std::string& path, DWORD err) {
    return {code, path + ": " + SystemMessage(err)};
}

IoStatus Failure(const std::string& path, DWORD err) {
    return Failure(IoStatus::Code::kFailed, path, err);
}

IoStatus::Code CodeOf(DWORD err) {
    return err == ERROR_PATH_NOT_FOUND || err == ERROR_FILE_NOT_FOUND ? IoStatus::Code::kMissing
                                                                      : IoStatus::Code::kFailed;
}

IoStatus NotRegular(const std::string& path, const char* kind, const char* outcome) {
    return {IoStatus::Code::kFailed, path + ": not a regular file (" + kind + "): " + outcome};
}

// Closes a handle when it goes out of scope.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    void Release() { h_ = INVALID_HANDLE_VALUE; }
    bool Close() {
        if (!valid()) return true;
        const BOOL ok = ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok != FALSE;
    }

  private:
    HANDLE h_;
};

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Bits that differ between calls, processes and moments; a clash only costs
// another attempt.
std::uint64_t UniqueBits() {
    static std::atomic<unsigned> counter{0};
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    std::uint64_t mix = static_cast<std::uint64_t>(now.QuadPart);
    mix ^= static_cast<std::uint64_t>(::GetCurrentProcessId()) << 20;
    mix ^= static_cast<std::uint64_t>(::GetCurrentThreadId()) << 40;
    mix += 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
    mix ^= mix >> 29;
    mix *= 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 32;
    return mix;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDirectory(const std::wstring& path) {
    const DWORD attrs = ::GetFileAttributesW(path.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Length of the part of a path that names no directory to create: a drive
// ("C:", "C:\"), a UNC share ("\\server\share\") or the root.
std::size_t RootLength(const std::wstring& path) {
    std::size_t i = 0;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        i = 2;
        for (int part = 0; part < 2; ++part) {
            while (i < path.size() && !IsSeparator(path[i])) ++i;
            if (i < path.size()) ++i;
        }
        return i;
    }
    if (path.size() >= 2 && path[1] == L':') i = 2;
    while (i < path.size() && IsSeparator(path[i])) ++i;
    return i;
}

}  // namespace

std::optional<std::string> GetVariable(const char* name) {
    const std::wstring wname = Widen(name);
    std::wstring value(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD n = ::GetEnvironmentVariableW(wname.c_str(), value.data(),
                                                  static_cast<DWORD>(value.size()));
        if (n == 0) {
            if (::GetLastError() != ERROR_SUCCESS) return std::nullopt;
            return std::string();
        }
        if (n < value.size()) {
            value.resize(n);
            return Narrow(value);
        }
        // Too small: n is the size needed, terminator included.
        value.assign(n, L'\0');
    }
}

// The names are taken once per process: every new interface asks for them.
std::string ComputerName() {
    static const std::string name = [] {
        wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = static_cast<DWORD>(std::size(buffer));
        if (!::GetComputerNameW(buffer, &size)) return std::string();
        return Narrow(std::wstring_view(buffer, size));
    }();
    return name;
}

namespace {

std::string LookUpUserName() {
    std::wstring name(257, L'\0');  // a user name has at most 256 characters
    DWORD size = static_cast<DWORD>(name.size());
    if (!::GetUserNameW(name.data(), &size)) {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
        name.assign(size, L'\0');
        if (!::GetUserNameW(name.data(), &size)) return {};
    }
    // size counts the terminator.
    name.resize(size > 0 ? size - 1 : 0);
    return Narrow(name);
}

}  // namespace

std::string UserName() {
    static const std::string name = LookUpUserName();
    return name;
}

std::string NativePath(const std::string& path) { return path; }

IoStatus ReadFile(const std::string& path, std::string& bytes) {
    if (HoldsNul(path)) return NulInPath(path);
    Handle file(::CreateFileW(Widen(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD err = ::GetLastError();
        return Failure(CodeOf(err), path, err);
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return NotRegular(path, "a device or a pipe", "not read");
    bytes.clear();
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr)) {
            return Failure(path, ::GetLastError());
        }
        if (n == 0) break;
        bytes.append(chunk, n);
    }
    return {};
}

Directory::~Directory() = default;

IoStatus Directory::Open(const std::string& path) {
    if (HoldsNul(path)) return NulInPath(path);
    path_ = path;
    if (path_.empty() || (path_.back() != '\\' && path_.back() != '/')) path_ += '\\';
    const DWORD attrs = ::GetFileAttributesW(Widen(path_).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        return Failure(CodeOf(err), path_, err);
    }
    if ((attrs & FILE_ATTRIBUTE_DIRECTORY) == 0) return Failure(path_, ERROR_DIRECTORY);
    open_ = true;
    return {};
}

IoStatus Directory::ReplaceFile(std::string_view name, std::string_view bytes) {
    const std::string path = path_ + std::string(name);
    const std::wstring target = Widen(path);

    DWORD keep = FILE_ATTRIBUTE_NORMAL;
    const DWORD old = ::GetFileAttributesW(target.c_str());
    // A link is itself replaced, as a new file; what it points to is left
    // alone.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        if (old & FILE_ATTRIBUTE_DIRECTORY) return NotRegular(path, "a directory", "not replaced");
        if (old & FILE_ATTRIBUTE_DEVICE) return NotRegular(path, "a device", "not replaced");
        // Moving a new file over a read-only one would bypass the protection.
        if (old & FILE_ATTRIBUTE_READONLY) return Failure(path, ERROR_ACCESS_DENIED);
        keep = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (keep == 0) keep = FILE_ATTRIBUTE_NORMAL;
    }

    const std::wstring dir = Widen(path_);
    std::wstring temp;
    HANDLE raw = INVALID_HANDLE_VALUE;
    DWORD err = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 16 && raw == INVALID_HANDLE_VALUE; ++attempt) {
        temp = dir + Widen(TempFileName(UniqueBits()));
        raw = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, keep, nullptr);
        if (raw == INVALID_HANDLE_VALUE) {
            err = ::GetLastError();
            if (err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
        }
    }
    if (raw == INVALID_HANDLE_VALUE) return Failure(CodeOf(err), path, err);

    Handle file(raw);
    auto fail = [&](DWORD code) {
        file.Close();
        ::DeleteFileW(temp.c_str());
        return Failure(path, code);
    };
    if (!WriteAll(file.get(), bytes)) return fail(::GetLastError());
    if (!::FlushFileBuffers(file.get())) return fail(::GetLastError());
    if (!file.Close()) return fail(::GetLastError());
    if (!::MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(::GetLastError());
    }
    return {};
}

// MoveFileExW with MOVEFILE_WRITE_THROUGH has made each rename durable, and
// so has CreateDirectoryW each new directory: nothing is left to flush.
IoStatus Directory::Sync() { return {}; }

IoStatus CreateDirectories(const std::string& path, bool* created) {
    if (created != nullptr) *created = false;
    if (HoldsNul(path)) return NulInPath(path);
    const std::wstring wide = Widen(path);
    std::size_t pos = RootLength(wide);
    while (pos < wide.size()) {
        std::size_t end = pos;
        while (end < wide.size() && !IsSeparator(wide[end])) ++end;
        if (end > pos) {
            const std::wstring prefix = wide.substr(0, end);
            // An existing directory may refuse creation with another error
            // than ERROR_ALREADY_EXISTS (no right to create in its parent).
            if (::CreateDirectoryW(prefix.c_str(), nullptr)) {
                if (created != nullptr) *created = true;
            } else {
                const DWORD err = ::GetLastError();
                if (!IsDirectory(prefix)) {
                    return Failure(Narrow(prefix),
                                   err == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : err);
                }
            }
        }
        pos = end + 1;
    }
    if (!IsDirectory(wide)) return Failure(path, ERROR_PATH_NOT_FOUND);
    return {};
}

IoStatus ListDirectory(const std::string& path, std::vector<std::string>& names) {
    if (HoldsNul(path)) return NulInPath(path);
    names.clear();
    std::wstring pattern = Widen(path);
    if (!pattern.empty() && !IsSeparator(pattern.back())) pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_FILE_NOT_FOUND) return {};
        return Failure(CodeOf(err), path, err);
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(Narrow(name));
    } while (::FindNextFileW(find, &found));
    const DWORD err = ::GetLastError();
    ::FindClose(find);
    if (err != ERROR_NO_MORE_FILES) return Failure(path, err);
    return {};
}

IoStatus RemoveFile(const std::string& path) {
    if (HoldsNul(path)) return NulInPath(path);
    if (!::DeleteFileW(Widen(path).c_str())) {
        const DWORD err = ::GetLastError();
        return Failure(CodeOf(err), path, err);
    }
    return {};
}

// The lock is the open file itself: no sharing, so every other open of it
// fails with a sharing violation until the handle is closed.
IoStatus TryLockFile(const std::string& path, std::intptr_t& handle, bool& busy) {
    busy = false;
    if (HoldsNul(path)) return NulInPath(path);
    HANDLE raw = ::CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_SHARING_VIOLATION) {
            busy = true;
            return {};
        }
        return Failure(CodeOf(err), path, err);
    }
    Handle file(raw);
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return NotRegular(path, "a device or a pipe", "not used as a lock");
    handle = reinterpret_cast<std::intptr_t>(raw);
    file.Release();
    return {};
}

void UnlockFile(std::intptr_t handle) {
    if (handle != -1 && handle != 0) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

void DebugOutput(std::string_view line) { ::OutputDebugStringW(Widen(line).c_str()); }

std::string AnsiToUtf8(std::string_view bytes) { return Narrow(Widen(bytes, ::GetACP())); }

std::string Utf8ToAnsi(std::string_view text) {
    const UINT codePage = ::GetACP();
    const std::wstring wide = Widen(text);
    // A system whose ANSI code page is UTF-8 holds every character.
    if (codePage == CP_UTF8) return Narrow(wide);
    if (wide.empty()) return {};
    const int length = CheckedLength(wide.size());
    // No best fit: what the code page cannot hold becomes "?", not a
    // look-alike letter.
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    int needed =
        ::WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, "?", nullptr);
    if (needed <= 0 && ::GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        needed =
            ::WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, "?", nullptr);
    }
    if (needed <= 0) return {};
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), needed, "?", nullptr);
    return bytes;
}

}  // namespace Linkplan::detail::env
