#include "text_rules.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "env.h"
#include "unicode.h"

namespace Linkplan::detail {

namespace {

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The offset of the first byte equal to c in [p, end), or end - p. Eight
// bytes at a time on little-endian machines: a byte equal to c is zero after
// the XOR, and the borrow trick marks zero bytes in their high bit. A false
// mark can only follow a true one, so the lowest mark is the first match.
std::size_t FindByte(const char* p, const char* end, char c) {
    const char* q = p;
    if constexpr (std::endian::native != std::endian::little) {
        while (q != end && *q != c) ++q;
        return static_cast<std::size_t>(q - p);
    }
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    for (; end - q >= 8; q += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, q, sizeof word);
        word ^= pattern;
        const std::uint64_t marks = (word - kOnes) & ~word & kHighs;
        if (marks != 0) {
            return static_cast<std::size_t>(q - p) +
                   static_cast<std::size_t>(std::countr_zero(marks) / 8);
        }
    }
    while (q != end && *q != c) ++q;
    return static_cast<std::size_t>(q - p);
}

}  // namespace

void Split(std::string_view text, char sep, std::vector<std::string_view>& out) {
    out.clear();
    const char* start = text.data();
    const char* const end = start + text.size();
    for (;;) {
        const std::size_t n = FindByte(start, end, sep);
        out.emplace_back(start, n);
        if (start + n == end) break;
        start += n + 1;
    }
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    Split(text, sep, out);
    return out;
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
    if (b == e) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255) return std::nullopt;
    }
    if (negative && value != 0) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::string DecodeText(std::string_view bytes, Fallback fallback) {
    auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (starts("\xEF\xBB\xBF"sv)) return Utf8Sanitize(bytes.substr(3));
    // UTF-32 LE begins like UTF-16 LE, so it is tested first.
    if (starts("\xFF\xFE\x00\x00"sv)) return Utf32ToUtf8(bytes.substr(4), Endian::kLittle);
    if (starts("\x00\x00\xFE\xFF"sv)) return Utf32ToUtf8(bytes.substr(4), Endian::kBig);
    if (starts("\xFF\xFE"sv)) return Utf16ToUtf8(bytes.substr(2), Endian::kLittle);
    if (starts("\xFE\xFF"sv)) return Utf16ToUtf8(bytes.substr(2), Endian::kBig);
    if (fallback == Fallback::kUtf8ElseAnsi && IsValidUtf8(bytes)) return std::string(bytes);
    return env::AnsiToUtf8(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const char* p = text.data();
    const char* const end = p + text.size();
    auto next = [end](const char* from, char c) {
        const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return hit == nullptr ? end : static_cast<const char*>(hit);
    };
    // The next LF and the next CR from where the scan stands; each is searched
    // again only once the scan has passed it, so a file that uses only one of
    // the two line ends is still read in one pass.
    const char* lf = next(p, '\n');
    const char* cr = next(p, '\r');
    for (;;) {
        const char* e = lf < cr ? lf : cr;
        lines.emplace_back(p, e);
        if (e == end) break;
        p = e + 1;
        if (*e == '\r' && p < end && *p == '\n') ++p;
        if (p == end) break;
        if (lf < p) lf = next(p, '\n');
        if (cr < p) cr = next(p, '\r');
    }
    return lines;
}

std::vector<std::string> BytesToLines(std::string_view bytes, Fallback fallback) {
    // Pure ASCII holds no byte-order mark and decodes to itself under either
    // fallback, so the lines are cut from the bytes without a decoded copy.
    if (IsAscii(bytes)) return SplitLines(bytes);
    return SplitLines(DecodeText(bytes, fallback));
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
    // ASCII encodes to itself; only other text needs the code page.
    if (IsAscii(text)) return text;
    return env::Utf8ToAnsi(text);
}

}  // namespace Linkplan::detail
