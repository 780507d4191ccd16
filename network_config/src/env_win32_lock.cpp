// The operating system seam on Windows, for the node's lock: the lock file
// (a byte-range lock on it) and the listing and removal of a directory's
// files.

#include <string>

#include "env.h"
#include "win32_files.h"

namespace Linkplan::detail::env {

using namespace win32;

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

namespace {

// How recently a temporary may have been written and still belong to a write
// under way: a writer closes its temporary just before it moves it.
constexpr ULONGLONG kFreshTemporary = 60ULL * 10000000ULL;  // 60 s in 100 ns

bool Fresh(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return ticks(now) < ticks(data.ftLastWriteTime) + kFreshTemporary;
}

}  // namespace

// A writer holds its temporary open without sharing until just before it
// moves it over the file, so deleting one that a write still uses fails with
// a sharing violation; one written in the last minute is left too, for the
// moment between the close and the move.
IoStatus RemoveUnusedTemporary(const std::string& path, bool& inUse) {
    inUse = false;
    if (HoldsNul(path)) return NulInPath(path);
    if (Fresh(Widen(path))) {
        inUse = true;
        return {};
    }
    if (!::DeleteFileW(Widen(path).c_str())) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_SHARING_VIOLATION) {
            inUse = true;
            return {};
        }
        if (err == ERROR_FILE_NOT_FOUND) return {};
        return Failure(CodeOf(err), path, err);
    }
    return {};
}

namespace {

// The byte locked: far past anything the file holds, so that the holder's
// process id at its start stays readable.
constexpr DWORD kLockedHigh = 0x40000000;

bool LockByte(HANDLE file) {
    OVERLAPPED at{};
    at.OffsetHigh = kLockedHigh;
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) !=
           FALSE;
}

// The holder writes its process id at the start of the file; a writer that
// finds the lock busy reads it from there.
void RecordHolder(HANDLE file) {
    const std::string text = "process " + std::to_string(::GetCurrentProcessId()) + "\r\n";
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(file, zero, nullptr, FILE_BEGIN)) return;
    if (WriteAll(file, text)) ::SetEndOfFile(file);
}

std::string RecordedHolder(HANDLE file) {
    char buffer[64] = {};
    DWORD n = 0;
    OVERLAPPED at{};
    if (!::ReadFile(file, buffer, sizeof buffer - 1, &n, &at)) return {};
    std::string text(buffer, n);
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string::npos || !text.starts_with("process ")) return {};
    return text.substr(0, end);
}

}  // namespace

// The lock is a byte-range lock on the open file. The file is shared for
// reading and writing, so that another process that merely opens it blocks
// nothing; one that opens it without sharing makes it busy.
IoStatus TryLockFile(const std::string& path, LockAttempt& attempt) {
    attempt = LockAttempt();
    if (HoldsNul(path)) return NulInPath(path);
    HANDLE raw = ::CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        if (err == ERROR_SHARING_VIOLATION) {
            attempt.busy = true;
            return {};
        }
        return Failure(CodeOf(err), path, err);
    }
    Handle file(raw);
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return NotRegular(path, "a device or a pipe", "not used as a lock");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info)) return Failure(path, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return NotRegular(path, "a link or another reparse point", "not used as a lock");
    attempt.file = std::to_string(info.dwVolumeSerialNumber) + ":" +
                   std::to_string((static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
                                  info.nFileIndexLow);
    if (!LockByte(file.get())) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) return Failure(path, err);
        attempt.busy = true;
        attempt.holder = RecordedHolder(file.get());
        return {};
    }
    RecordHolder(file.get());
    attempt.handle = reinterpret_cast<std::intptr_t>(raw);
    file.Release();
    return {};
}

void UnlockFile(std::intptr_t handle) {
    if (handle != -1 && handle != 0) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace Linkplan::detail::env
