// Prepares the work directory of the C and C# interface tests: the node
// cycle of node_cycle.h run through the C++ API on one copy of the sample
// node, fresh copies for the other interfaces, and a node with a malformed
// script beside each copy.
//
//     linkplan_c_reference <sample node directory> <work directory/>

#include <Linkplan/net_cfg.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/node_cycle.h"
#include "testing/node_cycle_cpp.h"

namespace fs = std::filesystem;

namespace {

void CycleThroughCpp(const std::string& dir) {
    Linkplan::NetCfg cfg;
    cfg.INtimeCfgPath(dir);
    if (!cfg.fnRead_Net7Cfg(NODE_CYCLE_NODE)) throw std::runtime_error("read failed");
    linkplan_c_testing::NodeCycleChange(cfg);
    bool remnant = false;
    if (!cfg.fnWrite_Net7Cfg(NODE_CYCLE_NODE, remnant) || !remnant) {
        throw std::runtime_error("write failed");
    }
}

void WriteScript(const fs::path& dir, const char* node, const char* line) {
    fs::create_directories(dir / node / "etc");
    std::ofstream(dir / node / "etc" / "netload.cfg", std::ios::binary) << "istack.rta -i ie1g0\r\n"
                                                                        << line << "\r\n";
}

void CopyNode(const fs::path& sample, const fs::path& dir) {
    fs::create_directories(dir);
    fs::copy(sample, dir / NODE_CYCLE_NODE, fs::copy_options::recursive);
    fs::copy(sample, dir / NODE_CYCLE_SPARE_NODE, fs::copy_options::recursive);
    WriteScript(dir, NODE_CYCLE_BROKEN_NODE, NODE_CYCLE_BROKEN_LINE);
    WriteScript(dir, NODE_CYCLE_FOREIGN_NODE, NODE_CYCLE_FOREIGN_LINE);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <sample node directory> <work directory/>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path sample = fs::u8path(argv[1]);
        const fs::path work = fs::u8path(argv[2]);
        fs::remove_all(work);
        for (const char* copy : {NODE_CYCLE_REFERENCE_DIR, NODE_CYCLE_C_DIR, NODE_CYCLE_CS_DIR}) {
            CopyNode(sample, work / copy);
        }
        CycleThroughCpp(std::string(argv[2]) + NODE_CYCLE_REFERENCE_DIR);

        std::ofstream names(work / NODE_CYCLE_FILES, std::ios::binary);
        for (const auto& entry :
             fs::directory_iterator(work / NODE_CYCLE_REFERENCE_DIR / NODE_CYCLE_NODE / "etc")) {
            const std::u8string name = entry.path().filename().u8string();
            names << std::string(name.begin(), name.end()) << "\n";
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "linkplan_c_reference: %s\n", e.what());
        return 1;
    }
    return 0;
}
