// linkplan_figures [--runs N] [--run-seconds S]
//
// The measurements of the Linkplan benchmarks (linkplan_cycle_bench,
// linkplan_text_bench) timed with the standard steady clock alone, for
// builds without Google Benchmark (the Windows build, run under Wine) and to
// put beside them:
//   cycle/N      read -> apply one parameter -> write of a generated node of
//                N interfaces (1, 4, 100, 1000) with 4 addresses each, and
//                of 1000 interfaces with 64 and 256 (cycle/1000x64)
//   baseline/N   the library's file-system calls with the same bytes, nothing
//                else
//   plain/N      the plain safe writes of the same bytes: for each file a
//                temporary file, write, fsync, close, rename, then the
//                directory flushed
//   text-before/N  the text round trip with every line a string of its own
//   text/N       the script of N interfaces from memory into the model and
//                back into bytes (100, 1000)
//   params/N     the parameter step creating N interfaces (20000, 100000)
// Each figure is the median time of one operation over N runs (7 unless
// told), a run repeating the operation for about S seconds (0.2 unless
// told). The nodes live where the benchmarks put them (LINKPLAN_BENCH_DIR,
// else /dev/shm on Linux, else the temporary directory).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_node.h"
#include "node_model.h"
#include "text_before.h"
#include "text_script.h"

namespace linkplan_bench {

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int runs = 7;
    double runSeconds = 0.2;
};

