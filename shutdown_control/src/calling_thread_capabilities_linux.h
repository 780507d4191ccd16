#pragma once

// The calling thread's capability sets, read and written with the raw
// capget and capset system calls. Linux keeps these sets per thread; the raw
// calls reach the calling thread alone, whatever libraries the host links
// (libcap's own calls can be routed to every thread of the process).

#include <cstdint>
#include <optional>

namespace ClrUtil::detail {

// Bit masks of capabilities (bit n is capability n).
using CapabilityMask = std::uint64_t;

// Capabilities that the masks can name.
inline constexpr int kCapabilityLimit = 64;

inline constexpr CapabilityMask CapabilityBit(int capability) {
    return CapabilityMask{1} << capability;
}

struct ThreadSets {
    CapabilityMask permitted = 0;
    CapabilityMask effective = 0;
    CapabilityMask inheritable = 0;
};

// The calling thread's sets; nothing when the kernel does not give them.
std::optional<ThreadSets> ReadCallingThreadSets();

// Gives the calling thread `effective` as its effective set, its permitted
// and inheritable sets kept as `current` holds them. The kernel refuses an
// effective set outside the permitted one. False when it refused.
bool SetCallingThreadEffective(const ThreadSets& current, CapabilityMask effective);

}  // namespace ClrUtil::detail
