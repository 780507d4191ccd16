// The read -> apply one parameter -> write cycle of NetCfg on generated nodes
// in a tmpfs directory (1, 4, 100, 1000 and 10000 interfaces with 1, 4, 64
// and 256 addresses each), and two baselines of the same nodes with the same
// bytes: the library's file-system calls and nothing else, and the plain
// safe writes anyone would make by hand. ratios.py runs them interleaved and
// gives each shape's ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

#include "bench_node.h"

namespace linkplan_bench {

namespace {

NodeRoot* g_root = nullptr;

// The node of the benchmark's shape, made on first use; null, with the
// benchmark skipped, when it cannot be made.
Node* GetNode(benchmark::State& state) {
    static std::map<std::pair<int, int>, std::unique_ptr<Node>> nodes;
    const int count = static_cast<int>(state.range(0));
    const int addresses = static_cast<int>(state.range(1));
    auto& slot = nodes[{count, addresses}];
    try {
        if (!slot) slot = MakeNode(*g_root, count, addresses);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    return slot.get();
}

void SetCounters(benchmark::State& state, const Node& node) {
    const std::size_t bytes = BytesWritten(node.plan);
    state.counters["files_written"] = static_cast<double>(node.plan.writes.size());
    state.counters["bytes_written"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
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

// A baseline: run(plan, buffer) once per iteration.
template <bool (*run)(const CyclePlan&, std::string&)>
void Baseline(benchmark::State& state) {
    Node* found = GetNode(state);
    if (found == nullptr) return;
    Node& node = *found;
    std::string buffer;
    for (auto _ : state) {
        if (!run(node.plan, buffer)) {
            state.SkipWithError("a file-system call of the baseline failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    SetCounters(state, node);
}

void BM_FileCalls(benchmark::State& state) { Baseline<RunBaseline>(state); }
void BM_PlainSafeWrites(benchmark::State& state) { Baseline<RunPlainSafeWrites>(state); }

void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"interfaces", "addresses"});
    b->ArgsProduct({{1, 4, 100, 1000, 10000}, {1, 4, 64, 256}});
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Cycle)->Apply(Shapes);
BENCHMARK(BM_FileCalls)->Apply(Shapes);
BENCHMARK(BM_PlainSafeWrites)->Apply(Shapes);

}  // namespace

}  // namespace linkplan_bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        linkplan_bench::NodeRoot root;
        linkplan_bench::g_root = &root;
        benchmark::AddCustomContext("node_dir", root.path().string());
        benchmark::AddCustomContext("node_dir_tmpfs", root.inMemory() == true ? "yes" : "no");
        if (root.inMemory() != true) {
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
