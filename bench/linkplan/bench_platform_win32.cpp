// The Windows side: the calls of the library's env_win32.cpp, paths turned
// from UTF-8 into UTF-16 as there.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "bench_platform.h"

namespace linkplan_bench {

namespace {

// The first conversion only measures, the second fills the string. The length is passed
// explicitly, so no terminating null is counted. Empty input and a failed measurement both give an
// empty string.
std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length = static_cast<int>(utf8.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit length, so longer data goes out in pieces of at most 1 GiB: 2.5
        // GiB becomes 1, 1 and 0.5.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// A new file temp with the bytes, flushed, then moved over target.
bool WriteThenMove(const std::wstring& temp, const std::wstring& target, std::string_view bytes,
                   DWORD attributes) {
    const HANDLE file =
        ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    // Returns before the clean-up below, because with CREATE_NEW an existing temp was not made by
    // this call and must not be deleted.
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, bytes) && ::FlushFileBuffers(file);
    // The handle was opened without sharing, so it has to be closed before the move can succeed.
    // It is closed after a failed write as well.
    ok = ::CloseHandle(file) && ok;
    ok = ok && ::MoveFileExW(temp.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) ::DeleteFileW(temp.c_str());
    return ok;
}

std::wstring UniqueSuffix() {
    // Shared by the whole process and atomic, so concurrent calls draw different numbers; the
    // first is 1.
    static std::atomic<unsigned> counter{0};
    return std::to_wstring(counter.fetch_add(1) + 1);
}

}  // namespace

bool BaselineRead(const std::string& path, std::string& bytes) {
    const HANDLE file = ::CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Pipes and character devices are refused, since they have no fixed size or end to read to.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return false;
    }
    bytes.clear();
    LARGE_INTEGER size{};
    // The size only reserves memory. If it cannot be had, the loop still reads until ReadFile
    // succeeds with 0 bytes.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    bool ok = true;
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &n, nullptr)) {
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.append(chunk, n);
    }
    ::CloseHandle(file);
    return ok;
}

namespace {

bool BaselineReplace(const std::string& path, std::string_view bytes) {
    const std::wstring target = Widen(path);
    // The replacement is a new file with attributes of its own, so those worth keeping are copied
    // from the old one. When the lookup fails, the target is treated as new.
    DWORD keep = FILE_ATTRIBUTE_NORMAL;
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES) {
        if (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
        keep = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        // FILE_ATTRIBUTE_NORMAL is valid only alone, so it is set just when none of the four bits
        // is.
        if (keep == 0) keep = FILE_ATTRIBUTE_NORMAL;
    }
    // Finds where the file name begins, so that the temporary file lands in the target's directory
    // and the move stays on one volume. For C:\etc\a.cfg the cut is 7, giving
    // C:\etc\.linkplan-1.tmp; a bare name gives 0.
    std::size_t cut = target.size();
    while (cut > 0 && target[cut - 1] != L'\\' && target[cut - 1] != L'/' &&
           target[cut - 1] != L':') {
        --cut;
    }
    return WriteThenMove(target.substr(0, cut) + L".linkplan-" + UniqueSuffix() + L".tmp", target,
                         bytes, keep);
}

}  // namespace

bool BaselineWrite(const std::string&, const std::vector<FileImage>& files) {
    for (const auto& file : files) {
        // Stops at the first failure; files replaced before it stay replaced.
        if (!BaselineReplace(file.path, file.bytes)) return false;
    }
    return true;
}

// Both forms read with the same calls here, so they differ only in how they write.
bool PlainRead(const std::string& path, std::string& bytes) { return BaselineRead(path, bytes); }

bool PlainSafeWrite(const std::string& path, std::string_view bytes) {
    const std::wstring target = Widen(path);
    // Unlike BaselineReplace, this does not look at the old file's attributes, and the fixed name
    // means a leftover temporary file makes the write fail.
    return WriteThenMove(target + L".tmp", target, bytes, FILE_ATTRIBUTE_NORMAL);
}

// Windows has no file system in memory of its own; under Wine, a Unix
// directory on a tmpfs can be given as LINKPLAN_BENCH_DIR (Z:\dev\shm).
std::filesystem::path MemoryDirectory() { return {}; }

std::optional<bool> InMemory(const std::filesystem::path&) { return std::nullopt; }

}  // namespace linkplan_bench
