#include "thread_sets_linux.h"

#include <dirent.h>
#include <sys/capability.h>

#include <cstdlib>

namespace sysquell_bench::all_threads {
namespace {

using CapabilityData = __user_cap_data_struct[_LINUX_CAPABILITY_U32S_3];

ThreadSets Join(const CapabilityData& data) {
    return {data[0].permitted | (CapabilityMask{data[1].permitted} << 32),
            data[0].effective | (CapabilityMask{data[1].effective} << 32)};
}

}  // namespace

std::optional<ThreadSets> ReadThreadSets(pid_t tid) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, tid};
    CapabilityData data = {};
    if (capget(&header, data) != 0) return std::nullopt;
    return Join(data);
}

bool SetOwnEffective(int capability, bool enable) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    CapabilityData data = {};
    if (capget(&header, data) != 0) return false;
    const ThreadSets sets = Join(data);
    CapabilityMask wanted = enable ? sets.effective | CapabilityBit(capability)
                                   : sets.effective & ~CapabilityBit(capability);
    wanted &= sets.permitted;
    if (wanted == sets.effective) return true;
    data[0].effective = static_cast<std::uint32_t>(wanted);
    data[1].effective = static_cast<std::uint32_t>(wanted >> 32);
    return capset(&header, data) == 0;
}

std::optional<std::vector<pid_t>> ListThreads() {
    std::vector<pid_t> tids;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return std::nullopt;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && tid > 0)
            tids.push_back(static_cast<pid_t>(tid));
    }
    closedir(dir);
    return tids;
}

}  // namespace sysquell_bench::all_threads
