// The node cycle of network_config/c_api/testing/node_cycle.h (read, apply
// the parameters, edit the records, write) through the C++ API and through
// the C interface, alternately, on one copy of the sample node. Before each
// cycle the node's files are put back as they were (not timed).
//
//     linkplan_c_figures <sample node directory> <work directory/> [cycles]
//
// Prints one line per interface: "figure <label> <median us> <mean us>
// <cycles>", which bench/c_api/figures.sh puts into a table.

#include <Linkplan/linkplan_c.h>
#include <Linkplan/net_cfg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/node_cycle.h"
#include "testing/node_cycle_c.h"
#include "testing/node_cycle_cpp.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void CycleCpp(const std::string& dir) {
    Linkplan::NetCfg cfg;
    cfg.INtimeCfgPath(dir);
    if (!cfg.fnRead_Net7Cfg(NODE_CYCLE_NODE)) throw std::runtime_error("C++: read failed");
    linkplan_c_testing::NodeCycleChange(cfg);
    bool remnant = false;
    if (!cfg.fnWrite_Net7Cfg(NODE_CYCLE_NODE, remnant))
        throw std::runtime_error("C++: write failed");
}

void CycleC(const std::string& dir) {
    linkplan_netcfg* cfg = nullptr;
    if (linkplan_netcfg_create(&cfg) != LINKPLAN_OK) throw std::runtime_error("C: create failed");
    int remnant = 0;
    const bool done = linkplan_netcfg_set_directory(cfg, dir.c_str()) == LINKPLAN_OK &&
                      linkplan_netcfg_read(cfg, NODE_CYCLE_NODE) == LINKPLAN_OK &&
                      node_cycle_change_c(cfg) == LINKPLAN_OK &&
                      linkplan_netcfg_write(cfg, NODE_CYCLE_NODE, &remnant) == LINKPLAN_OK;
    const std::string message = linkplan_netcfg_error(cfg);
    linkplan_netcfg_free(cfg);
    if (!done) throw std::runtime_error("C: " + message);
}

struct Series {
    const char* label;
    void (*cycle)(const std::string&);
    std::vector<double> micros;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <sample node directory> <work directory/> [cycles]\n",
                     argv[0]);
        return 2;
    }
    const fs::path sample = fs::u8path(argv[1]);
    const std::string dir = argv[2];
    const int cycles = argc > 3 ? std::atoi(argv[3]) : 2000;
    const fs::path etc = fs::u8path(dir) / NODE_CYCLE_NODE / "etc";
    Series series[] = {{"C++ API", CycleCpp, {}}, {"C interface", CycleC, {}}};
    try {
        // A few cycles first, untimed, so that both start warm.
        for (int i = -20; i < cycles; ++i) {
            for (Series& s : series) {
                fs::remove_all(etc.parent_path());
                fs::create_directories(etc.parent_path());
                fs::copy(sample, etc.parent_path(), fs::copy_options::recursive);
                const auto start = Clock::now();
                s.cycle(dir);
                const std::chrono::duration<double, std::micro> took = Clock::now() - start;
                if (i >= 0) s.micros.push_back(took.count());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "linkplan_c_figures: %s\n", e.what());
        return 1;
    }
    for (Series& s : series) {
        std::sort(s.micros.begin(), s.micros.end());
        const double mean =
            std::accumulate(s.micros.begin(), s.micros.end(), 0.0) / static_cast<double>(cycles);
        std::printf("figure %s|%.1f|%.1f|%d\n", s.label, s.micros[s.micros.size() / 2], mean,
                    cycles);
    }
    return 0;
}
