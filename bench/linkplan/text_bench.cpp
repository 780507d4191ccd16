// Text speed of the start-up script, from and to memory without file I/O:
// cutting the bytes into lines and parsing them into the model (what a read
// does after reading the file), and generating the script's bytes from the
// model (what a write does before writing the file); and the parameter step.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "node_model.h"
#include "script_format.h"
#include "script_reader.h"
#include "text_before.h"
#include "text_rules.h"
#include "text_script.h"

namespace linkplan_bench {

namespace {

using Linkplan::detail::Fallback;

const std::string kSource = "netload.cfg";

void SetBytes(benchmark::State& state, const std::string& script) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(script.size()));
    state.counters["script_bytes"] = static_cast<double>(script.size());
}

// Bytes -> lines -> model -> bytes: the figure of the text target, and the
// same with every line a string of its own, as the reader had it before.
void BM_TextRoundTrip(benchmark::State& state) {
    const std::string& script = RoundTripScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Linkplan::detail::ByteBuffer out = RoundTrip(script);
        benchmark::DoNotOptimize(out.data());
    }
    if (!ReadsBackTheSame(script)) {
        state.SkipWithError("the script does not read back to the same bytes");
    }
    SetBytes(state, script);
}

void BM_TextRoundTripBefore(benchmark::State& state) {
    const std::string& script = RoundTripScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Linkplan::detail::ByteBuffer out = RoundTripBefore(script);
        benchmark::DoNotOptimize(out.data());
    }
    if (RoundTripBefore(script).view() != script) {
        state.SkipWithError("the script does not read back to the same bytes");
    }
    SetBytes(state, script);
}

// The halves and steps of the round trip, to show where its time goes. The
// lines as strings are what a read stores in aryNetload; the line-by-line form
// of generating (ScriptLines) serves the preview of dropped lines, not the
// writer.
void BM_TextRead(benchmark::State& state) {
    const std::string& script = RoundTripScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        EthList list = Parse(script);
        benchmark::DoNotOptimize(list.data());
    }
    SetBytes(state, script);
}

void BM_TextGenerate(benchmark::State& state) {
    const std::string& script = RoundTripScript(static_cast<int>(state.range(0)));
    const EthList list = Parse(script);
    for (auto _ : state) {
        Linkplan::detail::ByteBuffer out = Linkplan::detail::MakeScript(list).bytes;
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, script);
}

void BM_TextSplitLines(benchmark::State& state) {
    const std::string& script = RoundTripScript(static_cast<int>(state.range(0)));
    std::vector<std::string_view> lines;
    for (auto _ : state) {
        Linkplan::detail::SplitLines(script, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, script);
}

void BM_TextLinesAsStrings(benchmark::State& state) {
    const std::string& script = RoundTripScript(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto lines = Linkplan::detail::BytesToLines(script, Fallback::kAnsi);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, script);
}

void BM_TextScriptLines(benchmark::State& state) {
    const std::string& script = RoundTripScript(static_cast<int>(state.range(0)));
    const EthList list = Parse(script);
    for (auto _ : state) {
        auto lines = Linkplan::detail::ScriptLines(list);
        benchmark::DoNotOptimize(lines.data());
    }
    SetBytes(state, script);
}

// The parameter step creating every interface of a node: linear in the
// number of interfaces (the counts differ fivefold).
void BM_ParameterStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto params = std::optional<std::vector<std::string>>(CreatingParameters(count));
    for (auto _ : state) {
        Linkplan::NetCfg cfg;
        cfg.fnCheck_Parameter(params);
        benchmark::DoNotOptimize(cfg.liaEth->data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ParameterStep)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextRoundTrip)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextRoundTripBefore)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextRead)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextGenerate)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextSplitLines)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLinesAsStrings)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextScriptLines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace linkplan_bench

BENCHMARK_MAIN();
