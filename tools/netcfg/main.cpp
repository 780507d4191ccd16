// netcfg: reads a node's network files, applies parameter strings and writes
// the files back, through the Linkplan library.

#include <Linkplan/net_cfg.h>
#include <Linkplan/preview.h>

#include <dtl/dtl.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kFileFailed = 1;
constexpr int kMalformed = 2;
constexpr int kDropped = 3;
constexpr int kUsage = 64;

constexpr const char* kUsageText =
    "usage: netcfg [--dir DIR] [--dry-run [--script]] [--strict] NODE [PARAM...]\n"
    "\n"
    "Reads the network files of NODE (DIR + NODE + \\etc\\netload.cfg and sysctl0.cfg)\n"
    "and prints its interfaces. With PARAMs, applies them all in one step and writes\n"
    "netload.cfg, sysctl0.cfg, sysctl.cfg and one DHCP client file per DHCP interface.\n"
    "\n"
    "  --dir DIR   configuration directory, used exactly as given (end it with a\n"
    "              separator); default: $INTIMECFG, else C:\\ProgramData\\TenAsys\\INtime\\\n"
    "  --dry-run   write nothing; print a unified diff of every file the write would\n"
    "              change, and name the files it would create\n"
    "  --script    with --dry-run: print the whole netload.cfg instead of the diff\n"
    "  --strict    when the write would drop lines of netload.cfg that the model\n"
    "              does not hold (comments, commands of other tools), write nothing\n"
    "  --help      this text\n"
    "\n"
    "PARAM: driver:NAME[;ipv4:ADDR][;netmask:MASK][;dhcp:0|1][;defaultroutev4:GW]\n"
    "       remove:NAME\n"
    "\n"
    "Before writing, the lines of netload.cfg that the write would drop are named on\n"
    "stderr.\n"
    "\n"
    "Exit status: 0 done; 1 a file could not be read or written; 2 a malformed file,\n"
    "parameter or model (nothing written); 3 lines would be dropped under --strict\n"
    "(nothing written); 64 usage error.\n";

struct Options {
    std::optional<std::string> dir;
    bool dryRun = false;
    bool script = false;
    bool strict = false;
    std::string node;
    std::vector<std::string> params;
};

int Usage(const std::string& problem) {
    std::cerr << "netcfg: " << problem << "\n" << kUsageText;
    return kUsage;
}

// Parses the command line; returns an exit status when the program is done.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsageText;
            return kOk;
        }
        if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--script") {
            options.script = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--dir") {
            if (i + 1 >= argc) return Usage("--dir needs a directory");
            options.dir = argv[++i];
        } else if (arg.rfind("--dir=", 0) == 0) {
            options.dir = arg.substr(6);
        } else if (arg == "--") {
            ++i;
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else {
            break;
        }
    }
    if (i >= argc) return Usage("no node given");
    if (options.script && !options.dryRun) return Usage("--script needs --dry-run");
    options.node = argv[i++];
    options.params.assign(argv + i, argv + argc);
    return std::nullopt;
}

void PrintModel(const Linkplan::NetCfg& cfg, const std::string& node) {
    const auto& list = *cfg.liaEth;
    std::cout << "node " << node << ": " << list.size()
              << (list.size() == 1 ? " interface\n" : " interfaces\n");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& eth = *list[i];
        std::cout << "interface " << i + 1 << ": '" << eth.strDriver << "'\n";
        std::cout << "  dhcp     " << (eth.blDHCP ? "on" : "off") << "\n";
        std::cout << "  gateway  "
                  << (eth.RouteV4() == "0.0.0.0" ? std::string("none") : "'" + eth.RouteV4() + "'")
                  << "\n";
        std::cout << "  host     '" << eth.strHost << "'\n";
        std::cout << "  domain   '" << eth.strDomain << "'\n";
        for (const auto& ip : eth.IPs) {
            if (ip->IP6().empty()) {
                std::cout << "  address  " << ip->IP4() << " netmask " << ip->NetMask() << "\n";
            } else {
                std::cout << "  address  " << ip->IP6() << " prefixlen "
                          << static_cast<int>(ip->Prefix()) << "\n";
            }
        }
    }
}

