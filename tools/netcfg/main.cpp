// netcfg: reads a node's network files, applies parameter strings and writes
// the files back, through the Linkplan library.

#include <Linkplan/net_cfg.h>
#include <Linkplan/node_lock.h>
#include <Linkplan/preview.h>

#include <dtl/dtl.hpp>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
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
        out << "  gateway  ";
        if (eth.RouteV4() == "0.0.0.0") {
            out << "none\n";
        } else {
            out << "'" << Shown(eth.RouteV4()) << "'\n";
        }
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

// A file as the library reads a node's file: only a regular file, opened
// without waiting and never through a link, so that nothing blocks and
// nothing outside the node is shown.
Linkplan::FoundFile Look(const std::string& path) { return Linkplan::ReadFoundFile(path); }

// Whether the file is missing, as opposed to being there or being out of
// reach for another reason (a directory of its path that is a file, say).
bool Missing(const std::string& path) {
    std::error_code ec;
    [[maybe_unused]] const auto status = fs::symlink_status(fs::u8path(path), ec);
    return ec == std::errc::no_such_file_or_directory;
}

// Calls take with each line of bytes, cut at LF, CR LF or CR, while it
// returns true.
template <typename Take>
void CutLines(const std::string& bytes, Take&& take) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        if (!take(std::string_view(bytes).substr(start, end - start))) return;
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() &&
            bytes[start] == '\n')
            ++start;
    }
}

// Lines for showing a file, each shown escaped.
std::vector<std::string> ShownLines(const std::string& bytes) {
    std::vector<std::string> lines;
    CutLines(bytes, [&](std::string_view line) {
        lines.push_back(Shown(line));
        return true;
    });
    return lines;
}

// At most this many bytes of a line from a node file are shown, and at most
// this many dropped lines are named: a file of a few very long lines, or of
// very many, must not flood the terminal (the rest is counted).
constexpr std::size_t kShownLineBytes = 200;
constexpr std::size_t kShownDropped = 20;
// A diff is shown only of files of at most this many lines: its cost grows
// faster than the files.
constexpr std::size_t kDiffLines = 20000;

// A line from a node file as shown: escaped, and cut after kShownLineBytes
// bytes (not inside a UTF-8 sequence) with the rest counted.
std::string ShownCut(std::string_view line) {
    if (line.size() <= kShownLineBytes) return Shown(line);
    std::size_t cut = kShownLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return Shown(line.substr(0, cut)) + "... (" + std::to_string(line.size() - cut) +
           " more bytes)";
}

// A line of the diff: compared by its bytes, shown cut.
struct DiffLine {
    std::string_view raw;
    std::string shown;
    bool operator==(const DiffLine& other) const { return raw == other.raw; }
    friend std::ostream& operator<<(std::ostream& out, const DiffLine& line) {
        return out << line.shown;
    }
};

// The lines of a file for the diff, cut as CutLines cuts them; they refer
// to bytes, which must outlive them. Nothing when there are more than
// kDiffLines.
std::optional<std::vector<DiffLine>> DiffLines(const std::string& bytes) {
    std::vector<DiffLine> lines;
    bool all = true;
    CutLines(bytes, [&](std::string_view raw) {
        all = lines.size() < kDiffLines;
        if (all) lines.push_back({raw, ShownCut(raw)});
        return all;
    });
    if (!all) return std::nullopt;
    return lines;
}

// Prints a unified diff of each planned file that differs from what is on
// disk now, and names the files that would be created.
void PrintPreview(const std::vector<Linkplan::PlannedFile>& planned) {
    for (const auto& file : planned) {
        const Linkplan::FoundFile current = Look(file.path);
        if (current.bytes == file.content) continue;
        if (!current.exists) {
            std::cout << "would create " << Shown(file.path) << "\n";
        } else if (!current.bytes) {
            std::cout << "would replace " << Shown(file.path) << ", which cannot be read ("
                      << current.why << ")\n";
        } else {
            std::cout << "would change " << Shown(file.path) << "\n";
        }
        const std::string none;
        const auto a = DiffLines(current.bytes ? *current.bytes : none);
        const auto b = DiffLines(file.content);
        if (!a || !b) {
            std::cout << "(more than " << kDiffLines << " lines: no diff shown)\n";
            continue;
        }
        std::cout << "--- current\n+++ new\n";
        if (*a == *b) {
            std::cout << "(same lines; the line ends differ)\n";
            continue;
        }
        dtl::Diff<DiffLine, std::vector<DiffLine>> diff(*a, *b);
        diff.onHuge();
        diff.compose();
        diff.composeUnifiedHunks();
        diff.printUnifiedFormat(std::cout);
    }
}

