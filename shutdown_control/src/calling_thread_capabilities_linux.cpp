#include "calling_thread_capabilities_linux.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ClrUtil::detail {
namespace {

using CapabilityData = __user_cap_data_struct[_LINUX_CAPABILITY_U32S_3];

CapabilityMask Join(std::uint32_t low, std::uint32_t high) {
    return low | (CapabilityMask{high} << 32);
}

void Split(CapabilityMask mask, std::uint32_t& low, std::uint32_t& high) {
    low = static_cast<std::uint32_t>(mask);
    high = static_cast<std::uint32_t>(mask >> 32);
}

}  // namespace

std::optional<ThreadSets> ReadCallingThreadSets() {
    // Thread 0: the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    CapabilityData data = {};
    if (syscall(SYS_capget, &header, data) != 0) return std::nullopt;
    return ThreadSets{Join(data[0].permitted, data[1].permitted),
                      Join(data[0].effective, data[1].effective),
                      Join(data[0].inheritable, data[1].inheritable)};
}

bool SetCallingThreadEffective(const ThreadSets& current, CapabilityMask effective) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    CapabilityData data = {};
    Split(current.permitted, data[0].permitted, data[1].permitted);
    Split(current.inheritable, data[0].inheritable, data[1].inheritable);
    Split(effective, data[0].effective, data[1].effective);
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace ClrUtil::detail
