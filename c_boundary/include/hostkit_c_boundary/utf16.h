#pragma once

// UTF-8 <-> UTF-16, for the text that crosses to the operating system (the
// names Windows' wide functions take, window texts): the one converter of
// the libraries' C faces and Win32 files. Text that is not well formed is
// refused, never passed on in part or replaced.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace HostKit::CBoundary {

// The UTF-16 form of text (Unit: char16_t, or wchar_t on Windows), or
// nothing when text is not valid UTF-8 (an overlong form, a surrogate, a
// value past U+10FFFF, a cut sequence); then bad is the offset of the first
// byte that is wrong.
template <class Unit = char16_t>
std::optional<std::basic_string<Unit>> Utf8ToUtf16(std::string_view text, std::size_t& bad) {
    static_assert(sizeof(Unit) >= 2, "UTF-16 needs units of 16 bits");
    std::basic_string<Unit> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t value = lead;
        char32_t least = 0;
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead < 0xE0) {
                length = 2;
                value = lead & 0x1Fu;
                least = 0x80;
            } else if (lead >= 0xE0 && lead < 0xF0) {
                length = 3;
                value = lead & 0x0Fu;
                least = 0x800;
            } else if (lead >= 0xF0 && lead < 0xF5) {
                length = 4;
                value = lead & 0x07u;
                least = 0x10000;
            } else {
                bad = i;
                return std::nullopt;
            }
            for (std::size_t k = 1; k < length; ++k) {
                if (i + k >= text.size() ||
                    (static_cast<unsigned char>(text[i + k]) & 0xC0u) != 0x80u) {
                    bad = i;
                    return std::nullopt;
                }
                value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            }
            if (value < least || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
                bad = i;
                return std::nullopt;
            }
        }
        if (value >= 0x10000) {
            value -= 0x10000;
            out.push_back(static_cast<Unit>(0xD800 + (value >> 10)));
            out.push_back(static_cast<Unit>(0xDC00 + (value & 0x3FFu)));
        } else {
            out.push_back(static_cast<Unit>(value));
        }
        i += length;
    }
    return out;
}

// The UTF-8 form of text, or nothing when it holds a surrogate without its
// other half; then bad is the offset of that unit.
template <class Unit>
std::optional<std::string> Utf16ToUtf8(std::basic_string_view<Unit> text, std::size_t& bad) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t value = static_cast<char32_t>(text[i]) & 0xFFFFu;
        if (value >= 0xD800 && value < 0xE000) {
            const char32_t next =
                i + 1 < text.size() ? static_cast<char32_t>(text[i + 1]) & 0xFFFFu : 0;
            if (value >= 0xDC00 || next < 0xDC00 || next >= 0xE000) {
                bad = i;
                return std::nullopt;
            }
            value = 0x10000 + ((value - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        if (value < 0x80) {
            out.push_back(static_cast<char>(value));
        } else if (value < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (value >> 6)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (value >> 12)));
            out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (value >> 18)));
            out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return out;
}

}  // namespace HostKit::CBoundary
