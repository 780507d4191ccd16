/*
 * Checks the text rules, the block scans beneath them and the Windows-1252 conversion, against
 * fixed tables or against a plain byte-by-byte result worked out in the test. The scans get
 * separators and non-ASCII bytes at every offset of texts longer than a block, so both the block
 * loops and the loops over the remaining bytes are exercised. Tests that pass through the ANSI
 * code page expect Windows-1252 results.
 */
#include "text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage_1252.h"

namespace Linkplan::detail {
namespace {

using Pieces = std::vector<std::string_view>;

// The last row pairs a small and a capital accented letter in UTF-8: only A to Z are folded, so
// they differ. An empty text fails even against an empty word.
TEST(TextRules, PrefixMatchIgnoresCaseAndNeedsTheWholeWord) {
    struct Case {
        std::string_view text, word;
        bool match;
    } cases[] = {
        {"ISTACK.RTA -i eth0", "istack.rta -i", true},
        {"ifconfig.rtax", "ifconfig.rta", true},
        {"ifconfig.rt", "ifconfig.rta", false},
        {"", "#", false},
        {"", "", false},
        {" #x", "#", false},
        {"-C", "-c", true},
        {"\xC3\xA9x", "\xC3\x89", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefixMatch(c.text, c.word), c.match) << c.text << " / " << c.word;
}

// The number of pieces is always one more than the number of separators, so a single space gives
// two empty pieces.
TEST(TextRules, SplitKeepsEveryEmptyPiece) {
    EXPECT_EQ(Split("a b", ' '), (Pieces{"a", "b"}));
    EXPECT_EQ(Split("a  b ", ' '), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(Split(" ", ' '), (Pieces{"", ""}));
    EXPECT_EQ(Split("", ' '), (Pieces{""}));
    EXPECT_EQ(Split("abc", ':'), (Pieces{"abc"}));
}

// Both forms of the sixteen-byte blocks of the scans mark exactly the bytes
// of a plain comparison, for every byte value at every place.
TEST(TextRules, BlocksMarkEveryMatchingByte) {
    // Generic over the block type, so the same expected masks, with byte k in bit k, serve both
    // implementations.
    auto check = [](const auto& block, const char* bytes, char c, const std::string& what) {
        unsigned equal = 0;
        unsigned high = 0;
        for (unsigned k = 0; k < 16; ++k) {
            equal |= (bytes[k] == c ? 1u : 0u) << k;
            high |= (static_cast<unsigned char>(bytes[k]) >= 0x80 ? 1u : 0u) << k;
        }
        EXPECT_EQ(block.Equal(c), equal) << what;
        EXPECT_EQ(block.High(), high) << what;
    };
    for (int v = 0; v < 256; ++v) {
        for (std::size_t k = 0; k < 16; ++k) {
            char bytes[16];
            // i * 13 % 26 is 0 or 13, so the filler alternates between 'a' and 'n' before one byte
            // is replaced by the value under test.
            for (std::size_t i = 0; i < 16; ++i) bytes[i] = static_cast<char>('a' + i * 13 % 26);
            bytes[k] = static_cast<char>(v);
            // Besides the value itself, c takes the values that differ from it in the lowest or
            // highest bit, where a comparison done on whole words could mark a wrong byte, and the
            // filler 'a', which marks several places at once.
            for (const int c : {v, v ^ 1, v ^ 0x80, int{'a'}}) {
                const std::string what = "byte " + std::to_string(v) + " at " + std::to_string(k) +
                                         ", c " + std::to_string(c);
                check(WordsBlock16(bytes), bytes, static_cast<char>(c), what);
                check(Block16(bytes), bytes, static_cast<char>(c), what);
            }
        }
    }
}

TEST(TextRules, SameTextComparesEveryByteOfEveryLength) {
    // Lengths 0 to 24 reach every path of SameText: single bytes below 4, two 4-byte words up to
    // 7, two 8-byte words up to 16, and the plain comparison above that.
    for (std::size_t n = 0; n <= 24; ++n) {
        const std::string a(n, 'e');
        EXPECT_TRUE(SameText(a, std::string(n, 'e'))) << n;
        EXPECT_FALSE(SameText(a, std::string(n + 1, 'e'))) << n;
        for (std::size_t k = 0; k < n; ++k) {
            std::string b = a;
            // The two words overlap when the length is not twice their size: at length 5 they
            // cover bytes 0 to 3 and 1 to 4. A difference at each place shows that none is left
            // out.
            b[k] = 'f';
            EXPECT_FALSE(SameText(a, b)) << n << " " << k;
        }
    }
}

// Split and the line cutter look at sixteen bytes at a time: separators at
// every place within and across those blocks, in texts longer than one block,
// give the pieces of a plain scan.
TEST(TextRules, SplitAndLinesFindSeparatorsAtEveryOffset) {
    // Forty bytes make two full blocks and eight bytes for the tail loop.
    for (std::size_t n = 1; n <= 40; ++n) {
        for (std::size_t a = 0; a < n; ++a) {
            // b starts at a, so a single separator is covered as well as two adjacent ones.
            for (std::size_t b = a; b < n; ++b) {
                std::string text(n, 'x');
                text[a] = ' ';
                text[b] = ' ';
                Pieces expected;
                std::size_t start = 0;
                for (std::size_t i = 0; i <= n; ++i) {
                    // The end of the text closes the last piece as a separator would, even when
                    // that piece is empty.
                    if (i == n || text[i] == ' ') {
                        expected.push_back(std::string_view(text).substr(start, i - start));
                        start = i + 1;
                    }
                }
                EXPECT_EQ(Split(text, ' '), expected) << '"' << text << '"';

                std::string lined = text;
                lined[a] = '\r';
                // When b is a + 1 the two form one CR LF, which for a = 15 lies across two blocks.
                // When b equals a, the LF overwrites the CR and stands alone.
                lined[b] = '\n';
                std::vector<std::string> lines;
                std::string line;
                for (std::size_t i = 0; i < n; ++i) {
                    if (lined[i] != '\r' && lined[i] != '\n') {
                        line += lined[i];
                        continue;
                    }
                    lines.push_back(line);
                    line.clear();
                    if (lined[i] == '\r' && i + 1 < n && lined[i + 1] == '\n') ++i;
                }
                // Text after the last line end is a line only if it is not empty, unlike the last
                // piece of Split.
                if (!line.empty()) lines.push_back(line);
                const auto views = SplitLines(lined);
                EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), lines)
                    << n << " " << a << " " << b;
            }
        }
    }
}

// ASCII text skips the code page both ways; one byte above 0x7F anywhere in
// a longer text still goes through it.
TEST(TextRules, OneNonAsciiByteAnywhereIsDecodedAndEncoded) {
    // Over these offsets the byte falls in the first block, the second block and the tail of the
    // ASCII scan. In UTF-8 it takes two bytes, so the decoded text is one byte longer.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string bytes(40, 'a');
        bytes[at] = '\xE9';
        std::string text = bytes;
        text.replace(at, 1, "\xC3\xA9");
        EXPECT_EQ(BytesToLines(bytes, Fallback::kAnsi), std::vector<std::string>{text}) << at;
        EXPECT_EQ(LinesToAnsiBytes({text}), bytes + "\r\n") << at;
    }
}

// Zeros before 255 show that the value is limited, not the number of digits. The long row of nines
// must be refused without wrapping around to a small number, and "+-1" fails because just one sign
// is skipped.
TEST(TextRules, ParseByteAcceptsSpaceAndSignWithinRange) {
    struct Case {
        std::string_view text;
        int value;  // -1: not a number
    } cases[] = {
        {"0", 0},
        {"64", 64},
        {"255", 255},
        {" 7 ", 7},
        {"\t+8\r", 8},
        {"-0", 0},
        {"0000000000255", 255},
        {"256", -1},
        {"-1", -1},
        {"", -1},
        {" ", -1},
        {"+", -1},
        {"1 2", -1},
        {"0x1", -1},
        {"99999999999999999999", -1},
        {"+-1", -1},
    };
    for (const auto& c : cases) {
        const auto got = ParseByte(c.text);
        if (c.value < 0) {
            EXPECT_FALSE(got.has_value()) << '"' << c.text << '"';
        } else {
            // ASSERT leaves the test here, since the next line would otherwise dereference an
            // empty optional.
            ASSERT_TRUE(got.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*got, c.value);
        }
    }
}

// In "a\n\r\n" the LF and the CR LF are two line ends, hence the empty second line. LF followed by
// CR is never taken as a pair.
TEST(TextRules, LinesEndAtCrLfLfOrCrAndAFinalEndAddsNothing) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
    EXPECT_EQ(SplitLines("a\n\n"), (Lines{"a", ""}));
    EXPECT_EQ(SplitLines("\r\n"), (Lines{""}));
    EXPECT_EQ(SplitLines("a\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(SplitLines("a\r\rb"), (Lines{"a", "", "b"}));
}

// The s suffix keeps the NUL bytes inside the literals. Some literals are split after an escape
// because a following "a" would be read as another hex digit.
TEST(TextRules, ByteOrderMarksSelectTheEncodingAndAreDropped) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "a\xC3\xA9",
         "a\xC3\xA9"},
        {"\xFF\xFE"
         "a\0\xE9\0"s,
         "a\xC3\xA9"},
        {"\xFE\xFF"
         "\0a\0\xE9"s,
         "a\xC3\xA9"},
        {"\xFF\xFE\0\0"
         "a\0\0\0\xE9\0\0\0"s,
         "a\xC3\xA9"},
        {"\0\0\xFE\xFF"
         "\0\0\0a\0\0\0\xE9"s,
         "a\xC3\xA9"},
        {"\xFF\xFE"
         "=\xD8\x00\xDE"s,
         "\xF0\x9F\x98\x80"},  // surrogate pair
        {"\xFF\xFE"
         "\x00\xD8"
         "a\0"s,
         "\xEF\xBF\xBD"
         "a"},  // lone surrogate
        {"\xEF\xBB\xBF"
         "\xFF",
         "\xEF\xBF\xBD"},                        // malformed UTF-8
        {"a\xE9\x80", "a\xC3\xA9\xE2\x82\xAC"},  // no mark: ANSI
    };
    // A mark overrides the fallback, so kAnsi matters only for the last row, which has none.
    for (const auto& c : cases) EXPECT_EQ(DecodeText(c.bytes, Fallback::kAnsi), c.text);
}

