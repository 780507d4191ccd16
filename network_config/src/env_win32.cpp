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
#include "win32_files.h"

namespace Linkplan::detail::env {

using namespace win32;

namespace {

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

IoStatus ReadFile(const std::string& path, ByteBuffer& bytes) {
    if (HoldsNul(path)) return NulInPath(path);
    Handle file(::CreateFileW(Widen(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        const DWORD err = ::GetLastError();
        return Failure(CodeOf(err), path, err);
    }
    // Opened as it is, never through a link (a reparse point), then looked
    // at through the handle.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return NotRegular(path, "a device or a pipe", "not read");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) return Failure(path, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return NotRegular(path, "a link or another reparse point", "not read");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return NotRegular(path, "a directory", "not read");
    // Straight into the buffer, sized for what the file held when looked at;
    // it grows if the file has grown since. One call reads at most 64 KiB.
    LARGE_INTEGER known{};
    std::size_t size = 0;
    bytes.Resize(::GetFileSizeEx(file.get(), &known) && known.QuadPart > 0
                     ? static_cast<std::size_t>(known.QuadPart) + 1
                     : 65536);
    for (;;) {
        if (size == bytes.size()) bytes.Resize(2 * bytes.size());
        DWORD n = 0;
        const auto ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - size, 65536));
        if (!::ReadFile(file.get(), bytes.data() + size, ask, &n, nullptr)) {
            return Failure(path, ::GetLastError());
        }
        if (n == 0) break;
        size += n;
    }
    bytes.Resize(size);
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
