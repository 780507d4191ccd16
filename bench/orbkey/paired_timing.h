#pragma once

// Two sides timed in the same iterations, so that their ratio holds while
// the load of a shared machine changes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace PairedTiming {

// Runs both sides in every iteration, in alternating order, each timed on
// its own; each side gets the iteration's number. Sets the counters
// <aName>_us and <bName>_us (microseconds a call) and ratio (a's time over
// b's).
template <class A, class B>
void Paired(benchmark::State& state, A&& a, B&& b, const std::string& aName,
            const std::string& bName) {
    using Clock = std::chrono::steady_clock;
    Clock::duration aTime{};
    Clock::duration bTime{};
    bool aFirst = true;
    int call = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (aFirst) {
            a(call);
        } else {
            b(call);
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        if (aFirst) {
            b(call);
        } else {
            a(call);
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        aTime += aFirst ? t1 - t0 : t2 - t1;
        bTime += aFirst ? t2 - t1 : t1 - t0;
        aFirst = !aFirst;
        ++call;
    }
    const double n = static_cast<double>(state.iterations());
    const double aUs = std::chrono::duration<double, std::micro>(aTime).count() / n;
    const double bUs = std::chrono::duration<double, std::micro>(bTime).count() / n;
    state.counters[aName + "_us"] = aUs;
    state.counters[bName + "_us"] = bUs;
    state.counters["ratio"] = bUs > 0 ? aUs / bUs : 0;
}

}  // namespace PairedTiming
