#pragma once

// Windows-1252 with Windows' own mapping: the five bytes that the code page
// leaves undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same
// value, so every byte decodes and reads back unchanged.

#include <string>
#include <string_view>

namespace Linkplan::detail {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters the code page cannot hold, and malformed UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view text);

}  // namespace Linkplan::detail
