#pragma once

// The scans of text look at sixteen bytes at a time: a Block16 tells which of
// its bytes equal a character, or have their high bit set, as a mask in which
// bit k stands for byte k. With SSE2, which every x86-64 compiler targets,
// that is a compare and a move of the bytes' high bits (Sse2Block16);
// elsewhere two words of eight bytes marked the same way and their marks
// gathered (WordsBlock16), which the tests also check where SSE2 is used.

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Linkplan::detail {

class WordsBlock16 {
  public:
    explicit WordsBlock16(const char* at) {
        std::memcpy(words_, at, sizeof words_);
        if constexpr (std::endian::native != std::endian::little) {
            for (auto& word : words_) word = Reversed(word);
        }
    }

    unsigned Equal(char c) const {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        // A byte of the XOR is zero exactly when neither its low seven bits
        // carry into the high bit nor the high bit is set.
        auto marks = [&](std::uint64_t word) {
            word ^= kOnes * static_cast<unsigned char>(c);
            return ~(((word & kLow7) + kLow7) | word | kLow7);
        };
        return Gather(marks(words_[0])) | Gather(marks(words_[1])) << 8;
    }
    unsigned High() const {
        constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
        return Gather(words_[0] & kHigh) | Gather(words_[1] & kHigh) << 8;
    }

  private:
    // The high bits of the eight bytes as bits 0 to 7, byte 0 lowest: the
    // multiplication moves each to its place, and no two of its terms meet.
    static unsigned Gather(std::uint64_t highBits) {
        return static_cast<unsigned>(((highBits >> 7) * 0x0102040810204080ULL) >> 56);
    }
    static std::uint64_t Reversed(std::uint64_t word) {
        std::uint64_t out = 0;
        for (int k = 0; k < 8; ++k, word >>= 8) out = (out << 8) | (word & 0xFF);
        return out;
    }

    std::uint64_t words_[2];
};

#if defined(__SSE2__)

class Sse2Block16 {
  public:
    explicit Sse2Block16(const char* at)
        : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))) {}

    unsigned Equal(char c) const {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(c))));
    }
    unsigned High() const { return static_cast<unsigned>(_mm_movemask_epi8(bytes_)); }

  private:
    __m128i bytes_;
};

using Block16 = Sse2Block16;

#else

using Block16 = WordsBlock16;

#endif

// The index of the lowest bit of a non-zero mask.
inline std::size_t FirstMark(unsigned mask) {
    return static_cast<std::size_t>(std::countr_zero(mask));
}

}  // namespace Linkplan::detail
