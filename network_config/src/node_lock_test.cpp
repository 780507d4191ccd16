/*
 * Exercises NodeLock on real lock files below a TempNode: what a contender is told, release and
 * move, the directory it makes, the leftovers it removes, and read-change-write rounds by several
 * threads. A lock lasts as long as its local variable, so the scopes here decide who holds the
 * node. Contention always comes from this process, either from the holding thread or from another
 * one.
 */
#include "Linkplan/node_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "testing/describe.h"
#include "testing/temp_node.h"

namespace Linkplan {
namespace {

using namespace std::chrono_literals;
using testing::TempNode;

// A second lock of a node from the thread that holds it waits for itself
// (the wait's sink may release the first): it says so. Another thread of the
// process is told what it waits for too.
TEST(NodeLock, ASecondLockOfThisProcessSaysWhatHoldsIt) {
    TempNode node;
    const NodeLock first(node.cfg, node.node());
    const std::string self =
        first.Path() + ": this process already holds the lock of node \"NodeA\" (in this thread); ";
    std::vector<std::string> waited;
    try {
        // The bound of 150 ms appears as 0.15 s: no whole seconds, then the fraction 150 without
        // its trailing zero.
        const NodeLock second(node.cfg, node.node(), 150ms,
                              [&](std::string_view line) { waited.emplace_back(line); });
        FAIL() << "taken twice";
    } catch (const NodeLockError& e) {
        EXPECT_EQ(std::string(e.what()), self + "gave up after 0.15 s");
        EXPECT_TRUE(e.Busy());
    }
    // The lock is retried about every 10 ms, yet the sink hears of the wait only once.
    EXPECT_EQ(waited, std::vector<std::string>{self + "waiting up to 0.15 s"});

    std::vector<std::string> told;
    // The new thread has another id than the one recorded for first, which selects the other
    // wording. Joining it before told is read keeps the vector free of a race.
    std::thread([&] {
        try {
            const NodeLock second(node.cfg, node.node(), 150ms,
                                  [&](std::string_view line) { told.emplace_back(line); });
            ADD_FAILURE() << "taken twice";
        } catch (const NodeLockError& e) {
            EXPECT_EQ(std::string(e.what()),
                      first.Path() +
                          ": another thread of this process held the node's lock for 0.15 s; "
                          "gave up");
            EXPECT_TRUE(e.Busy());
        }
    }).join();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], first.Path() +
                           ": another thread of this process holds the node's lock; waiting up "
                           "to 0.15 s");
}

TEST(NodeLock, IsTakenOnceTheHolderReleasesIt) {
    TempNode node;
    std::atomic<bool> held{false};
    std::thread release([&] {
        // Held for 100 ms after the flag is set, so that the main thread has time to find the lock
        // busy. Without the flag it could take the lock first and never wait.
        const NodeLock first(node.cfg, node.node());
        held = true;
        std::this_thread::sleep_for(100ms);
    });
    while (!held) std::this_thread::yield();
    bool waited = false;
    const NodeLock second(node.cfg, node.node(), 10s, [&](std::string_view) { waited = true; });
    release.join();
    EXPECT_TRUE(waited);
    // Moved, it is still held; the moved-from lock holds nothing.
    NodeLock moved = NodeLock(node.cfg, "NodeB");
    // The move sets the source's handle to -1; otherwise both destructors would release the same
    // lock. NodeB has its own lock file, so second, still holding NodeA, does not interfere.
    NodeLock target(std::move(moved));
    // With a wait of 0 ms the first busy attempt is already past the deadline and throws without
    // sleeping.
    std::thread([&] { EXPECT_THROW(NodeLock(node.cfg, "NodeB", 0ms), NodeLockError); }).join();
}

