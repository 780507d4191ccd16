#pragma once

// The text rules shared by reading and writing: prefix match (exact match is
// plain ==), splitting at one character, decoding a file's bytes into lines and encoding
// lines into a file's bytes.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "byte_masks.h"

namespace Linkplan::detail {

// True when text begins with word, ASCII letters compared ignoring case. A
// text shorter than the word, and an empty text, never match. Inline: the
// reader asks it several times for every line.
inline bool PrefixMatch(std::string_view text, std::string_view word) {
    if (text.empty() || text.size() < word.size()) return false;
    // Most lines spell the word as the rules do.
    if (text.substr(0, word.size()) == word) return true;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char a = text[i];
        const char b = word[i];
        if (a == b) continue;
        const char la = (a >= 'A' && a <= 'Z') ? static_cast<char>(a | 0x20) : a;
        const char lb = (b >= 'A' && b <= 'Z') ? static_cast<char>(b | 0x20) : b;
        if (la != lb) return false;
    }
    return true;
}

// Whether two texts are equal: those of up to 16 bytes, such as driver names,
// compared a word or two at a time without a call.
inline bool SameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n > 16) return a == b;
    auto same = [&](auto word) {
        constexpr std::size_t k = sizeof word;
        decltype(word) a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        std::memcpy(&a1, a.data(), k);
        std::memcpy(&a2, a.data() + n - k, k);
        std::memcpy(&b1, b.data(), k);
        std::memcpy(&b2, b.data() + n - k, k);
        return ((a1 ^ b1) | (a2 ^ b2)) == 0;
    };
    if (n >= 8) return same(std::uint64_t{0});
    if (n >= 4) return same(std::uint32_t{0});
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// Cuts text at every sep into out (cleared first); empty pieces stay, a text
// without sep gives one piece. The pieces view into text.
void Split(std::string_view text, char sep, std::vector<std::string_view>& out);
std::vector<std::string_view> Split(std::string_view text, char sep);

// The first pieces of the same cut, found in place: at most max of them into
// out; returns how many there are (max when the text has more).
std::size_t SplitFirst(std::string_view text, char sep, std::string_view* out, std::size_t max);

// An unsigned 8-bit decimal number: white space around it and one leading
// sign allowed; nothing when the text is not a number from 0 to 255.
std::optional<std::uint8_t> ParseByte(std::string_view text);

// How a file's bytes without a byte-order mark are decoded.
enum class Fallback {
    kAnsi,          // the ANSI code page
    kUtf8ElseAnsi,  // UTF-8 when the bytes are valid UTF-8, else the ANSI code page
};

// Decodes a whole file to UTF-8: a byte-order mark of UTF-8, UTF-16 LE/BE or
// UTF-32 LE/BE selects its encoding and is dropped; otherwise the fallback.
std::string DecodeText(std::string_view bytes, Fallback fallback);

// What a scan of text tells, added up chunk by chunk: how many of its bytes
// are below 0x0E (CR, LF and NUL among them, also a tab), and whether it is
// all ASCII.
struct ByteCensus {
    std::size_t low = 0;
    bool ascii = true;

    void Add(std::string_view text);
};

// Calls line(view) for each line of decoded text, in order, the views into
// the text: CR LF, LF and CR end a line, a line end at the very end adds no
// empty line, an empty text gives no lines. One pass, sixteen bytes at a time
// (Block16): lines are short, so a search call per line would cost more than
// the scan.
template <typename Line>
void ForEachLine(std::string_view text, Line&& line) {
    const char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t start = 0;
    auto endAt = [&](std::size_t at) {
        line(std::string_view(data + start, at - start));
        start = at + 1;
        if (data[at] == '\r' && start < n && data[start] == '\n') ++start;
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const Block16 block(data + i);
        for (unsigned marks = block.Equal('\n') | block.Equal('\r'); marks != 0;
             marks &= marks - 1) {
            // The LF of a CR LF was taken with its CR.
            const std::size_t at = i + FirstMark(marks);
            if (at >= start) endAt(at);
        }
    }
    for (; i < n; ++i) {
        if ((data[i] == '\n' || data[i] == '\r') && i >= start) endAt(i);
    }
    if (start < n) line(std::string_view(data + start, n - start));
}

// The lines of decoded text as views into it, into lines (cleared first).
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);
std::vector<std::string_view> SplitLines(std::string_view text);

// A file's bytes decoded to UTF-8: the bytes themselves when they need no
// decoding (ASCII, which no byte-order mark begins), else the decoded text,
// kept in storage.
std::string_view DecodedText(std::string_view bytes, Fallback fallback, std::string& storage);

// Reads bytes as lines, each a string of its own (decode, then cut).
std::vector<std::string> BytesToLines(std::string_view bytes, Fallback fallback);

// Every line followed by CR LF, encoded in the ANSI code page ("?" for what it
// cannot hold), no byte-order mark.
std::string LinesToAnsiBytes(const std::vector<std::string>& lines);
// The same for text whose lines already end in CR LF.
std::string TextToAnsiBytes(std::string text);

}  // namespace Linkplan::detail
