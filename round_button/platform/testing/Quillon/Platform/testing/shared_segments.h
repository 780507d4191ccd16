#pragma once

// The System V shared-memory segments of the system, as /proc/sysvipc/shm
// lists them: for the tests and benchmarks of the X11 host, which shares its
// frames with the server through them.

#include <sys/types.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Quillon::Platform::Testing {

struct SharedSegment {
    int id = 0;
    // Permissions, with 01000 once the identifier was removed (the memory
    // goes with the last detach).
    unsigned mode = 0;
    unsigned long size = 0;
    pid_t creator = 0;
    unsigned long attached = 0;  // how many attaches there are now
};

// The segments that process creator made and that still exist.
inline std::vector<SharedSegment> SegmentsMadeBy(pid_t creator) {
    std::ifstream in("/proc/sysvipc/shm");
    std::string line;
    std::getline(in, line);  // the heading
    std::vector<SharedSegment> out;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::string mode;
        SharedSegment segment;
        pid_t lastUser = 0;
        if (!(fields >> key >> segment.id >> mode >> segment.size >> segment.creator >> lastUser >>
              segment.attached)) {
            continue;
        }
        segment.mode = static_cast<unsigned>(std::stoul(mode, nullptr, 8));
        if (segment.creator == creator) out.push_back(segment);
    }
    return out;
}

}  // namespace Quillon::Platform::Testing
