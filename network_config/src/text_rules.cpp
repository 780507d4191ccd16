#include "text_rules.h"

#include <algorithm>

#include "env.h"
#include "unicode.h"

namespace Linkplan::detail {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool PrefixMatch(std::string_view text, std::string_view word) {
    if (text.empty() || text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(word[i])) return false;
    }
    return true;
}

void Split(std::string_view text, char sep, std::vector<std::string_view>& out) {
    out.clear();
    // A plain scan: the pieces are short, and find would call memchr for each.
    const char* start = text.data();
    const char* const end = start + text.size();
    for (const char* p = start; p != end; ++p) {
        if (*p != sep) continue;
        out.emplace_back(start, static_cast<std::size_t>(p - start));
        start = p + 1;
    }
    out.emplace_back(start, static_cast<std::size_t>(end - start));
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
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        // A plain scan: find_first_of would call memchr once per character.
        const char* e = p;
        while (e < end && *e != '\r' && *e != '\n') ++e;
        lines.emplace_back(p, e);
        if (e == end) break;
        p = e + 1;
        if (*e == '\r' && p < end && *p == '\n') ++p;
    }
    return lines;
}

std::vector<std::string> BytesToLines(std::string_view bytes, Fallback fallback) {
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
    return env::Utf8ToAnsi(text);
}

}  // namespace Linkplan::detail
