// The UTF-8 and UTF-16 conversions at the Windows API.
#include "win32/utf16_win32.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Quillon::Platform {
namespace {

TEST(Utf16Win32, TextGoesBothWaysUnchanged) {
    // Together with the ASCII letters, these characters cover UTF-8 sequences of one to four
    // bytes. The last needs a surrogate pair in UTF-16, so the pair branch runs too.
    const std::string utf8 =
        "Save caf\xC3\xA9 \xE2\x98\x83 \xF0\x9D\x84\x9E";  // é, snowman, G clef
    const std::wstring utf16 = L"Save caf\u00E9 \u2603 \U0001D11E";
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(Utf16ToUtf8(L""), "");
}

TEST(Utf16Win32, ASurrogateWithoutItsOtherHalfIsRefusedWhereItStands) {
    // The entries cover a high half at the end, a low half at the start, the two halves in reverse
    // order, and a high half before a plain letter. In the reversed one the low half at unit 1 is
    // reported, being the first fault.
    const struct {
        std::wstring text;
        const char* message;
    } kCases[] = {
        {std::wstring(L"ab") + L'\xD800', "text is not valid UTF-16 (at unit 2)"},
        {std::wstring(1, L'\xDC00') + L"b", "text is not valid UTF-16 (at unit 0)"},
        {std::wstring(L"a") + L'\xDC00' + L'\xD800', "text is not valid UTF-16 (at unit 1)"},
        {std::wstring(L"a") + L'\xD800' + L"b", "text is not valid UTF-16 (at unit 1)"},
    };
    for (const auto& [text, message] : kCases) {
        try {
            Utf16ToUtf8(text);
            // Reached only when the conversion returned instead of throwing.
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace Quillon::Platform