// 0xFC can begin no UTF-8 sequence, so the second text goes to the code page. In the third, kAnsi
// reads the two bytes of one letter as two characters, and each becomes two bytes of UTF-8.
TEST(TextRules, Utf8ElseAnsiFallbackTakesValidUtf8AsIs) {
    EXPECT_EQ(DecodeText("M\xC3\xBCller", Fallback::kUtf8ElseAnsi), "M\xC3\xBCller");
    EXPECT_EQ(DecodeText("M\xFCller", Fallback::kUtf8ElseAnsi), "M\xC3\xBCller");
    EXPECT_EQ(DecodeText("M\xC3\xBCller", Fallback::kAnsi), "M\xC3\x83\xC2\xBCller");
}

// The five bytes to which Windows-1252 assigns no character decode to the control codes of the
// same value; without that, the round trip would lose them.
TEST(Codepage1252, EveryByteReadsBackUnchanged) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9F"), "\xE2\x82\xAC\xC5\xB8");
}

// Each character gives one question mark, however many bytes it has. U+0080 gives one too, since
// byte 0x80 already stands for the euro sign, and so does the malformed 0xFF.
TEST(Codepage1252, WhatItCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC \xC4\x81 \xF0\x9F\x98\x80 \xC2\x80 \xFF"), "\x80 ? ? ? ?");
    // An empty line is kept as a bare CR LF.
    EXPECT_EQ(LinesToAnsiBytes({"caf\xC3\xA9", ""}), "caf\xE9\r\n\r\n");
}

}  // namespace
}  // namespace Linkplan::detail
