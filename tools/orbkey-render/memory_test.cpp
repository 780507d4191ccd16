// orbkey-render when memory runs short: at every allocation of a run, in
// turn, operator new fails once. The command must never abort, and a run
// that fails must say "out of memory", never that the file cannot be
// written.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "command.h"
#include "failing_new.h"

using namespace FailingNew;

namespace OrbKeyRender {
namespace {

struct Outcome {
    int status;
    std::string err;
};

// Runs the command with the allocation numbered failAt failing (none for -1);
// the count of allocations the run made comes back in made.
Outcome RunFailing(const std::vector<std::string_view>& args, long failAt, long& made) {
    std::ostringstream out;
    std::ostringstream err;
    g_count = 0;
    g_failAt = failAt;
    g_counting = true;
    const int status = RunCommand(args, out, err);
    g_counting = false;
    made = g_count;
    return {status, err.str()};
}

TEST(OutOfMemory, EveryAllocationOfARunMayFail) {
    const std::string png = (std::filesystem::temp_directory_path() /
                             ("orbkey-render-memory-" + std::to_string(::getpid()) + ".png"))
                                .string();
    const std::vector<std::vector<std::string_view>> rows = {
        {"--geometry"},
        {"--icon", "4", "--draw-focus", "--focused", "--geometry"},
        {"--size", "40x30", "--out", png},
        {"--size", "8x8", "--gallery", png},
    };
    for (const auto& args : rows) {
        long total = 0;
        ASSERT_EQ(RunFailing(args, -1, total).status, 0) << args.back();
        // The long runs at about 400 points spread over all their allocations.
        const long step = std::max(1L, total / 400);
        int failed = 0;
        for (long n = 0; n < total; n += step) {
            long made = 0;
            const Outcome run = RunFailing(args, n, made);
            if (run.status == 0) continue;
            ++failed;
            EXPECT_EQ(run.status, kExitOutOfMemory) << args.back() << ", allocation " << n;
            EXPECT_EQ(run.err, "orbkey-render: out of memory\n")
                << args.back() << ", allocation " << n;
        }
        EXPECT_GT(failed, 0) << args.back() << ": no failing allocation was noticed";
    }
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace OrbKeyRender
