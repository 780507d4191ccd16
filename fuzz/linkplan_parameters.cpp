// The parameter step on an array of strings (the input cut at line feeds),
// then a write of the model to a temporary node, then a read of it.
//
// After the step, only Error may have been raised, and what the step did
// before it stays. The write must raise Error, touching no file, exactly when
// a value that a file would hold has CR, LF or NUL or a driver name cannot be
// written in the script's code page; otherwise it must write netload.cfg, and the
// node may then hold only its own files: netload.cfg, sysctl.cfg, sysctl0.cfg
// when there is an interface, and a DHCP client file for each DHCP interface
// whose driver name keeps it in the etc directory, with no temporary file
// left. What was written must read back without error unless a value holds a
// blank, which shifts the pieces of its line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Linkplan/error.h"
#include "Linkplan/net_cfg.h"
#include "linkplan_fuzz.h"
#include "linkplan_temp_dir.h"
#include "text_rules.h"

using namespace Linkplan;
using namespace linkplan_fuzz;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Parameters(std::string_view bytes) {
    std::vector<std::string> params;
    for (std::string_view p : detail::Split(bytes, '\n')) params.emplace_back(p);
    return params;
}

struct Scan {
    bool refused = false;  // the write must raise Error
    bool blank = false;
    std::set<std::string> files;      // the files the write must leave
    std::set<std::string> longNames;  // DHCP client files that may be missing
};

Scan Expected(const NetCfg& cfg) {
    Scan scan;
    scan.files = {"netload.cfg", "sysctl.cfg"};
    if (!cfg.liaEth->empty()) scan.files.insert("sysctl0.cfg");
    for (std::size_t i = 0; i < cfg.liaEth->size(); ++i) {
        const auto& eth = (*cfg.liaEth)[i];
        // The values that reach a file: sysctl0.cfg holds the first
        // interface's names alone.
        std::vector<std::string_view> values = {eth->strDriver, eth->RouteV4()};
        if (i == 0) values.insert(values.end(), {eth->strHost, eth->strDomain});
        for (const auto& ip : eth->IPs) values.insert(values.end(), {ip->IP4(), ip->NetMask()});
        for (std::string_view v : values) {
            scan.refused = scan.refused || BreaksLine(v);
            scan.blank = scan.blank || v.find(' ') != std::string_view::npos;
        }
        // A driver name that the script's code page cannot hold is refused.
        scan.refused = scan.refused || !FitsAnsi(eth->strDriver);
        // A name too long for the file system cannot be written; that is not
        // the library's fault.
        if (eth->strDriver.size() + 4 > 255)
            scan.longNames.insert(eth->strDriver + ".dhc");
        else if (eth->blDHCP && eth->strDriver.find_first_of("/\\:") == std::string::npos)
            scan.files.insert(eth->strDriver + ".dhc");
    }
    return scan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const fs::path& root = TempRoot();
    fs::remove_all(root / "N");

    NetCfg cfg;
    cfg.INtimeCfgPath(root.string() + "/");
    cfg.DebugOutput([](std::string_view) {});
    try {
        cfg.fnCheck_Parameter(Parameters(bytes));
    } catch (const Error&) {
        // What the step did before the error stays; it is written all the same.
    }
    Expect(cfg.liaEth.has_value(), "the parameter step left no interface list");

    const Scan scan = Expected(cfg);
    bool remnant = false;
    bool written = false;
    try {
        written = cfg.fnWrite_Net7Cfg("N", remnant);
    } catch (const Error&) {
        Expect(scan.refused, "the write raised Error for a model it can write");
        Expect(!fs::exists(root / "N"), "the refused write touched the node");
        return 0;
    }
    Expect(!scan.refused, "a model that the write must refuse was written");
    Expect(written, "netload.cfg was not written");
    Expect(remnant == !cfg.liaEth->empty(),
           "blRemnant does not tell whether there is an interface");

    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(root)) {
        Expect(entry.path().filename() == "N", "a file was written outside the node");
    }
    for (const auto& entry : fs::directory_iterator(root / "N")) {
        Expect(entry.path().filename() == "etc", "a file was written outside the etc directory");
    }
    for (const auto& entry : fs::directory_iterator(root / "N" / "etc"))
        found.insert(entry.path().filename().string());
    for (const auto& name : scan.longNames) found.erase(name);
    Expect(found == scan.files, "the etc directory does not hold exactly the node's files");

    NetCfg back;
    back.INtimeCfgPath(root.string() + "/");
    back.DebugOutput([](std::string_view) {});
    try {
        Expect(back.fnRead_Net7Cfg("N"), "the written node could not be read");
    } catch (const Error&) {
        Expect(scan.blank, "what was written does not read back");
    }
    return 0;
}
