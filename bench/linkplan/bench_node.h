#pragma once

// Generated nodes on disk for the cycle measurements: the directory that
// holds them, a node with its NetCfg and the parameter of its cycle, the
// cycle itself, and the plan of the file-system work that one cycle does,
// which the baseline repeats without the library.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Linkplan/net_cfg.h"
#include "bench_platform.h"

namespace linkplan_bench {

// The directory that holds the generated nodes, removed with everything in
// it at the end: a new directory in LINKPLAN_BENCH_DIR if set, else in the
// platform's memory directory (/dev/shm when it is a tmpfs), else in the
// temporary directory, where the disk's own costs are part of the figures.
class NodeRoot {
  public:
    NodeRoot();
    NodeRoot(const NodeRoot&) = delete;
    NodeRoot& operator=(const NodeRoot&) = delete;
    ~NodeRoot();

    const std::filesystem::path& path() const { return root_; }
    // Whether it is on a file system in memory; nothing when unknown.
    std::optional<bool> inMemory() const { return inMemory_; }

  private:
    std::filesystem::path root_;
    std::optional<bool> inMemory_;
};

// What a cycle of one node reads and writes, in the library's order.
struct CyclePlan {
    std::string dir;                 // the etc directory
    std::vector<std::string> reads;  // netload.cfg, sysctl0.cfg
    std::vector<FileImage> writes;   // DHCP client files, sysctl0.cfg, sysctl.cfg, netload.cfg
};

// One generated node: its NetCfg (directory set, debug lines collected), the
// parameter of its cycle and the file-system plan of the same cycle.
struct Node {
    std::string name;
    Linkplan::NetCfg cfg;
    std::optional<std::vector<std::string>> params;
    std::vector<std::string> debugLines;
    CyclePlan plan;
};

// Writes the node of count interfaces with the given number of addresses each
// into root, runs the cycle until its files no longer change and records
// what a cycle reads and writes. Throws std::runtime_error when the node
// cannot be made.
std::unique_ptr<Node> MakeNode(const NodeRoot& root, int count, int addresses = 4);

// Read -> apply the node's parameter -> write; false when a step fails or
// reports a debug line.
bool Cycle(Node& node);

// The failure of a node's cycle with its debug lines.
std::string Describe(const Node& node);

// Runs the plan once through the library's file-system calls (the files
// replaced, the directory flushed once after the last); false when a call
// fails.
bool RunBaseline(const CyclePlan& plan, std::string& buffer);

// Runs the plan once as plain safe writes: the two files read, then each
// file written through a temporary file and renamed, with the directory
// flushed after each; false when a call fails.
bool RunPlainSafeWrites(const CyclePlan& plan, std::string& buffer);

// The bytes written in one cycle.
std::size_t BytesWritten(const CyclePlan& plan);

}  // namespace linkplan_bench
