#pragma once

// The text rules shared by reading and writing: prefix match (exact match is
// plain ==), splitting at one character, decoding a file's bytes into lines and encoding
// lines into a file's bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Cuts text at every sep into out (cleared first); empty pieces stay, a text
// without sep gives one piece. The pieces view into text.
void Split(std::string_view text, char sep, std::vector<std::string_view>& out);
std::vector<std::string_view> Split(std::string_view text, char sep);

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

// Cuts decoded text into lines: CR LF, LF and CR end a line, a line end at the
// very end adds no empty line, an empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Reads bytes as lines (decode, then cut).
std::vector<std::string> BytesToLines(std::string_view bytes, Fallback fallback);

// Every line followed by CR LF, encoded in the ANSI code page ("?" for what it
// cannot hold), no byte-order mark.
std::string LinesToAnsiBytes(const std::vector<std::string>& lines);
// The same for text whose lines already end in CR LF.
std::string TextToAnsiBytes(std::string text);

}  // namespace Linkplan::detail
