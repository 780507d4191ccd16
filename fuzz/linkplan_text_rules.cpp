// The text rules: splitting, prefix match, the 8-bit number, and decoding of
// a file's bytes under every byte-order mark and the ANSI code page, each
// checked against a plain statement of the rule.
//
// Input: byte 0 is a separator for the split, byte 1 cuts the rest into a
// text and a word for the prefix match; the whole rest is also decoded with
// each byte-order mark in front and with none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codepage_1252.h"
#include "hostkit_c_boundary/utf16.h"
#include "linkplan_fuzz.h"
#include "text_rules.h"
#include "unicode.h"

using namespace Linkplan::detail;
using namespace linkplan_fuzz;
using namespace std::string_view_literals;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

void CheckSplit(std::string_view text, char sep) {
    const auto pieces = Split(text, sep);
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += sep;
        joined.append(pieces[i]);
        Expect(pieces[i].find(sep) == std::string_view::npos, "a piece holds the separator");
    }
    Expect(joined == text, "the pieces do not join to the text");
    std::size_t seps = 0;
    for (char c : text) seps += c == sep ? 1 : 0;
    Expect(pieces.size() == seps + 1, "the piece count is not one more than the separators");
}

void CheckPrefix(std::string_view text, std::string_view word) {
    bool expected = !text.empty() && text.size() >= word.size();
    for (std::size_t i = 0; expected && i < word.size(); ++i)
        expected = Lower(text[i]) == Lower(word[i]);
    Expect(PrefixMatch(text, word) == expected, "prefix match disagrees with the rule");
}

void CheckByte(std::string_view text) {
    const auto got = ParseByte(text);
    // Plain statement: trim C white space, one sign, digits only, 0..255,
    // and "-" only before zero.
    std::string_view t = text;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!t.empty() && space(t.front())) t.remove_prefix(1);
    while (!t.empty() && space(t.back())) t.remove_suffix(1);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    bool ok = !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
    std::uint64_t value = 0;
    for (char c : t) {
        if (!ok || value > 255) break;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    ok = ok && value <= 255 && !(negative && value != 0);
    Expect(got.has_value() == ok, "the number rule accepts what it should not, or refuses");
    if (ok) Expect(*got == value, "the number has the wrong value");
}

void CheckLines(const std::string& decoded) {
    Expect(IsValidUtf8(decoded), "decoding gave invalid UTF-8");
    const auto lines = SplitLines(decoded);
    std::string back;
    for (const auto& line : lines) {
        Expect(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");
        back += line;
    }
    std::string stripped;
    for (char c : decoded) {
        if (c != '\r' && c != '\n') stripped += c;
    }
    Expect(back == stripped, "the lines lost or added text");
}

void CheckDecoding(std::string_view rest) {
    // Without a mark the ANSI code page decodes every byte, and the bytes
    // come back.
    const bool mark = rest.starts_with("\xEF\xBB\xBF"sv) || rest.starts_with("\xFF\xFE"sv) ||
                      rest.starts_with("\xFE\xFF"sv) || rest.starts_with("\x00\x00\xFE\xFF"sv);
    const std::string ansi = DecodeText(rest, Fallback::kAnsi);
    CheckLines(ansi);
    if (!mark) {
        Expect(Cp1252ToUtf8(rest) == ansi, "without a mark the text is not decoded as ANSI");
        Expect(Utf8ToCp1252(ansi) == rest, "Windows-1252 bytes do not come back unchanged");
    }

    const std::string either = DecodeText(rest, Fallback::kUtf8ElseAnsi);
    CheckLines(either);
    if (!mark && IsValidUtf8(rest)) Expect(either == rest, "valid UTF-8 was not taken as UTF-8");

    for (std::string_view bom : {"\xEF\xBB\xBF"sv, "\xFF\xFE"sv, "\xFE\xFF"sv, "\xFF\xFE\x00\x00"sv,
                                 "\x00\x00\xFE\xFF"sv}) {
        std::string marked_bytes(bom);
        marked_bytes.append(rest);
        CheckLines(DecodeText(marked_bytes, Fallback::kAnsi));
    }
    // Valid UTF-8 survives UTF-8 and UTF-16 with their marks.
    if (IsValidUtf8(rest)) {
        Expect(DecodeText(std::string("\xEF\xBB\xBF").append(rest), Fallback::kAnsi) == rest,
               "UTF-8 with a mark does not decode to itself");
        std::size_t bad = 0;
        const std::u16string wide = HostKit::CBoundary::Utf8ToUtf16(rest, bad).value();
        std::string le = "\xFF\xFE";
        std::string be = "\xFE\xFF";
        for (char16_t u : wide) {
            le += static_cast<char>(u & 0xFF);
            le += static_cast<char>(u >> 8);
            be += static_cast<char>(u >> 8);
            be += static_cast<char>(u & 0xFF);
        }
        // "FF FE 00 00" is the UTF-32 LE mark: text starting with U+0000
        // cannot be told apart in UTF-16 LE.
        if (wide.empty() || wide[0] != 0)
            Expect(DecodeText(le, Fallback::kAnsi) == rest, "UTF-16 LE does not decode back");
        Expect(DecodeText(be, Fallback::kAnsi) == rest, "UTF-16 BE does not decode back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 2) return 0;
    const char sep = bytes[0];
    const std::string_view rest = bytes.substr(2);
    const std::size_t cut = static_cast<unsigned char>(bytes[1]) % (rest.size() + 1);
    CheckSplit(rest, sep);
    CheckPrefix(rest.substr(0, cut), rest.substr(cut));
    CheckPrefix(rest.substr(cut), rest.substr(0, cut));
    CheckByte(rest.substr(0, cut));
    CheckDecoding(rest);
    return 0;
}
