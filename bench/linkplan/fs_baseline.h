#pragma once

// The file-system work of one read/write cycle and nothing else: the same
// system calls, in the same order, with the same bytes as the library's POSIX
// file layer makes for reading a whole file and for replacing one.

#include <string>
#include <string_view>
#include <vector>

namespace linkplan_bench {

// Reads a whole file the way the library does: open, fstat, read in 64 KiB
// chunks until the end, close. False when a call fails.
bool BaselineRead(const std::string& path, std::string& bytes);

// Replaces a file the way the library does: stat and access of the target, a
// temporary file with a random name beside it (getrandom, open O_EXCL),
// fchmod to the old bits, write, fsync, close, rename over the target, then
// open, fsync and close of the directory. (The library's fchown happens only
// for a file of another owner, never for the benchmark's own files.) False
// when a call fails.
bool BaselineReplace(const std::string& path, std::string_view bytes);

struct FileImage {
    std::string path;  // file-system path
    std::string bytes;
};

// What a cycle of one node reads and writes, in the library's order.
struct CyclePlan {
    std::vector<std::string> reads;  // netload.cfg, sysctl0.cfg
    std::vector<FileImage> writes;   // DHCP client files, sysctl0.cfg, sysctl.cfg, netload.cfg
};

// Runs the plan once; false when a call fails.
bool RunBaseline(const CyclePlan& plan, std::string& buffer);

}  // namespace linkplan_bench
