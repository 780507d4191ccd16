/*
 * Reads capability sets in two ways: through capget for the calling thread, and from the /proc
 * status files for the whole process. The capget interface splits each set into two 32-bit words,
 * which are joined into one 64-bit mask on reading and addressed by word and bit when
 * ArrangeCapability changes a single capability.
 */
#include "testing/thread_capabilities.h"

#include <dirent.h>
#include <sys/capability.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ClrUtil::testing {
namespace {

bool Capget(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return capget(&header, data) == 0;
}

std::uint64_t Join(std::uint32_t low, std::uint32_t high) {
    return low | (std::uint64_t{high} << 32);
}

}  // namespace

CapabilitySets OwnCapabilities() {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // A failed read looks the same as a thread that has no capabilities.
    if (!Capget(data)) return {};
    return {Join(data[0].permitted, data[1].permitted), Join(data[0].effective, data[1].effective)};
}

std::map<pid_t, CapabilitySets> EveryThreadsCapabilities() {
    std::map<pid_t, CapabilitySets> sets;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return sets;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        CapabilitySets thread;
        for (std::string line; std::getline(status, line);) {
            // The label is 7 characters long, and strtoull skips the whitespace after it. A thread
            // that ends before its file is opened gets an entry with both sets zero.
            if (line.rfind("CapPrm:", 0) == 0)
                thread.permitted = std::strtoull(line.c_str() + 7, nullptr, 16);
            if (line.rfind("CapEff:", 0) == 0)
                thread.effective = std::strtoull(line.c_str() + 7, nullptr, 16);
        }
        sets[static_cast<pid_t>(std::atoi(entry->d_name))] = thread;
    }
    closedir(dir);
    return sets;
}

bool ArrangeCapability(int capability, bool held, bool enabled) {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (!Capget(data)) return false;
    // Capability 37, for example, is bit 5 of word 1 (37 / 32 = 1, 37 % 32 = 5).
    const unsigned word = static_cast<unsigned>(capability) / 32;
    const std::uint32_t bit = std::uint32_t{1} << (capability % 32);
    data[word].permitted = held ? data[word].permitted | bit : data[word].permitted & ~bit;
    // The kernel refuses an effective capability that is not permitted, so `enabled` has no effect
    // without `held`.
    data[word].effective =
        held && enabled ? data[word].effective | bit : data[word].effective & ~bit;
    data[word].inheritable &= ~bit;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return capset(&header, data) == 0;
}

bool MayArrange(std::uint64_t capabilities) {
    return (OwnCapabilities().permitted & capabilities) == capabilities;
}

std::string DescribeSets(const std::map<pid_t, CapabilitySets>& sets) {
    std::ostringstream text;
    for (const auto& [tid, thread] : sets) {
        text << " [thread " << tid << std::hex << " permitted " << thread.permitted << " effective "
             << thread.effective << std::dec << "]";
    }
    return text.str();
}

}  // namespace ClrUtil::testing
