// Figures for Sysquell on Linux: enabling a privilege in a process with 1 and
// with 50 threads, beside the old polling way in the same iterations, and a
// restart request against a mocked login manager and against a peer that
// never answers. Needs CAP_SYS_BOOT in the permitted set (run as root). The
// system bus is always one of the program's own.

#include <benchmark/benchmark.h>
#include <linux/capability.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Sysquell/shutdown_control.h"
#include "polling_baseline.h"
#include "testing/stand_in_login_manager.h"
#include "testing/thread_capabilities.h"

namespace {

using ClrUtil::Sysquell;
namespace t = ClrUtil::testing;

// Idle threads that drop CAP_SYS_BOOT from their effective set on request,
// so that every timed call has the whole process to change.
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

// Threads of the process in all, the calling one included.
void BM_SetMandateRaise(benchmark::State& state) {
    if (!ShutdownCapabilityHeld(state)) return;
    IdleThreads others(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) {
        state.PauseTiming();
        others.DropEverywhere();
        state.ResumeTiming();
        if (!Sysquell::fnSetMandate(u"SeShutdownPrivilege")) {
            state.SkipWithError("fnSetMandate returned false");
            break;
        }
    }
}
BENCHMARK(BM_SetMandateRaise)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same raise done both ways in every iteration, alternating which goes
// first: reports each way's time per call and their ratio (countdown over
// polling).
void BM_RaiseCountdownVsPolling(benchmark::State& state) {
    if (!ShutdownCapabilityHeld(state)) return;
    using Clock = std::chrono::steady_clock;
    IdleThreads others(static_cast<int>(state.range(0)) - 1);
    Clock::duration countdown{};
    Clock::duration polling{};
    bool countdownFirst = true;
    for (auto _ : state) {
        Clock::duration both{};
        for (const bool useCountdown : {countdownFirst, !countdownFirst}) {
            others.DropEverywhere();
            const auto start = Clock::now();
            const bool raised = useCountdown
                                    ? Sysquell::fnSetMandate(u"SeShutdownPrivilege")
                                    : sysquell_bench::PollingSetMandate(u"SeShutdownPrivilege");
            const Clock::duration took = Clock::now() - start;
            (useCountdown ? countdown : polling) += took;
            both += took;
            if (!raised) {
                state.SkipWithError("a raise returned false");
                return;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(both).count());
        countdownFirst = !countdownFirst;
    }
    const auto perCallUs = [&](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["countdown_us"] = perCallUs(countdown);
    state.counters["polling_us"] = perCallUs(polling);
    state.counters["ratio"] = perCallUs(countdown) / perCallUs(polling);
}
BENCHMARK(BM_RaiseCountdownVsPolling)
    ->Arg(1)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SetMandateAlreadyEnabled(benchmark::State& state) {
    if (!ShutdownCapabilityHeld(state)) return;
    IdleThreads others(static_cast<int>(state.range(0)) - 1);
    Sysquell::fnSetMandate(u"SeShutdownPrivilege");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sysquell::fnSetMandate(u"SeShutdownPrivilege"));
    }
}
BENCHMARK(BM_SetMandateAlreadyEnabled)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_ResetWindowsStandInManager(benchmark::State& state) {
    if (!ShutdownCapabilityHeld(state)) return;
    t::TempDir dir;
    t::StandInLoginManager manager(dir.Path());
    if (!manager.Error().empty()) {
        state.SkipWithError(manager.Error().c_str());
        return;
    }
    setenv("DBUS_SYSTEM_BUS_ADDRESS", manager.Address().c_str(), 1);
    for (auto _ : state) Sysquell::fnResetWindows();
    state.counters["requests_seen"] = static_cast<double>(manager.Calls().size());
}
BENCHMARK(BM_ResetWindowsStandInManager)->Unit(benchmark::kMillisecond);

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
