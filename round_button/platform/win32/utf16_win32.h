#pragma once

// UTF-8 text of the API as the UTF-16 that the Windows API takes: the one
// conversion of the Win32 code of the layer.

#include <string>
#include <string_view>

namespace Quillon::Platform {

// The UTF-16 form of utf8. Throws std::invalid_argument, naming the byte
// offset, when utf8 is not valid UTF-8: text that cannot be converted
// faithfully is never passed on in part or replaced.
std::wstring Utf8ToUtf16(std::string_view utf8);

}  // namespace Quillon::Platform
