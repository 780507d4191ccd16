/*
 * Converts text between UTF-8 and UTF-16, checking it in full before the Windows API sees it. Both
 * directions take the same steps: empty text returns at once, malformed text throws with the
 * offset of the fault, and text longer than INT_MAX throws because the API counts in int. One API
 * call then measures the result and a second fills a string of that size. The checks must come
 * first, since the API calls pass no flags and would replace malformed text instead of failing.
 */
#include "win32/utf16_win32.h"

#include <windows.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace Quillon::Platform {
namespace {

// The offset of the first byte that does not begin a well-formed sequence
// (overlong forms, surrogates and values past U+10FFFF included), or the size.
std::size_t FirstInvalid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned low = 0x80;  // bounds of the second byte
        unsigned high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After 0xE0, a second byte below 0xA0 would encode a value under U+0800; after 0xED,
            // one above 0x9F would encode a surrogate.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // After 0xF0, a second byte below 0x90 would encode a value under U+10000; after 0xF4,
            // one above 0x8F would pass U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        // A sequence cut off by the end is reported at its lead byte: for 'a', 0xE2, 0x98 the
        // result is 1, as 1 + 3 exceeds 3.
        if (i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            const unsigned lo = k == 1 ? low : 0x80;
            const unsigned hi = k == 1 ? high : 0xBF;
            if (next < lo || next > hi) return i;
        }
        i += length;
    }
    return i;
}

}  // namespace

std::wstring Utf8ToUtf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (const std::size_t bad = FirstInvalid(utf8); bad != utf8.size()) {
        throw std::invalid_argument("text is not valid UTF-8 (at byte " + std::to_string(bad) +
                                    ")");
    }
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::invalid_argument("text of " + std::to_string(utf8.size()) +
                                    " bytes is too long for the Windows API");
    }
    const int length = static_cast<int>(utf8.size());
    // With an explicit length the count includes no terminator, so it is exactly the size of the
    // string.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string Utf16ToUtf8(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const wchar_t unit = utf16[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A high half followed by a low one is stepped over as a pair; a low half reached on its
        // own is therefore always unpaired.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            ++i;
        } else if (high || low) {
            throw std::invalid_argument("text is not valid UTF-16 (at unit " + std::to_string(i) +
                                        ")");
        }
    }
    if (utf16.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::invalid_argument("text of " + std::to_string(utf16.size()) +
                                    " units is too long for the Windows API");
    }
    const int length = static_cast<int>(utf16.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

}  // namespace Quillon::Platform
