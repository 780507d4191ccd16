#pragma once

// Reading and arranging the capability sets of single threads in tests.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>

namespace ClrUtil::testing {

struct CapabilitySets {
    std::uint64_t permitted = 0;
    std::uint64_t effective = 0;
    bool operator==(const CapabilitySets&) const = default;
};

// The calling thread's own sets, as the kernel reports them to it.
CapabilitySets OwnCapabilities();

// Every thread's sets, read from /proc/self/task, by thread id.
std::map<pid_t, CapabilitySets> EveryThreadsCapabilities();

// Sets one capability of the calling thread: in the permitted set when
// `held`, in the effective set too when `enabled`. True on success.
bool ArrangeCapability(int capability, bool held, bool enabled);

// True when the process may arrange all of `capabilities` (bit n for
// capability n), that is when they are in its permitted set.
bool MayArrange(std::uint64_t capabilities);

std::string DescribeSets(const std::map<pid_t, CapabilitySets>& sets);

inline constexpr std::uint64_t Bit(int capability) { return std::uint64_t{1} << capability; }

}  // namespace ClrUtil::testing
