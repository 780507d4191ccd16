// netcfg: reads a node's network files, applies parameter strings and writes
// the files back, through the Linkplan library.

#include <Linkplan/net_cfg.h>
#include <Linkplan/node_lock.h>
#include <Linkplan/preview.h>

#include <dtl/dtl.hpp>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "entry.h"
#include "gateway.h"
#include "options.h"
#include "shown.h"

namespace netcfg {

namespace {

namespace fs = std::filesystem;
using Tools::Shown;

// Text for stderr, written in one piece: a report of many lines costs one
// write, not several per line.
void Tell(const std::string& text) { std::cerr << text; }

void PrintModel(const Linkplan::NetCfg& cfg, const std::string& node) {
    const auto& list = *cfg.liaEth;
    std::ostringstream out;
    out << "node " << Shown(node) << ": " << list.size()
        << (list.size() == 1 ? " interface\n" : " interfaces\n");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& eth = *list[i];
        out << "interface " << i + 1 << ": '" << Shown(eth.strDriver) << "'\n";
        out << "  dhcp     " << (eth.blDHCP ? "on" : "off") << "\n";
        out << "  gateway  "
            << (eth.RouteV4() == "0.0.0.0" ? std::string("none") : "'" + Shown(eth.RouteV4()) + "'")
            << "\n";
        out << "  host     '" << Shown(eth.strHost) << "'\n";
        out << "  domain   '" << Shown(eth.strDomain) << "'\n";
        for (const auto& ip : eth.IPs) {
            if (ip->IP6().empty()) {
                out << "  address  " << Shown(ip->IP4()) << " netmask " << Shown(ip->NetMask())
                    << "\n";
            } else {
                out << "  address  " << Shown(ip->IP6()) << " prefixlen "
                    << static_cast<int>(ip->Prefix()) << "\n";
            }
        }
    }
    std::cout << out.str();
}

// A file as netcfg finds it: its bytes, or why there are none.
struct Found {
    bool exists = false;
    std::optional<std::string> bytes;  // absent: it cannot be read
    std::string why;                   // why it cannot be read
};

// Reads a file; only a regular file is opened, so that nothing blocks.
Found Look(const std::string& path) {
    Found found;
    std::error_code ec;
    const auto status = fs::status(fs::u8path(path), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        found.exists = true;
        found.why = ec.message();
        return found;
    }
    if (!fs::exists(status)) return found;
    found.exists = true;
    if (!fs::is_regular_file(status)) {
        found.why = "not a regular file";
        return found;
    }
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in) {
        found.why = std::generic_category().message(errno);
        return found;
    }
    found.bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return found;
}

// Whether the file is missing, as opposed to being there or being out of
// reach for another reason (a directory of its path that is a file, say).
bool Missing(const std::string& path) {
    std::error_code ec;
    [[maybe_unused]] const auto status = fs::symlink_status(fs::u8path(path), ec);
    return ec == std::errc::no_such_file_or_directory;
}

// Lines for showing a file: cut at LF, CR LF or CR, each shown escaped.
std::vector<std::string> ShownLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(Shown(std::string_view(bytes).substr(start, end - start)));
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() &&
            bytes[start] == '\n')
            ++start;
    }
    return lines;
}

// Prints a unified diff of each planned file that differs from what is on
// disk now, and names the files that would be created.
void PrintPreview(const std::vector<Linkplan::PlannedFile>& planned) {
    for (const auto& file : planned) {
        const Found current = Look(file.path);
        if (current.bytes == file.content) continue;
        if (!current.exists) {
            std::cout << "would create " << Shown(file.path) << "\n";
        } else if (!current.bytes) {
            std::cout << "would replace " << Shown(file.path) << ", which cannot be read ("
                      << current.why << ")\n";
        } else {
            std::cout << "would change " << Shown(file.path) << "\n";
        }
        const auto a = ShownLines(current.bytes.value_or(""));
        const auto b = ShownLines(file.content);
        std::cout << "--- current\n+++ new\n";
        if (a == b) {
            std::cout << "(same lines; the line ends differ)\n";
            continue;
        }
        dtl::Diff<std::string, std::vector<std::string>> diff(a, b);
        diff.onHuge();
        diff.compose();
        diff.composeUnifiedHunks();
        diff.printUnifiedFormat(std::cout);
    }
}

// Names on stderr the pieces of the parameters that do nothing and the lines
// of the script as read that the write would drop; returns whether there are
// any.
bool ReportUnused(const Linkplan::NetCfg& cfg, const Options& options,
                  const std::vector<Linkplan::IgnoredPiece>& ignored) {
    std::string text;
    for (const auto& p : ignored) {
        text += "netcfg: parameter " + std::to_string(p.parameter) + ", piece \"" + Shown(p.piece) +
                "\": does nothing: " + p.reason + "\n";
    }
    const auto dropped = Linkplan::DroppedLines(cfg);
    if (!dropped.empty()) {
        const std::string script =
            Shown(Linkplan::NodeFilePath(cfg, options.node, cfg.strNet7CfgFile));
        for (const auto& line : dropped) {
            text += "netcfg: " + script + ":" + std::to_string(line.number) +
                    ": will be dropped: " + Shown(line.text) + "\n";
        }
        text +=
            "netcfg: the write regenerates netload.cfg from the model; lines of your own belong "
            "in netuser0.cfg or netuser.cfg, which netcfg never touches\n";
    }
    Tell(text);
    return !text.empty();
}

