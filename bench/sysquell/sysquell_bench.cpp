// Figures for Sysquell on Linux: fnSetMandate and fnResetWindows (to a
// mocked login manager) in a process with 1, 50 and 500 threads, each beside
// the earlier platform that changed every thread by signal, in the same
// iterations; and a restart request against a peer that never answers.
// Needs CAP_SYS_BOOT in the permitted set (run as root). The system bus is
// always one of the program's own.

#include <benchmark/benchmark.h>
#include <linux/capability.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Sysquell/shutdown_control.h"
#include "all_threads/all_threads_platform.h"
#include "privilege_steps.h"
#include "testing/stand_in_login_manager.h"
#include "testing/thread_capabilities.h"

namespace {

using ClrUtil::Sysquell;
namespace t = ClrUtil::testing;
using Clock = std::chrono::steady_clock;

// Idle threads that drop CAP_SYS_BOOT from their effective set on request,
// so that every timed call starts from the same sets: the baseline then has
// the whole process to change.
class IdleThreads {
  public:
    explicit IdleThreads(int count) {
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
    }
    ~IdleThreads() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    // Drops the capability's effective bit in every thread, this one too.
    void DropEverywhere() {
        t::ArrangeCapability(CAP_SYS_BOOT, true, false);
        std::unique_lock<std::mutex> lock(mutex_);
        ++round_;
        dropped_ = 0;
        wake_.notify_all();
        done_.wait(lock, [this] { return dropped_ == threads_.size(); });
    }

  private:
    void Run() {
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            t::ArrangeCapability(CAP_SYS_BOOT, true, false);
            ++dropped_;
            done_.notify_one();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    unsigned round_ = 0;
    size_t dropped_ = 0;
    bool stop_ = false;
};

bool ShutdownCapabilityHeld(benchmark::State& state) {
    if (t::MayArrange(t::Bit(CAP_SYS_BOOT))) return true;
    state.SkipWithError("needs CAP_SYS_BOOT in the permitted set (run as root)");
    return false;
}

ClrUtil::detail::PrivilegePlatform& Baseline() {
    return sysquell_bench::all_threads::AllThreadsPlatform();
}

// Runs `current` and `baseline` once each per iteration, from the same
// dropped sets and alternating which goes first; the iteration's time is
// both together. Reports each one's time per call and their ratio (current
// over baseline). A call that gives false ends the benchmark.
void CompareInEveryIteration(benchmark::State& state, const std::function<bool()>& current,
                             const std::function<bool()>& baseline) {
    IdleThreads others(static_cast<int>(state.range(0)) - 1);
    Clock::duration currentTotal{};
    Clock::duration baselineTotal{};
    bool currentFirst = true;
    for (auto _ : state) {
        Clock::duration both{};
        for (const bool useCurrent : {currentFirst, !currentFirst}) {
            others.DropEverywhere();
            const auto start = Clock::now();
            const bool done = useCurrent ? current() : baseline();
            const Clock::duration took = Clock::now() - start;
            (useCurrent ? currentTotal : baselineTotal) += took;
            both += took;
            if (!done) {
                state.SkipWithError(useCurrent ? "the current way failed" : "the baseline failed");
                return;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(both).count());
        currentFirst = !currentFirst;
    }
    const auto perCallUs = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["current_us"] = perCallUs(currentTotal);
    state.counters["all_threads_us"] = perCallUs(baselineTotal);
    state.counters["ratio"] = perCallUs(currentTotal) / perCallUs(baselineTotal);
}

// Threads of the process in all, the calling one included.
void BM_SetMandate(benchmark::State& state) {
    if (!ShutdownCapabilityHeld(state)) return;
    CompareInEveryIteration(
        state, [] { return Sysquell::fnSetMandate(u"SeShutdownPrivilege"); },
        [] {
            return ClrUtil::detail::SetMandate(Baseline(), ClrUtil::detail::kShutdownPrivilegeName);
        });
}
BENCHMARK(BM_SetMandate)->Arg(1)->Arg(50)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The restart request to the stand-in login manager, which answers every
// call; both ways must have reached it in the end.
void BM_ResetWindowsToStandIn(benchmark::State& state) {
    if (!ShutdownCapabilityHeld(state)) return;
    t::TempDir dir;
    t::StandInLoginManager manager(dir.Path());
    if (!manager.Error().empty()) {
        state.SkipWithError(manager.Error().c_str());
        return;
    }
    setenv("DBUS_SYSTEM_BUS_ADDRESS", manager.Address().c_str(), 1);
    CompareInEveryIteration(
        state,
        [] {
            Sysquell::fnResetWindows();
            return true;
        },
        [] {
            ClrUtil::detail::ResetWindows(Baseline());
            return true;
        });
    const auto expected = static_cast<double>(2 * state.iterations());
    state.counters["requests_seen_of_sent"] =
        static_cast<double>(manager.Calls().size()) / expected;
}
BENCHMARK(BM_ResetWindowsToStandIn)
    ->Arg(1)
    ->Arg(50)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ResetWindowsSilentPeer(benchmark::State& state) {
    if (!ShutdownCapabilityHeld(state)) return;
    t::TempDir dir;
    t::SilentPeer peer(dir.Path());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", peer.Address().c_str(), 1);
    for (auto _ : state) Sysquell::fnResetWindows();
}
BENCHMARK(BM_ResetWindowsSilentPeer)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Until a benchmark sets its own, the system bus is a socket that does not exist.
    t::TempDir dir;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.Path() + "/no_bus").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
