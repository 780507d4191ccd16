#pragma once

// What the Windows files of the operating system seam share: UTF-8 and
// UTF-16 at the boundary, failures with the system's text, a handle closed
// at the end of its scope, a write of all bytes.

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
#include <climits>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "env.h"

namespace Linkplan::detail::env::win32 {

inline int CheckedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) throw std::length_error("text too long");
    return static_cast<int>(size);
}

inline std::wstring Widen(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int length = CheckedLength(bytes.size());
    const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
    return wide;
}

inline std::wstring Widen(std::string_view utf8) { return Widen(utf8, CP_UTF8); }

inline std::string Narrow(std::wstring_view wide) {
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
inline std::string SystemMessage(DWORD err) {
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

inline IoStatus Failure(IoStatus::Code code, const std::string& path, DWORD err) {
    return {code, path + ": " + SystemMessage(err)};
}

inline IoStatus Failure(const std::string& path, DWORD err) {
    return Failure(IoStatus::Code::kFailed, path, err);
}

inline IoStatus::Code CodeOf(DWORD err) {
    return err == ERROR_PATH_NOT_FOUND || err == ERROR_FILE_NOT_FOUND ? IoStatus::Code::kMissing
                                                                      : IoStatus::Code::kFailed;
}

inline IoStatus NotRegular(const std::string& path, const char* kind, const char* outcome) {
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

inline bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

inline bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace Linkplan::detail::env::win32