TEST(NodeLock, CreatesTheEtcDirectoryOfANewNodeAndKeepsItsFileOutOfTheNode) {
    TempNode node;
    {
        // The inner scope must end before the next lock is taken, or this thread would wait for
        // itself.
        const NodeLock lock(node.cfg, node.node());
        EXPECT_TRUE(lock.CreatedDirectory());
        EXPECT_EQ(lock.Path(), (node.etc() / ".linkplan.lock").string());
    }
    const NodeLock again(node.cfg, node.node());
    EXPECT_FALSE(again.CreatedDirectory());
    node.cfg.fnCheck_Parameter({"driver:a;dhcp:1"});
    ASSERT_TRUE(node.Write());
    ASSERT_TRUE(node.Read());
    // The lock file lies in the etc directory during this write and read, and must add neither an
    // interface nor a debug line.
    EXPECT_EQ(testing::Describe(node.cfg), "'a' dhcp gw=");
    EXPECT_TRUE(node.debug.empty()) << node.debug[0];
}

TEST(NodeLock, FailsWhenTheEtcDirectoryCannotBeMade) {
    TempNode node;
    // A regular file in the directory's place makes its creation fail before any attempt at the
    // lock, so the error is not a busy one.
    std::ofstream(node.root() / node.node()) << "a file where the node directory belongs";
    try {
        const NodeLock lock(node.cfg, node.node());
        FAIL() << "locked";
    } catch (const NodeLockError& e) {
        EXPECT_NE(std::string(e.what()).find("the lock cannot be taken"), std::string::npos)
            << e.what();
        EXPECT_FALSE(e.Busy());
    }
}

TEST(NodeLock, RemovesTheStaleTemporariesOfWritesAndNothingElse) {
    TempNode node;
    // The first two names have ten characters between prefix and .tmp and must go. The others have
    // a shorter middle, a trailing ~ or a different prefix, and must stay.
    for (const char* name :
         {".linkplan-0123456789.tmp", ".linkplan-abcdefghuv.tmp", ".linkplan-01234.tmp",
          ".linkplan-0123456789.tmp~", "keep.tmp", ".netload.cfg.abcdef.tmp"}) {
        node.Put(name, "left by a write killed before its rename");
        // Long ago: on Windows a temporary written just now may be about to
        // be moved.
        std::filesystem::last_write_time(node.etc() / name,
                                         std::filesystem::file_time_type::clock::now() - 1h);
    }
    // Removal runs inside the constructor once the lock is held, so the results can be checked
    // straight away.
    const NodeLock lock(node.cfg, node.node());
    for (const char* gone : {".linkplan-0123456789.tmp", ".linkplan-abcdefghuv.tmp"})
        EXPECT_FALSE(node.Has(gone)) << gone;
    for (const char* kept : {".linkplan-01234.tmp", ".linkplan-0123456789.tmp~", "keep.tmp",
                             ".netload.cfg.abcdef.tmp"})
        EXPECT_TRUE(node.Has(kept)) << kept;
}

// Writers that each lock the node from their read to the end of their write
// keep every change: each adds interfaces of its own, one per round.
TEST(NodeLock, WritersThatLockLoseNoUpdate) {
    TempNode node;
    // A write raises an error while there is no list; the empty one gives the first writer a node
    // to read.
    node.cfg.liaEth.emplace();
    ASSERT_TRUE(node.Write());
    constexpr int kWriters = 4;
    constexpr int kRounds = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop changes it. The rest is shared by reference and
        // outlives the threads, which are joined below.
        writers.emplace_back([&, w] {
            NetCfg cfg;
            cfg.INtimeCfgPath(node.cfg.INtimeCfgPath());
            cfg.DebugOutput([&](std::string_view) { ++failures; });
            for (int round = 0; round < kRounds; ++round) {
                // Taken before the read and released at the end of the round. Were it taken only
                // for the write, two threads could read the same list and the later write would
                // drop the other's interface. A wait that ran out would throw out of the thread
                // and end the program.
                const NodeLock lock(cfg, node.node());
                bool remnant = false;
                if (!cfg.fnRead_Net7Cfg(node.node())) ++failures;
                cfg.fnCheck_Parameter(
                    {"driver:w" + std::to_string(w) + "r" + std::to_string(round)});
                if (!cfg.fnWrite_Net7Cfg(node.node(), remnant)) ++failures;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(node.Read());
    // Names run from w0r0 to w3r24, all different, so 4 * 25 = 100 interfaces are due and a lost
    // update shows as a smaller count.
    EXPECT_EQ(node.cfg.liaEth->size(), static_cast<std::size_t>(kWriters * kRounds));
}

}  // namespace
}  // namespace Linkplan