// Names on stderr the default gateways that the parameters move or drop;
// returns whether there are any.
bool ReportGateways(const Gateways& before, const Linkplan::NetCfg& cfg) {
    std::string text;
    for (const auto& line : MovedOrDropped(before, cfg)) text += "netcfg: " + line + "\n";
    Tell(text);
    return !text.empty();
}

int Run(const Options& options) {
    Linkplan::NetCfg cfg;
    if (options.dir) cfg.INtimeCfgPath(*options.dir);
    std::vector<std::string> debug;
    cfg.DebugOutput([&](std::string_view line) { debug.emplace_back(line); });
    auto flushDebug = [&] {
        std::string text;
        for (const auto& line : debug) text += "netcfg: " + Shown(line) + "\n";
        Tell(text);
        debug.clear();
    };

    // A writer holds the node from its read to the end of its write, so that
    // writers at the same time never lose each other's changes.
    std::optional<Linkplan::NodeLock> lock;
    if (!options.params.empty() && !options.dryRun) {
        lock.emplace(cfg, options.node, Linkplan::kDefaultLockWait,
                     [](std::string_view line) { Tell("netcfg: " + Shown(line) + "\n"); });
        flushDebug();  // stale temporaries that could not be removed
        if (lock->CreatedDirectory()) {
            Tell("netcfg: created the etc directory " +
                 Shown(Linkplan::NodeFilePath(cfg, options.node, "")) + "\n");
        }
    }

    if (!cfg.fnRead_Net7Cfg(options.node)) {
        const std::string script = Linkplan::NodeFilePath(cfg, options.node, cfg.strNet7CfgFile);
        if (options.params.empty() || !Missing(script)) {
            flushDebug();
            return kFileFailed;
        }
        debug.clear();
        Tell("netcfg: " + Shown(script) +
             " does not exist: a new node, starting from no interfaces\n");
        cfg.liaEth.emplace();
    }
    flushDebug();  // e.g. a host name file that could not be read
    if (options.params.empty()) {
        PrintModel(cfg, options.node);
        return kOk;
    }

    const Gateways gateways = GatewaysOf(cfg);
    const auto ignored = Linkplan::IgnoredPieces(cfg, options.params);
    cfg.fnCheck_Parameter(options.params);
    const auto planned = Linkplan::PreviewWrite(cfg, options.node);
    const bool unused = ReportUnused(cfg, options, ignored);
    if ((ReportGateways(gateways, cfg) || unused) && options.strict) {
        Tell("netcfg: --strict: nothing written\n");
        return kRefused;
    }
    if (options.dryRun) {
        if (options.script) {
            std::string text;
            for (const auto& line : ShownLines(planned.back().content)) text += line + "\n";
            std::cout << text;
        } else {
            PrintPreview(planned);
        }
        return kOk;
    }
    bool remnant = false;
    const bool written = cfg.fnWrite_Net7Cfg(options.node, remnant);
    flushDebug();
    // Every file of the write must now hold what was planned for it; the
    // files the write left alone have said why on the debug output.
    bool complete = written;
    std::string text;
    for (const auto& file : planned) {
        if (Look(file.path).bytes != file.content) {
            text += "netcfg: " + Shown(file.path) + " does not hold what was written\n";
            complete = false;
        }
    }
    Tell(text);
    std::size_t dhcp = 0;
    for (const auto& eth : *cfg.liaEth) dhcp += eth->blDHCP ? 1 : 0;
    complete = complete && planned.size() == dhcp + (remnant ? 3 : 2);
    PrintModel(cfg, options.node);
    if (!remnant)
        std::cout << "no interface is left: the node starts its network stack without one\n";
    return complete ? kOk : kFileFailed;
}

}  // namespace

}  // namespace netcfg

const char* const Tools::kProgram = "netcfg";

int Tools::Main(const std::vector<std::string>& args) {
    using namespace netcfg;
    try {
        Options options;
        if (const auto done = Parse(args, options)) return *done;
        return Run(options);
    } catch (const Linkplan::NodeLockError& e) {
        Tell("netcfg: " + Shown(e.what()) + "\n");
        return kFileFailed;
    } catch (const Linkplan::Error& e) {
        Tell("netcfg: " + Shown(e.what()) + "\n");
        return kMalformed;
    } catch (const std::bad_alloc&) {
        std::cerr << "netcfg: out of memory\n";
        return kMalformed;
    }
}
