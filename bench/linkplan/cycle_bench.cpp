// The read -> apply one parameter -> write cycle of NetCfg on generated nodes
// in a tmpfs directory, and a baseline that makes the same file-system calls
// with the same bytes and does nothing else.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>

#include "bench_node.h"

namespace linkplan_bench {

namespace {

NodeRoot* g_root = nullptr;

// The node of count interfaces, made on first use; null, with the benchmark
// skipped, when it cannot be made.
Node* GetNode(benchmark::State& state) {
    static std::map<int, std::unique_ptr<Node>> nodes;
    const int count = static_cast<int>(state.range(0));
    auto& slot = nodes[count];
    try {
        if (!slot) slot = MakeNode(*g_root, count);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    return slot.get();
}

void SetCounters(benchmark::State& state, const Node& node) {
    state.counters["files_written"] = static_cast<double>(node.plan.writes.size());
    state.counters["bytes_written"] = static_cast<double>(BytesWritten(node.plan));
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
