/*
 * Decodes one sequence per pass of the loop: the lead byte gives its length, first bits and least
 * permitted value, each continuation byte adds six bits, and the checked value leaves as one or
 * two UTF-16 units.
 */
#include "utf8.h"

namespace ClrUtil::c_api {

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::size_t& bad) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            value = lead & 0x1Fu;
            least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            value = lead & 0x0Fu;
            least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            value = lead & 0x07u;
            least = 0x10000;
        } else {
            bad = i;
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0u) != 0x80) {
                // Points at the lead byte even when a later byte is at fault.
                bad = i;
                return std::nullopt;
            }
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        // E0 80 80 decodes to 0, below 0x800, and ED A0 80 to the surrogate 0xD800; both stop
        // here.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
            bad = i;
            return std::nullopt;
        }
        if (value >= 0x10000) {
            // U+1F600 leaves 0xF600, giving the pair D83D DE00.
            value -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FFu)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
        i += length;
    }
    return out;
}

}  // namespace ClrUtil::c_api
