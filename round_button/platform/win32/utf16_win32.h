#pragma once

// UTF-8 text of the API as the UTF-16 that the Windows API takes, and back:
// the conversions of the Win32 code of the layer.

#include <string>
#include <string_view>

namespace Quillon::Platform {

// The UTF-16 form of utf8. Throws std::invalid_argument, naming the byte
// offset, when utf8 is not valid UTF-8: text that cannot be converted
// faithfully is never passed on in part or replaced.
std::wstring Utf8ToUtf16(std::string_view utf8);

// The UTF-8 form of utf16. Throws std::invalid_argument, naming the offset
// in UTF-16 units, for a surrogate without its other half.
std::string Utf16ToUtf8(std::wstring_view utf16);

}  // namespace Quillon::Platform