std::optional<std::string> Slurp(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines for showing a file in a diff: cut at LF, CR LF or CR.
std::vector<std::string> DiffLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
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
        const auto current = Slurp(file.path);
        if (current == file.content) continue;
        std::cout << (current ? "would change " : "would create ") << file.path << "\n";
        const auto a = DiffLines(current.value_or(""));
        const auto b = DiffLines(file.content);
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

// Names on stderr the lines of the script as read that the write would drop;
// returns whether there are any.
bool ReportDropped(const Linkplan::NetCfg& cfg, const std::string& node) {
    const auto dropped = Linkplan::DroppedLines(cfg);
    if (dropped.empty()) return false;
    const std::string script = Linkplan::NodeFilePath(cfg, node, cfg.strNet7CfgFile);
    for (const auto& line : dropped) {
        std::cerr << "netcfg: " << script << ":" << line.number
                  << ": will be dropped: " << line.text << "\n";
    }
    std::cerr
        << "netcfg: the write regenerates netload.cfg from the model; lines of your own belong in "
           "netuser0.cfg or netuser.cfg, which netcfg never touches\n";
    return true;
}

int Run(const Options& options) {
    Linkplan::NetCfg cfg;
    if (options.dir) cfg.INtimeCfgPath(*options.dir);
    std::vector<std::string> debug;
    cfg.DebugOutput([&](std::string_view line) { debug.emplace_back(line); });
    auto flushDebug = [&] {
        for (const auto& line : debug) std::cerr << "netcfg: " << line << "\n";
        debug.clear();
    };

    if (!cfg.fnRead_Net7Cfg(options.node)) {
        const std::string script = Linkplan::NodeFilePath(cfg, options.node, cfg.strNet7CfgFile);
        std::error_code ec;
        if (options.params.empty() ||
            std::filesystem::exists(std::filesystem::u8path(script), ec) || ec) {
            flushDebug();
            return kFileFailed;
        }
        debug.clear();
        std::cerr << "netcfg: " << script
                  << " does not exist: a new node, starting from no interfaces\n";
        cfg.liaEth.emplace();
    }
    flushDebug();  // e.g. a host name file that could not be read
    if (options.params.empty()) {
        PrintModel(cfg, options.node);
        return kOk;
    }

    cfg.fnCheck_Parameter(options.params);
    const auto planned = Linkplan::PreviewWrite(cfg, options.node);
    const bool drops = ReportDropped(cfg, options.node);
    if (drops && options.strict) {
        std::cerr << "netcfg: --strict: nothing written\n";
        return kDropped;
    }
    if (options.dryRun) {
        if (options.script) {
            std::cout << planned.back().content;
        } else {
            PrintPreview(planned);
        }
        return kOk;
    }
    bool remnant = false;
    const bool written = cfg.fnWrite_Net7Cfg(options.node, remnant);
    flushDebug();
    // Every file of the write must now hold what was planned for it, and
    // every DHCP interface must have had its client file planned.
    bool complete = written;
    for (const auto& file : planned) complete = complete && Slurp(file.path) == file.content;
    std::size_t dhcp = 0;
    for (const auto& eth : *cfg.liaEth) dhcp += eth->blDHCP ? 1 : 0;
    complete = complete && planned.size() == dhcp + (remnant ? 3 : 2);
    PrintModel(cfg, options.node);
    if (!remnant)
        std::cout << "no interface is left: the node starts its network stack without one\n";
    return complete ? kOk : kFileFailed;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto done = Parse(argc, argv, options)) return *done;
    try {
        return Run(options);
    } catch (const Linkplan::Error& e) {
        std::cerr << "netcfg: " << e.what() << "\n";
        return kMalformed;
    }
}
