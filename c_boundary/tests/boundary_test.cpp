// The pieces of the boundary kit: the error slot's one message form and its
// cut, and the converter's refusals.

#include <gtest/gtest.h>

#include <string>

#include "hostkit_c_boundary/error_slot.h"
#include "hostkit_c_boundary/utf16.h"

namespace HostKit::CBoundary {
namespace {

TEST(ErrorSlot, KeepsFunctionAndWhatAndCutsALongMessageAtACharacter) {
    ErrorSlot slot;
    EXPECT_STREQ(slot.Text(), "");
    slot.Set("lib_call", "cfg is NULL");
    EXPECT_STREQ(slot.Text(), "lib_call: cfg is NULL");
    slot.Clear();
    EXPECT_STREQ(slot.Text(), "");

    // Two-byte characters across the end of the slot: the cut never splits one.
    for (std::size_t pad = 0; pad < 2; ++pad) {
        // A pad of 0 or 1 shifts every two-byte character by one byte, so whatever the parity of
        // the capacity, one of the two runs puts the cut in the middle of a character.
        std::string what(pad, 'x');
        while (what.size() < ErrorSlot::kCapacity + 10) what += "\xC3\xA9";
        slot.Set("f", what);
        const std::string text = slot.Text();
        // One byte less than the capacity, because Text() is a C string and needs its terminating
        // null.
        EXPECT_LE(text.size(), ErrorSlot::kCapacity - 1);
        EXPECT_TRUE(text.ends_with("...")) << pad;
        EXPECT_TRUE(text.starts_with("f: ")) << pad;
        // Takes off "f: " (3 bytes), the pad and "..." (3 bytes), hence size - 6 - pad. What
        // remains is only two-byte characters, so an odd length would mean half of one was kept.
        const std::string kept = text.substr(3 + pad, text.size() - 6 - pad);
        EXPECT_EQ(kept.size() % 2, 0u) << pad;
        std::size_t bad = 0;
        EXPECT_TRUE(Utf8ToUtf16(text, bad).has_value()) << pad << " at " << bad;
    }
}

TEST(Utf16, TextGoesBothWaysAndIsRefusedWhereItIsNotWellFormed) {
    // One character or more of each UTF-8 length, one to four bytes; the last one needs a
    // surrogate pair in UTF-16.
    const std::string utf8 = "caf\xC3\xA9 \xE2\x98\x83 \xF0\x9D\x84\x9E";
    const std::u16string utf16 = u"caf\u00E9 \u2603 \U0001D11E";
    std::size_t bad = 99;
    EXPECT_EQ(Utf8ToUtf16(utf8, bad), utf16);
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(utf16), bad), utf8);

    const struct {
        const char* text;
        std::size_t bad;
    } kNotUtf8[] = {
        {"a\xC0\xAF", 1},         // overlong
        {"ab\xED\xA0\x80", 2},    // surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"abc\xE2\x82", 3},       // cut
        {"\x80", 0},              // no lead byte
    };
    // The reported position is the byte where the bad sequence starts, not where decoding gave up:
    // "abc\xE2\x82" gives 3, not 5.
    for (const auto& [text, at] : kNotUtf8) {
        EXPECT_FALSE(Utf8ToUtf16(text, bad).has_value()) << text;
        EXPECT_EQ(bad, at) << text;
    }
    // Positions here count UTF-16 units, not bytes: the high surrogate with nothing after it is at
    // 2, the low surrogate with nothing before it at 0.
    const std::u16string lone[] = {std::u16string(u"ab") + char16_t(0xD800),
                                   std::u16string(1, char16_t(0xDC00)) + u"b"};
    EXPECT_FALSE(Utf16ToUtf8(std::u16string_view(lone[0]), bad).has_value());
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(Utf16ToUtf8(std::u16string_view(lone[1]), bad).has_value());
    EXPECT_EQ(bad, 0u);
}

}  // namespace
}  // namespace HostKit::CBoundary