// Adds to text, for stderr, the pieces of the parameters that do nothing and
// the lines of the script as read that the write would drop; returns whether
// there are any.
bool ReportUnused(const Linkplan::NetCfg& cfg, const Options& options,
                  const std::vector<Linkplan::IgnoredPiece>& ignored, std::string& text) {
    const std::size_t before = text.size();
    for (const auto& p : ignored) {
        text += "netcfg: parameter " + std::to_string(p.parameter) + ", piece \"" + Shown(p.piece) +
                "\": does nothing: " + p.reason + "\n";
    }
    const auto dropped = Linkplan::DroppedLines(cfg);
    if (!dropped.empty()) {
        const std::string script =
            Shown(Linkplan::NodeFilePath(cfg, options.node, cfg.strNet7CfgFile));
        for (std::size_t i = 0; i < dropped.size() && i < kShownDropped; ++i) {
            text += "netcfg: " + script + ":" + std::to_string(dropped[i].number) +
                    ": will be dropped: " + ShownCut(dropped[i].text) + "\n";
        }
        if (dropped.size() > kShownDropped) {
            text += "netcfg: " + script + ": and " +
                    std::to_string(dropped.size() - kShownDropped) +
                    " more lines will be dropped\n";
        }
        text +=
            "netcfg: the write regenerates netload.cfg from the model; lines of your own belong "
            "in netuser0.cfg or netuser.cfg, which netcfg never touches\n";
    }
    return text.size() != before;
}

// Adds to text, for stderr, the default gateways that the parameters move or
// drop; returns whether there are any.
bool ReportGateways(const Gateways& before, const Linkplan::NetCfg& cfg, std::string& text) {
    const std::size_t size = text.size();
    for (const auto& line : MovedOrDropped(before, cfg)) text += "netcfg: " + line + "\n";
    return text.size() != size;
}

// Text for stderr kept while the node's lock is held, so that a stalled
// stderr never keeps the lock; written when it goes out of scope, after the
// lock (declared after it) has been released, also when an error ends the
// run.
class Deferred {
  public:
    Deferred() = default;
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;
    ~Deferred() { Flush(); }
    void Add(const std::string& text) { text_ += text; }
    void Flush() {
        Tell(text_);
        text_.clear();
    }

  private:
    std::string text_;
};

int Run(const Options& options) {
    Linkplan::NetCfg cfg;
    if (options.dir) cfg.INtimeCfgPath(*options.dir);
    std::vector<std::string> debug;
    cfg.DebugOutput([&](std::string_view line) { debug.emplace_back(line); });
    Deferred told;
    auto flushDebug = [&] {
        std::string text;
        for (const auto& line : debug) text += "netcfg: " + Shown(line) + "\n";
        told.Add(text);
        debug.clear();
    };

    // A writer holds the node from its read to the end of its write, so that
    // writers at the same time never lose each other's changes; it is
    // released before anything is printed.
    std::optional<Linkplan::NodeLock> lock;
    auto unlock = [&] {
        lock.reset();
        told.Flush();
    };
    if (!options.params.empty() && !options.dryRun) {
        lock.emplace(cfg, options.node, Linkplan::kDefaultLockWait,
                     [](std::string_view line) { Tell("netcfg: " + Shown(line) + "\n"); });
        flushDebug();  // stale temporaries that could not be removed
        if (lock->CreatedDirectory()) {
            told.Add("netcfg: created the etc directory " +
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
        told.Add("netcfg: " + Shown(script) +
                 " does not exist: a new node, starting from no interfaces\n");
        cfg.liaEth.emplace();
    }
    flushDebug();  // e.g. a host name file that could not be read
    if (options.params.empty()) {
        told.Flush();
        PrintModel(cfg, options.node);
        return kOk;
    }

    const Gateways gateways = GatewaysOf(cfg);
    const auto ignored = Linkplan::IgnoredPieces(cfg, options.params);
    cfg.fnCheck_Parameter(options.params);
    const auto planned = Linkplan::PreviewWrite(cfg, options.node);
    std::string unused;
    const bool ignoredOrDropped = ReportUnused(cfg, options, ignored, unused);
    if ((ReportGateways(gateways, cfg, unused) || ignoredOrDropped) && options.strict) {
        told.Add(unused + "netcfg: --strict: nothing written\n");
        return kRefused;
    }
    told.Add(unused);
    if (options.dryRun) {
        told.Flush();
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
    told.Add(text);
    unlock();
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
