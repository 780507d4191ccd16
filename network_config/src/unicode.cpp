/*
 * Converts text between encodings by way of single code points. The UTF-16 and UTF-32 decoders
 * assemble each code point from bytes and pass it to AppendUtf8, whose range check turns stray
 * surrogates and values above U+10FFFF into U+FFFD. NextUtf8 reports malformed input as kInvalid
 * instead, so its callers decide: IsValidUtf8 stops there, while Utf8Sanitize substitutes U+FFFD
 * and goes on.
 */
#include "unicode.h"

#include <cstdint>
#include <cstring>

#include "byte_masks.h"

namespace Linkplan::detail {

void AppendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The caller must pass i below text.size(), since the first byte is read unchecked. Every path
// advances i by at least one, which is what ends the callers' loops.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length, to reject overlong forms: E0 80 80 decodes
    // to 0, below 0x800.
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    // A sequence cut off by the end gives up only its lead byte, so a final E2 82 yields kInvalid
    // twice.
    if (i + len > text.size()) {
        ++i;
        return kInvalid;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: E2
            // 41 42 gives kInvalid, then A and B.
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += len;
    return cp;
}

std::size_t AsciiPrefix(std::string_view bytes) {
    // Sixteen bytes at a time: scripts are almost all ASCII.
    const char* const data = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        if (const unsigned high = Block16(data + i).High(); high != 0) return i + FirstMark(high);
    }
    while (i < n && static_cast<unsigned char>(data[i]) < 0x80) ++i;
    return i;
}

bool IsAscii(std::string_view bytes) { return AsciiPrefix(bytes) == bytes.size(); }

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = AsciiPrefix(bytes);
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (NextUtf8(bytes, i) == kInvalid) return false;
    }
    return true;
}

std::string Utf8Sanitize(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    // Only a starting size: a malformed byte grows to the three bytes of U+FFFD.
    out.reserve(bytes.size() + 8);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char32_t cp = NextUtf8(bytes, i);
        AppendUtf8(out, cp == kInvalid ? kReplacement : cp);
    }
    return out;
}

namespace {

template <std::size_t N>
char32_t ReadUnit(std::string_view bytes, std::size_t at, Endian endian) {
    char32_t v = 0;
    for (std::size_t k = 0; k < N; ++k) {
        // Visits the most significant byte first in either order: little-endian 3D D8 reads D8,
        // then 3D, giving 0xD83D.
        const std::size_t idx = endian == Endian::kBig ? at + k : at + N - 1 - k;
        v = (v << 8) | static_cast<unsigned char>(bytes[idx]);
    }
    return v;
}

}  // namespace

std::string Utf16ToUtf8(std::string_view bytes, Endian endian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        char32_t cp = ReadUnit<2>(bytes, 2 * u, endian);
        if (cp >= 0xD800 && cp <= 0xDBFF && u + 1 < units) {
            const char32_t lo = ReadUnit<2>(bytes, 2 * (u + 1), endian);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // A following unit that is no low surrogate is not consumed and decodes by itself.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                ++u;
            }
        }
        AppendUtf8(out, cp);  // a lone surrogate becomes U+FFFD
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
    return out;
}

std::string Utf32ToUtf8(std::string_view bytes, Endian endian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const std::size_t units = bytes.size() / 4;
    for (std::size_t u = 0; u < units; ++u) AppendUtf8(out, ReadUnit<4>(bytes, 4 * u, endian));
    // One to three leftover bytes become a single U+FFFD.
    if (bytes.size() % 4 != 0) AppendUtf8(out, kReplacement);
    return out;
}

}  // namespace Linkplan::detail
