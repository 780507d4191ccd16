#pragma once

// Text as the commands show it on a terminal: node files, parameters and
// arguments may hold anything, and a control character (an ESC sequence
// above all) must not reach the terminal as itself.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tools {

namespace shown_detail {

inline constexpr char kHex[] = "0123456789ABCDEF";

inline void Byte(std::string& out, unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

// The length of the valid UTF-8 sequence at text[i] (1 for ASCII), or 0.
inline std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1Fu, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0Fu, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace shown_detail

// The text with every control character escaped: C0 controls (TAB, CR and LF
// included) and DEL as \xNN, C1 controls as \uNNNN, and each byte that is not
// part of valid UTF-8 as \xNN. Everything else stays as it is.
inline std::string Shown(std::string_view text) {
    using namespace shown_detail;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t len = SequenceLength(text, i);
        if (len == 0 || (len == 1 && (b < 0x20 || b == 0x7F))) {
            // Not valid UTF-8, or a C0 control or DEL.
            Byte(out, b);
            ++i;
        } else if (len == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F: the C1 controls, CSI among them.
            const auto c = static_cast<unsigned char>(text[i + 1]);
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            i += 2;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace Tools
