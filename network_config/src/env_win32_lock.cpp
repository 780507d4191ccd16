// The operating system seam on Windows, for the node's lock: the lock file
// (held open without sharing) and the listing and removal of a directory's
// files.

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

}  // namespace Linkplan::detail::env
