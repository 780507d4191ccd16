#pragma once

// UTF-8 to UTF-16 for the names that the C interface takes.

#include <optional>
#include <string>
#include <string_view>

namespace ClrUtil::c_api {

// The UTF-16 form of `text`, or nothing when it is not valid UTF-8 (an
// overlong form, a surrogate, a value past U+10FFFF, a cut sequence); then
// `bad` is the offset of the first byte that is wrong.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::size_t& bad);

}  // namespace ClrUtil::c_api
