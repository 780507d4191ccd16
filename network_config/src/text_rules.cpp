/*
 * Turns a file's bytes into UTF-8 text, lines and pieces, and turns lines back into bytes of the
 * ANSI code page. Reading runs from DecodedText, which decodes only bytes that are not all ASCII,
 * into ForEachLine; Split and SplitFirst cut text at one separator through a shared scan. Writing
 * joins the lines with CR LF first and encodes the whole text once. Pieces and lines given out as
 * views point into the text passed in, which has to outlive them.
 */
#include "text_rules.h"

#include <algorithm>
#include <cstring>

#include "env.h"
#include "unicode.h"

namespace Linkplan::detail {

namespace {

// Tab, LF, VT, FF and CR are the run 0x09 to 0x0D. Unlike isspace, this depends on no locale and
// takes negative char values.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

namespace {

// Calls piece(view) for each piece of text cut at sep, in order, until it
// returns false. Sixteen bytes at a time (Block16): pieces are short, so a
// search call per piece would cost more than the scan.
template <typename Piece>
void ForEachPiece(std::string_view text, char sep, Piece&& piece) {
    const char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t start = 0;
    // Hands out the piece that ends before the separator at this offset and moves start past it.
    // The callback's false ends the whole scan, the last piece included.
    auto cut = [&](std::size_t at) {
        const bool more = piece(std::string_view(data + start, at - start));
        start = at + 1;
        return more;
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // Bit k stands for byte k of the block, and marks & (marks - 1) clears the lowest set bit,
        // so pieces come in text order: 0b1010 gives offset 1, then 3.
        for (unsigned marks = Block16(data + i).Equal(sep); marks != 0; marks &= marks - 1) {
            if (!cut(i + FirstMark(marks))) return;
        }
    }
    // Fewer than sixteen bytes are left, and loading a block here would read past the text.
    for (; i < n; ++i) {
        if (data[i] == sep && !cut(i)) return;
    }
    // Runs even when nothing is left, which is why "a " gives "a" and "", and an empty text gives
    // one empty piece.
    piece(std::string_view(data + start, n - start));
}

}  // namespace

void Split(std::string_view text, char sep, std::vector<std::string_view>& out) {
    out.clear();
    ForEachPiece(text, sep, [&](std::string_view piece) {
        out.push_back(piece);
        return true;
    });
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    Split(text, sep, out);
    return out;
}

std::size_t SplitFirst(std::string_view text, char sep, std::string_view* out, std::size_t max) {
    std::size_t count = 0;
    // The callback stores a piece before it compares the count, so a max of zero must be answered
    // here.
    if (max == 0) return count;
    ForEachPiece(text, sep, [&](std::string_view piece) {
        out[count++] = piece;
        return count < max;
    });
    return count;
}

std::optional<std::uint8_t> ParseByte(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsNumberSpace(text[b])) ++b;
    while (e > b && IsNumberSpace(text[e - 1])) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) {
        negative = text[b] == '-';
        ++b;
    }
    // Blank text and a lone sign both end up here, with no digit left.
    if (b == e) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so value never exceeds 255 * 10 + 9 = 2559 and cannot overflow
        // however long the text is.
        if (value > 255) return std::nullopt;
    }
    // "-0" still passes, as 0.
    if (negative && value != 0) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::string DecodeText(std::string_view bytes, Fallback fallback) {
    auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return Utf8Sanitize(bytes.substr(3));
    // UTF-32 LE begins like UTF-16 LE, so it is tested first.
    if (starts("\xFF\xFE\x00\x00"sv)) return Utf32ToUtf8(bytes.substr(4), Endian::kLittle);
    // The sv suffix keeps the NULs: taken as a C string, this mark would be empty and match every
    // file.
    if (starts("\x00\x00\xFE\xFF"sv)) return Utf32ToUtf8(bytes.substr(4), Endian::kBig);
    if (starts("\xFF\xFE"sv)) return Utf16ToUtf8(bytes.substr(2), Endian::kLittle);
    if (starts("\xFE\xFF"sv)) return Utf16ToUtf8(bytes.substr(2), Endian::kBig);
    if (fallback == Fallback::kUtf8ElseAnsi && IsValidUtf8(bytes)) return std::string(bytes);
    return env::AnsiToUtf8(bytes);
}

void ByteCensus::Add(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    unsigned char high = 0;
    while (n > 0) {
        // Counted in blocks that a counter of one byte holds, so that the
        // compiler turns the loop into vector instructions.
        const std::size_t block = std::min<std::size_t>(n, 255);
        // At most 255 is added per block, so the one-byte count cannot wrap before it goes into
        // low.
        unsigned char count = 0;
        for (std::size_t i = 0; i < block; ++i) {
            count = static_cast<unsigned char>(count + (bytes[i] < 0x0E ? 1 : 0));
            high = static_cast<unsigned char>(high | bytes[i]);
        }
        low += count;
        bytes += block;
        n -= block;
    }
    // One byte of 0x80 or more leaves bit 7 set in high. Once false, ascii stays false for later
    // chunks.
    ascii = ascii && (high & 0x80) == 0;
}

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    SplitLines(text, lines);
    return lines;
}

std::string_view DecodedText(std::string_view bytes, Fallback fallback, std::string& storage) {
    // storage is left untouched here, and the result views the caller's bytes; otherwise it views
    // storage. Whichever it is must outlive the view.
    if (IsAscii(bytes)) return bytes;
    storage = DecodeText(bytes, fallback);
    return storage;
}

std::vector<std::string> BytesToLines(std::string_view bytes, Fallback fallback) {
    std::string storage;
    std::vector<std::string> lines;
    // Each line is copied, since the views may point into storage, which ends with this function.
    ForEachLine(DecodedText(bytes, fallback, storage),
                [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string LinesToAnsiBytes(const std::vector<std::string>& lines) {
    std::string text;
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return TextToAnsiBytes(std::move(text));
}

std::string TextToAnsiBytes(std::string text) {
    // ASCII encodes to itself; only other text needs the code page.
    if (IsAscii(text)) return text;
    return env::Utf8ToAnsi(text);
}

}  // namespace Linkplan::detail
