#include "win32/utf16_win32.h"

#include <stdexcept>
#include <string>

#include "hostkit_c_boundary/utf16.h"

namespace Quillon::Platform {

// The one converter of the libraries' OS boundaries, with its refusals as
// the layer's exceptions.

std::wstring Utf8ToUtf16(std::string_view utf8) {
    std::size_t bad = 0;
    auto wide = HostKit::CBoundary::Utf8ToUtf16<wchar_t>(utf8, bad);
    if (!wide) {
        throw std::invalid_argument("text is not valid UTF-8 (at byte " + std::to_string(bad) +
                                    ")");
    }
    return std::move(*wide);
}

std::string Utf16ToUtf8(std::wstring_view utf16) {
    std::size_t bad = 0;
    auto utf8 = HostKit::CBoundary::Utf16ToUtf8(utf16, bad);
    if (!utf8) {
        throw std::invalid_argument("text is not valid UTF-16 (at unit " + std::to_string(bad) +
                                    ")");
    }
    return std::move(*utf8);
}

}  // namespace Quillon::Platform
