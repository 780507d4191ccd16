#include "options.h"

#include <iostream>

#include "shown.h"
#include "version.h"

namespace netcfg {

const char* const kUsageText =
    "usage: netcfg [--dir DIR] [--dry-run [--script]] [--strict] NODE [PARAM...]\n"
    "       netcfg --help | --version\n"
    "\n"
    "Reads the network files of NODE (DIR + NODE + \\etc\\netload.cfg and sysctl0.cfg)\n"
    "and prints its interfaces. With PARAMs, applies them all in one step and writes\n"
    "netload.cfg, sysctl0.cfg, sysctl.cfg and one DHCP client file per DHCP interface,\n"
    "holding the node's lock (etc\\.linkplan.lock) from the read to the end of the\n"
    "write; another writer's lock is waited for up to 10 s.\n"
    "\n"
    "  --dir DIR   configuration directory, with or without a separator at its end\n"
    "              (netcfg adds \\ when it ends in none); default: $INTIMECFG, used\n"
    "              as it is, else C:\\ProgramData\\TenAsys\\INtime\\\n"
    "  --dry-run   write nothing; print a unified diff of every file the write would\n"
    "              change, and name the files it would create\n"
    "  --script    with --dry-run: print the whole netload.cfg instead of the diff\n"
    "  --strict    write nothing when the write would drop lines of netload.cfg\n"
    "              that the model does not hold (comments, commands of other\n"
    "              tools), when a PARAM holds pieces that do nothing (an unknown\n"
    "              keyword, a removal that matches no interface, a change of an\n"
    "              interface that the PARAMs remove), or when the PARAMs move a\n"
    "              default gateway to another interface or drop it\n"
    "  --help      this text\n"
    "  --version   the version of netcfg\n"
    "\n"
    "Options count wherever they stand before a lone \"--\"; what follows \"--\" is\n"
    "NODE and PARAMs only.\n"
    "\n"
    "PARAM: driver:NAME[;ipv4:ADDR][;netmask:MASK][;dhcp:0|1][;defaultroutev4:GW]\n"
    "       remove:NAME\n"
    "\n"
    "Before writing, the pieces of PARAMs that do nothing, the default gateways\n"
    "they move or drop and the lines of netload.cfg that the write would drop are\n"
    "named on stderr. Control characters in what netcfg prints are shown escaped\n"
    "(\\xNN, \\uNNNN).\n"
    "\n"
    "Exit status: 0 done; 1 a file could not be read or written, or the node's lock\n"
    "not taken; 2 a malformed file, parameter or model, or memory ran out (nothing\n"
    "written); 3 under --strict, lines would be dropped, pieces do nothing or a\n"
    "gateway moves or goes (nothing written); 64 usage error; 74 the output could\n"
    "not be written.\n"
    "\n"
    "On Windows, netcfg prints to a console as Unicode, and to a file or a pipe in\n"
    "the ANSI code page, the encoding of the node's files.\n";

namespace {

using Tools::Shown;

int Usage(const std::string& problem) {
    std::cerr << "netcfg: " + Shown(problem) + "\n" + kUsageText;
    return kUsage;
}

// The directory with a separator at its end: the library puts the node's
// name right after it. An empty directory (the current one) stays empty.
std::string WithSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    return dir;
}

}  // namespace

std::optional<int> Parse(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsageText;
            return kOk;
        } else if (arg == "--version") {
            std::cout << Tools::VersionLine("netcfg");
            return kOk;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--script") {
            options.script = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--dir") {
            if (i + 1 >= args.size()) return Usage("--dir needs a directory");
            options.dir = WithSeparator(args[++i]);
        } else if (arg.rfind("--dir=", 0) == 0) {
            options.dir = WithSeparator(arg.substr(6));
        } else {
            return Usage("unknown option " + arg +
                         " (a NODE or PARAM that begins with \"-\" goes "
                         "after \"--\")");
        }
    }
    if (positional.empty()) return Usage("no node given");
    if (options.script && !options.dryRun) return Usage("--script needs --dry-run");
    options.node = positional.front();
    options.params.assign(positional.begin() + 1, positional.end());
    return std::nullopt;
}

}  // namespace netcfg
