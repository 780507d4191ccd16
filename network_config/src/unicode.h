#pragma once

// UTF-8, UTF-16 and UTF-32 conversions used where text enters or leaves the
// library. Malformed input never fails: it decodes to U+FFFD.

#include <string>
#include <string_view>

namespace Linkplan::detail {

enum class Endian { kLittle, kBig };

inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the UTF-8 form of a code point (a surrogate or a value above
// U+10FFFF gives U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// Decodes the code point at text[i] and advances i past it; a malformed
// sequence yields kInvalid and advances by one byte.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;
char32_t NextUtf8(std::string_view text, std::size_t& i);

// True when every byte is below 0x80: such text reads the same in UTF-8 and
// in the ANSI code page.
bool IsAscii(std::string_view bytes);
// The length of the leading run of bytes below 0x80.
std::size_t AsciiPrefix(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);
// The bytes with every malformed sequence replaced by U+FFFD.
std::string Utf8Sanitize(std::string_view bytes);
std::string Utf16ToUtf8(std::string_view bytes, Endian endian);
std::string Utf32ToUtf8(std::string_view bytes, Endian endian);

}  // namespace Linkplan::detail
