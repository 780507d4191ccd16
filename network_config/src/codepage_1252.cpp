/*
 * Converts text between Windows-1252 and UTF-8. Both directions copy each ASCII run whole and
 * convert only the character that stops it, sharing one table for bytes 0x80 to 0x9F, so what one
 * decodes the other encodes back.
 */
#include "codepage_1252.h"

#include <array>
#include <cstdint>

#include "unicode.h"

namespace Linkplan::detail {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Returns the byte for cp, or -1 when the code page has none; U+20AC sits at index 0 of the table
// and gives 0x80.
int EncodeOne(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        if (kHigh[k] == cp) return static_cast<int>(0x80 + k);
    }
    return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        // Copy the ASCII run at once: scripts are almost all ASCII.
        const std::size_t j = i + AsciiPrefix(bytes.substr(i));
        out.append(bytes.data() + i, j - i);
        if (j == n) break;
        const auto b = static_cast<unsigned char>(bytes[j]);
        // The ASCII run ended here, so b is at least 0x80 and the index cannot go below zero.
        AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : b);
        i = j + 1;
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const std::size_t j = i + AsciiPrefix(text.substr(i));
        out.append(text.data() + i, j - i);
        if (j == n) break;
        i = j;
        // NextUtf8 has to move i past what it read, since nothing else here advances the loop.
        const char32_t cp = NextUtf8(text, i);
        const int b = cp == kInvalid ? -1 : EncodeOne(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace Linkplan::detail
