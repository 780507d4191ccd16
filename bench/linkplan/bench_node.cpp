/*
 * Builds generated nodes on disk and runs their read, change and write cycle, either through
 * NetCfg or as bare file-system calls on the same bytes. MakeNode repeats the cycle until
 * netload.cfg settles, then captures the resulting files in the node's plan. RunBaseline and
 * RunPlainSafeWrites replay that plan without touching NetCfg, so both depend on MakeNode having
 * filled it. A NodeRoot has to outlive the use of its nodes, because its destructor deletes their
 * files.
 */
#include "bench_node.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "bench_platform.h"
#include "node_model.h"

namespace fs = std::filesystem;

namespace linkplan_bench {

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path MakeUniqueDirectory(const fs::path& parent) {
    std::random_device random;
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = "linkplan-bench-";
        // One random value gives all six characters: each takes the low 5 bits as an index into
        // the 32 digits, then shifts them out. A value of 33 gives "110000".
        for (unsigned bits = random(), k = 0; k < 6; ++k, bits >>= 5) name += kDigits[bits & 31];
        std::error_code err;
        fs::path dir = parent / name;
        // A name already taken returns false with no error set, so the loop draws another; only a
        // real error throws at once.
        if (fs::create_directory(dir, err)) return dir;
        if (err) throw std::runtime_error("cannot create " + dir.string() + ": " + err.message());
    }
    throw std::runtime_error("cannot create a directory in " + parent.string());
}

}  // namespace

NodeRoot::NodeRoot() {
    fs::path parent;
    if (const char* dir = std::getenv("LINKPLAN_BENCH_DIR"); dir != nullptr && *dir != 0) {
        parent = dir;
    } else {
        parent = MemoryDirectory();
        if (parent.empty()) parent = fs::temp_directory_path();
    }
    root_ = MakeUniqueDirectory(parent);
    // Asked of the directory actually made, so one under LINKPLAN_BENCH_DIR is judged too.
    inMemory_ = InMemory(root_);
}

NodeRoot::~NodeRoot() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

bool Cycle(Node& node) {
    if (!node.cfg.fnRead_Net7Cfg(node.name)) return false;
    node.cfg.fnCheck_Parameter(node.params);
    bool remnant = false;
    // The lines are not cleared here, so one reported line also fails the node's later cycles
    // until someone empties the list.
    return node.cfg.fnWrite_Net7Cfg(node.name, remnant) && node.debugLines.empty();
}

std::string Describe(const Node& node) {
    std::string text = "cycle of " + node.name + " failed";
    for (const auto& line : node.debugLines) text += "; " + line;
    return text;
}

// The reader gives the gateway to the first interface, so the first cycle
// moves it; after that a cycle writes the same files again.
std::unique_ptr<Node> MakeNode(const NodeRoot& root, int count, int addresses) {
    auto node = std::make_unique<Node>();
    node->name = "node" + std::to_string(count) + "x" + std::to_string(addresses);
    node->cfg.INtimeCfgPath((root.path() / "").string());
    // The callback keeps a raw pointer to the node. It stays valid after the return because only
    // the unique_ptr moves, not the Node on the heap.
    node->cfg.DebugOutput(
        [n = node.get()](std::string_view line) { n->debugLines.emplace_back(line); });
    node->params.emplace({CycleParameter(count)});
    node->cfg.liaEth = MakeInterfaces(count, addresses);
    bool remnant = false;
    if (!node->cfg.fnWrite_Net7Cfg(node->name, remnant)) throw std::runtime_error(Describe(*node));
    node->debugLines.clear();

    const fs::path etc = root.path() / node->name / "etc";
    std::string last;
    // A non-empty file needs at least two cycles, since round 0 compares with an empty string.
    // Round 3, the fourth cycle, is the last chance to match.
    for (int round = 0;; ++round) {
        if (!Cycle(*node)) throw std::runtime_error(Describe(*node));
        std::string now = Slurp(etc / "netload.cfg");
        if (now == last) break;
        if (round == 3) throw std::runtime_error(node->name + ": files keep changing");
        last = std::move(now);
    }

    node->plan.dir = etc.string();
    node->plan.reads = {(etc / "netload.cfg").string(), (etc / "sysctl0.cfg").string()};
    for (const auto& eth : *node->cfg.liaEth) {
        // Only interfaces with DHCP add a client file to the plan.
        if (!eth->blDHCP) continue;
        const fs::path dhc = etc / (eth->strDriver + ".dhc");
        node->plan.writes.push_back({dhc.string(), Slurp(dhc)});
    }
    // The replay follows the order of this vector, so netload.cfg has to stay last.
    for (const char* file : {"sysctl0.cfg", "sysctl.cfg", "netload.cfg"}) {
        node->plan.writes.push_back({(etc / file).string(), Slurp(etc / file)});
    }
    return node;
}

bool RunBaseline(const CyclePlan& plan, std::string& buffer) {
    for (const auto& path : plan.reads) {
        // Each read overwrites the buffer; the caller passes it in so that its capacity can be
        // reused.
        if (!BaselineRead(path, buffer)) return false;
    }
    return BaselineWrite(plan.dir, plan.writes);
}

bool RunPlainSafeWrites(const CyclePlan& plan, std::string& buffer) {
    for (const auto& path : plan.reads) {
        if (!PlainRead(path, buffer)) return false;
    }
    for (const auto& file : plan.writes) {
        if (!PlainSafeWrite(file.path, file.bytes)) return false;
    }
    return true;
}

std::size_t BytesWritten(const CyclePlan& plan) {
    std::size_t bytes = 0;
    for (const auto& file : plan.writes) bytes += file.bytes.size();
    return bytes;
}

}  // namespace linkplan_bench
