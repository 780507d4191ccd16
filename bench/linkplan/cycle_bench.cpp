// The read -> apply one parameter -> write cycle of NetCfg on generated nodes
// in a tmpfs directory, and a baseline that makes the same file-system calls
// with the same bytes and does nothing else.

#include <benchmark/benchmark.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

#include "Linkplan/net_cfg.h"
#include "fs_baseline.h"
#include "node_model.h"

namespace fs = std::filesystem;

namespace linkplan_bench {

namespace {

bool IsTmpfs(const fs::path& dir) {
    struct statfs st {};
    return ::statfs(dir.c_str(), &st) == 0 && st.f_type == TMPFS_MAGIC;
}

// The directory that holds the generated nodes: a fresh directory in
// LINKPLAN_BENCH_DIR if set, else in /dev/shm when it is a tmpfs, else in the
// temporary directory (with a note, since disk writes then dominate).
class NodeRoot {
  public:
    NodeRoot() {
        fs::path parent;
        if (const char* dir = std::getenv("LINKPLAN_BENCH_DIR"); dir != nullptr && *dir != 0) {
            parent = dir;
        } else if (IsTmpfs("/dev/shm")) {
            parent = "/dev/shm";
        } else {
            parent = fs::temp_directory_path();
        }
        std::string templ = (parent / "linkplan-bench-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot create " + templ);
        root_ = templ;
        tmpfs_ = IsTmpfs(root_);
    }
    NodeRoot(const NodeRoot&) = delete;
    NodeRoot& operator=(const NodeRoot&) = delete;
    ~NodeRoot() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const fs::path& path() const { return root_; }
    bool tmpfs() const { return tmpfs_; }

  private:
    fs::path root_;
    bool tmpfs_ = false;
};

NodeRoot* g_root = nullptr;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One generated node: its NetCfg (directory set, debug lines collected), the
// parameter of its cycle and the file-system plan of the same cycle.
struct Node {
    std::string name;
    Linkplan::NetCfg cfg;
    std::optional<std::vector<std::string>> params;
    std::vector<std::string> debugLines;
    CyclePlan plan;
};

bool Cycle(Node& node) {
    if (!node.cfg.fnRead_Net7Cfg(node.name)) return false;
    node.cfg.fnCheck_Parameter(node.params);
    bool remnant = false;
    return node.cfg.fnWrite_Net7Cfg(node.name, remnant) && node.debugLines.empty();
}

std::string Describe(const Node& node) {
    std::string text = "cycle of " + node.name + " failed";
    for (const auto& line : node.debugLines) text += "; " + line;
    return text;
}

// Writes the generated model, runs the cycle until the files no longer change
// (the reader gives the gateway to the first interface, so the first cycle
// moves it), and records what a cycle reads and writes.
std::unique_ptr<Node> MakeNode(int count) {
    auto node = std::make_unique<Node>();
    node->name = "node" + std::to_string(count);
    node->cfg.INtimeCfgPath(g_root->path().string() + "/");
    node->cfg.DebugOutput(
        [n = node.get()](std::string_view line) { n->debugLines.emplace_back(line); });
    node->params.emplace({CycleParameter(count)});
    node->cfg.liaEth = MakeInterfaces(count);
    bool remnant = false;
    if (!node->cfg.fnWrite_Net7Cfg(node->name, remnant)) throw std::runtime_error(Describe(*node));
    node->debugLines.clear();

    const fs::path etc = g_root->path() / node->name / "etc";
    std::string last;
    for (int round = 0;; ++round) {
        if (!Cycle(*node)) throw std::runtime_error(Describe(*node));
        std::string now = Slurp(etc / "netload.cfg");
        if (now == last) break;
        if (round == 3) throw std::runtime_error(node->name + ": files keep changing");
        last = std::move(now);
    }

    node->plan.reads = {(etc / "netload.cfg").string(), (etc / "sysctl0.cfg").string()};
    for (const auto& eth : *node->cfg.liaEth) {
        if (!eth->blDHCP) continue;
        const fs::path dhc = etc / (eth->strDriver + ".dhc");
        node->plan.writes.push_back({dhc.string(), Slurp(dhc)});
    }
    for (const char* file : {"sysctl0.cfg", "sysctl.cfg", "netload.cfg"}) {
        node->plan.writes.push_back({(etc / file).string(), Slurp(etc / file)});
    }
    return node;
}

// The node of count interfaces, made on first use; null, with the benchmark
// skipped, when it cannot be made.
Node* GetNode(benchmark::State& state) {
    static std::map<int, std::unique_ptr<Node>> nodes;
    const int count = static_cast<int>(state.range(0));
    auto& slot = nodes[count];
    try {
        if (!slot) slot = MakeNode(count);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    return slot.get();
}

void SetCounters(benchmark::State& state, const Node& node) {
    std::size_t bytes = 0;
    for (const auto& file : node.plan.writes) bytes += file.bytes.size();
    state.counters["files_written"] = static_cast<double>(node.plan.writes.size());
    state.counters["bytes_written"] = static_cast<double>(bytes);
}

void BM_Cycle(benchmark::State& state) {
    Node* found = GetNode(state);
    if (found == nullptr) return;
    Node& node = *found;
    for (auto _ : state) {
        if (!Cycle(node)) {
            state.SkipWithError(Describe(node).c_str());
            break;
        }
    }
    SetCounters(state, node);
}

void BM_Baseline(benchmark::State& state) {
    Node* found = GetNode(state);
    if (found == nullptr) return;
    Node& node = *found;
    std::string buffer;
    for (auto _ : state) {
        if (!RunBaseline(node.plan, buffer)) {
            state.SkipWithError("baseline file-system call failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    SetCounters(state, node);
}

BENCHMARK(BM_Cycle)->Arg(1)->Arg(4)->Arg(100)->Arg(1000)->UseRealTime()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(BM_Baseline)
    ->Arg(1)
    ->Arg(4)
    ->Arg(100)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace linkplan_bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        linkplan_bench::NodeRoot root;
        linkplan_bench::g_root = &root;
        benchmark::AddCustomContext("node_dir", root.path().string());
        benchmark::AddCustomContext("node_dir_tmpfs", root.tmpfs() ? "yes" : "no");
        if (!root.tmpfs()) {
            std::fprintf(stderr,
                         "note: %s is not on a tmpfs; the figures include the disk's own costs\n",
                         root.path().c_str());
        }
        benchmark::RunSpecifiedBenchmarks();
        linkplan_bench::g_root = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "linkplan_cycle_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