struct Figure {
    double median = 0;  // seconds per operation
    double min = 0;
    double max = 0;
    long long perRun = 0;  // operations per run
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times `once` (false: the operation failed): a warm-up call, then the
// number of calls that takes about one run's time, then the runs.
Figure Measure(const std::function<bool()>& once, const Settings& settings) {
    auto batch = [&](long long n) {
        const auto start = Clock::now();
        for (long long i = 0; i < n; ++i) {
            if (!once()) throw std::runtime_error("the operation failed");
        }
        return Seconds(Clock::now() - start);
    };
    batch(1);
    long long n = 1;
    // Grows the batch until one takes at least half the run time.
    while (true) {
        const double took = batch(n);
        if (took >= settings.runSeconds / 2) break;
        n = took <= 0 ? n * 10
                      : std::max(n + 1, static_cast<long long>(static_cast<double>(n) *
                                                               settings.runSeconds / took));
    }
    std::vector<double> perOp;
    for (int run = 0; run < settings.runs; ++run)
        perOp.push_back(batch(n) / static_cast<double>(n));
    std::sort(perOp.begin(), perOp.end());
    const std::size_t mid = perOp.size() / 2;
    const double median = perOp.size() % 2 != 0 ? perOp[mid] : (perOp[mid - 1] + perOp[mid]) / 2;
    return {median, perOp.front(), perOp.back(), n};
}

// "kind/count", or "kind/countxaddresses" for other than 4 addresses;
// formatted, since GCC 12 warns wrongly (-Wrestrict) about appending to a
// temporary string here.
std::string Name(const char* kind, int count, int addresses = 4) {
    char name[40];
    if (addresses == 4) {
        std::snprintf(name, sizeof name, "%s/%d", kind, count);
    } else {
        std::snprintf(name, sizeof name, "%s/%dx%d", kind, count, addresses);
    }
    return name;
}

// The node shapes of the cycle: interfaces and addresses of each.
constexpr std::pair<int, int> kShapes[] = {{1, 4},    {4, 4},     {100, 4},
                                           {1000, 4}, {1000, 64}, {1000, 256}};

void Print(const std::string& name, const Figure& f, const std::string& extra = {}) {
    std::printf("%-16s %12.1f %12.1f %12.1f %10lld  %s\n", name.c_str(), f.median * 1e6,
                f.min * 1e6, f.max * 1e6, f.perRun, extra.c_str());
}

int Run(const Settings& settings) {
    NodeRoot root;
    const std::optional<bool> inMemory = root.inMemory();
    std::printf("nodes in %s (%s)\n", root.path().string().c_str(),
                !inMemory   ? "file system in memory: unknown"
                : *inMemory ? "tmpfs"
                            : "not a tmpfs: the disk's own costs are included");
    std::printf("median of %d runs of about %.2f s each\n\n", settings.runs, settings.runSeconds);
    std::printf("%-16s %12s %12s %12s %10s\n", "", "median us", "min us", "max us", "ops/run");

    std::map<std::string, Figure> figures;
    for (const auto& [count, addresses] : kShapes) {
        const auto node = MakeNode(root, count, addresses);
        const std::string cycle = Name("cycle", count, addresses);
        const std::string baseline = Name("baseline", count, addresses);
        const std::string written = std::to_string(node->plan.writes.size()) + " files, " +
                                    std::to_string(BytesWritten(node->plan)) + " bytes written";
        try {
            figures[cycle] = Measure([&] { return Cycle(*node); }, settings);
        } catch (const std::runtime_error&) {
            throw std::runtime_error(Describe(*node));
        }
        Print(cycle, figures[cycle], written);
        std::string buffer;
        figures[baseline] = Measure([&] { return RunBaseline(node->plan, buffer); }, settings);
        Print(baseline, figures[baseline]);
        const std::string plain = Name("plain", count, addresses);
        figures[plain] = Measure([&] { return RunPlainSafeWrites(node->plan, buffer); }, settings);
        Print(plain, figures[plain]);
    }
    for (const int count : {100, 1000}) {
        const std::string& script = RoundTripScript(count);
        if (!ReadsBackTheSame(script)) {
            throw std::runtime_error("the script does not read back to the same bytes");
        }
        const std::string name = Name("text", count);
        figures[name] =
            Measure([&] { return RoundTrip(script).size() == script.size(); }, settings);
        char rate[64];
        std::snprintf(rate, sizeof rate, "%.1f MB/s of %zu bytes",
                      static_cast<double>(script.size()) / figures[name].median / 1e6,
                      script.size());
        Print(name, figures[name], rate);
        const std::string before = Name("text-before", count);
        figures[before] =
            Measure([&] { return RoundTripBefore(script).size() == script.size(); }, settings);
        Print(before, figures[before], "every line a string of its own");
    }

    for (const int count : {20000, 100000}) {
        const auto params = std::optional<std::vector<std::string>>(CreatingParameters(count));
        const std::string name = Name("params", count);
        figures[name] = Measure(
            [&] {
                Linkplan::NetCfg cfg;
                cfg.fnCheck_Parameter(params);
                return cfg.liaEth->size() == static_cast<std::size_t>(count);
            },
            settings);
        Print(name, figures[name], "new interfaces, one parameter each");
    }

    std::printf("\n");
    for (const auto& [count, addresses] : kShapes) {
        const std::string cycle = Name("cycle", count, addresses);
        const std::string plain = Name("plain", count, addresses);
        std::printf("%-16s / %-16s %6.2f  (target at most %s)\n", cycle.c_str(), plain.c_str(),
                    figures[cycle].median / figures[plain].median,
                    count == 1000 && addresses == 4 ? "1.0" : "1.3");
    }
    std::printf("text-before/1000 / text/1000 %6.2f  (the lines as views, not strings)\n",
                figures["text-before/1000"].median / figures["text/1000"].median);
    std::printf(
        "text/1000                %6.1f MB/s  (target at least 300)\n",
        static_cast<double>(RoundTripScript(1000).size()) / figures["text/1000"].median / 1e6);
    return 0;
}

}  // namespace

}  // namespace linkplan_bench

int main(int argc, char** argv) {
    linkplan_bench::Settings settings;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--runs") == 0 && hasValue) {
            settings.runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--run-seconds") == 0 && hasValue) {
            settings.runSeconds = std::atof(argv[++i]);
        } else {
            settings.runs = 0;
            break;
        }
    }
    if (settings.runs < 1 || settings.runSeconds <= 0) {
        std::fputs("usage: linkplan_figures [--runs N] [--run-seconds S]\n", stderr);
        return 2;
    }
    try {
        return linkplan_bench::Run(settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "linkplan_figures: %s\n", e.what());
        return 1;
    }
}
