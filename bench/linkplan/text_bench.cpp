// Text speed of the start-up script, from and to memory without file I/O:
// cutting the bytes into lines and parsing them into the model (what a read
// does after reading the file), and generating the script's bytes from the
// model (what a write does before writing the file); and the parameter step.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address_pool.h"
#include "model_access.h"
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

// The text work of a cycle of a node, from and to memory: the records of the
// last read dropped, the script read into new ones and its lines stored in
// the last read's strings, the script generated again.
void BM_TextCycle(benchmark::State& state) {
    using namespace Linkplan::detail;
    const ByteBuffer script = MakeScript(MakeInterfaces(static_cast<int>(state.range(0)),
                                                        static_cast<int>(state.range(1))))
                                  .bytes;
    std::vector<std::string> lines;
    EthList list;
    for (auto _ : state) {
        list.clear();
        ParseScriptText(script.view(), list, kSource, &lines);
        ByteBuffer out = MakeScript(list).bytes;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(script.size()));
}

// What a cycle of a node costs beyond its files and the reading of its
// text, for the shapes with many addresses: every address record made anew
// with its text, every line stored in a string of the last read's, the
// script generated from the records, and the records of the cycle before
// dropped. No reader that keeps the model as it is (a shared record and a
// line string for every address line) does less; the cycle's figures less
// the plain safe writes' cannot go below it.
void BM_ModelFloor(benchmark::State& state) {
    using namespace Linkplan::detail;
    const EthList model =
        MakeInterfaces(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const ByteBuffer script = MakeScript(model).bytes;
    const std::vector<std::string_view> views = SplitLines(script.view());
    // The pieces a reader takes from the address lines (address, net mask or
    // prefix length), found once, as views into the script's bytes.
    struct Address {
        std::size_t eth;
        bool v6;
        std::string_view address;
        std::string_view mask;
        std::uint8_t prefix;
    };
    std::vector<Address> addresses;
    std::size_t line = 4;  // after the header, the interface list and two sysctl lines
    for (std::size_t i = 0; i < model.size(); ++i) {
        for (const auto& ip : model[i]->IPs) {
            std::string_view pieces[6];
            SplitFirst(views[line++], ' ', pieces, 6);
            const bool v6 = !ip->IP6().empty();
            addresses.push_back({i, v6, pieces[3], pieces[5], ip->Prefix()});
        }
    }
    const ModelAccess::Names names{"node", "bench.local"};
    std::vector<std::string> lines;
    EthList list;
    for (auto _ : state) {
        EthList next;
        next.reserve(model.size());
        for (const auto& eth : model) next.push_back(ModelAccess::NewEth(eth->strDriver, names));
        {
            AddressPool pool;
            for (const Address& a : addresses) {
                std::shared_ptr<Linkplan::IPInfo> ip;
                if (!a.v6) {
                    ip = pool.Make();
                    ModelAccess::SetV4(*ip, a.address, a.mask);
                } else {
                    ip = pool.Make(std::string(), a.prefix);
                    ModelAccess::SetV6(*ip, a.address);
                }
                auto& ips = next[a.eth]->IPs;
                if (ips.empty()) ips.reserve(4);
                ips.push_back(std::move(ip));
            }
        }
        lines.resize(views.size());
        for (std::size_t i = 0; i < views.size(); ++i) lines[i].assign(views[i]);
        ByteBuffer out = MakeScript(next).bytes;
        benchmark::DoNotOptimize(out.data());
        list = std::move(next);
    }
    state.counters["address_lines"] = static_cast<double>(addresses.size());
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

BENCHMARK(BM_TextCycle)
    ->ArgNames({"interfaces", "addresses"})
    ->ArgsProduct({{1000, 10000}, {4, 64, 256}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelFloor)
    ->ArgNames({"interfaces", "addresses"})
    ->ArgsProduct({{1000, 10000}, {4, 64, 256}})
    ->Unit(benchmark::kMicrosecond);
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
