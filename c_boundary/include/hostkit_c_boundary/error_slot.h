#pragma once

// The failure message of a C interface: a buffer of fixed size, so that
// keeping a message never allocates and memory running out is told all the
// same. Every message has one form, "<function>: <what>".

#include <cstddef>
#include <cstring>
#include <string_view>

namespace HostKit::CBoundary {

class ErrorSlot {
  public:
    // Longer messages are cut at a character and end with "...".
    static constexpr std::size_t kCapacity = 1024;

    // The message, NUL-terminated UTF-8; empty after a success.
    const char* Text() const noexcept { return text_; }
    void Clear() noexcept { text_[0] = '\0'; }

    // Keeps "<function>: <what>" (only what when function is empty).
    void Set(std::string_view function, std::string_view what) noexcept {
        std::size_t used = 0;
        bool cut = !Append(used, function);
        if (!cut && !function.empty()) cut = !Append(used, ": ");
        if (!cut) cut = !Append(used, what);
        if (cut) {
            constexpr std::string_view kMore = "...";
            used = kCapacity - 1 - kMore.size();
            // Back to the start of a UTF-8 sequence.
            while (used > 0 && (static_cast<unsigned char>(text_[used]) & 0xC0u) == 0x80u) --used;
            std::memcpy(text_ + used, kMore.data(), kMore.size());
            used += kMore.size();
        }
        text_[used] = '\0';
    }

  private:
    // Appends part at used; false when it does not fit whole.
    bool Append(std::size_t& used, std::string_view part) noexcept {
        const std::size_t room = kCapacity - 1 - used;
        const std::size_t n = part.size() < room ? part.size() : room;
        if (n > 0) std::memcpy(text_ + used, part.data(), n);
        used += n;
        return n == part.size();
    }

    char text_[kCapacity] = {};
};

// The calling thread's slot of the C interface whose status type is Status:
// one for each library, also where two are linked into one program.
template <class Status>
ErrorSlot& ThreadSlot() noexcept {
    thread_local ErrorSlot slot;
    return slot;
}

}  // namespace HostKit::CBoundary
