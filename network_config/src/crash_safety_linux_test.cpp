// A write killed at every point: the child process writes a node while the
// test stops it at its N-th system call (ptrace) and kills it there with
// SIGKILL, for N = 1 up to the call count of a whole write; then, untraced,
// killed after a random delay within the time a whole write takes, over many
// trials. After each kill every file of the node must be wholly its old or
// wholly its new content, and the only other files may be the writer's
// temporaries, which start with "." and so never carry a node file's name.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "Linkplan/preview.h"
#include "testing/temp_node.h"

namespace Linkplan {
namespace {

using testing::TempNode;

// File name -> content; a file missing before the write has no entry.
using Files = std::map<std::string, std::string>;

Files Planned(const NetCfg& cfg, const std::string& node) {
    Files files;
    for (const auto& f : PreviewWrite(cfg, node))
        files[std::filesystem::path(f.path).filename().string()] = f.content;
    return files;
}

void OldModel(NetCfg& cfg) {
    cfg.liaEth.reset();
    cfg.fnCheck_Parameter(
        {"driver:ie1g0;ipv4:192.168.10.5;netmask:255.255.255.0;dhcp:1",
         "driver:ie1g1;ipv4:10.1.1.1;netmask:255.0.0.0;defaultroutev4:10.1.1.254"});
    cfg.liaEth->front()->strHost = "oldhost";
}

void NewModel(NetCfg& cfg) {
    cfg.liaEth.reset();
    cfg.fnCheck_Parameter({"driver:ie1g0;ipv4:192.168.20.7;netmask:255.255.0.0;dhcp:0",
                           "driver:ie1g1;dhcp:1;defaultroutev4:10.2.2.254",
                           "driver:ie1g2;ipv4:172.16.0.1;netmask:255.240.0.0;dhcp:1"});
    cfg.liaEth->front()->strHost = "newhost";
}

// Runs the write in a traced child and kills it when it enters its stop-th
// system call. Returns whether the child finished before that.
bool WriteKilledAt(TempNode& node, long stop) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        bool remnant = false;
        const bool ok = node.Write(remnant);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);  // the SIGSTOP
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
             reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    long entries = 0;
    bool entering = true;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the write failed";
            return true;
        }
        if (WIFSIGNALED(status)) {
            ADD_FAILURE() << "the child died of signal " << WTERMSIG(status);
            return true;
        }
        if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            if (entering && ++entries == stop) break;
            entering = !entering;
        }
    }
    ::kill(child, SIGKILL);
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
    ::waitpid(child, &status, 0);
    return false;
}

// Each node file whole, old or new; every other file a temporary of the
// writer.
void CheckNode(const TempNode& node, const Files& before, const Files& after, long stop) {
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(node.etc())) {
        const std::string name = entry.path().filename().string();
        if (after.count(name) == 0 && before.count(name) == 0) {
            EXPECT_TRUE(name.front() == '.' && name.ends_with(".tmp"))
                << "killed at call " << stop << ": stray file " << name;
            continue;
        }
        seen.insert(name);
        const std::string content = node.Get(name);
        const auto old = before.find(name);
        const bool isOld = old != before.end() && content == old->second;
        const bool isNew = after.count(name) != 0 && content == after.at(name);
        EXPECT_TRUE(isOld || isNew) << "killed at call " << stop << ": " << name << " is torn ("
                                    << content.size() << " bytes)";
    }
    for (const auto& [name, content] : before)
        EXPECT_TRUE(seen.count(name) != 0)
            << "killed at call " << stop << ": " << name << " is lost";
}

struct Start {
    const char* name;
    bool oldNode;  // false: a new node without its etc directory
};

// Shown by its name in the test output.
void PrintTo(const Start& c, std::ostream* os) { *os << c.name; }

// The node's files before the write (none for a new node) and after it; the
// model in node.cfg is the new one.
class CrashSafety : public ::testing::TestWithParam<Start> {
  protected:
    void SetUp() override {
        if (GetParam().oldNode) {
            OldModel(node.cfg);
            before = Planned(node.cfg, node.node());
        }
        NewModel(node.cfg);
        after = Planned(node.cfg, node.node());
    }

    // Puts the node back as it was before the write.
    void Reset() {
        std::filesystem::remove_all(node.root() / node.node());
        for (const auto& [name, content] : before) node.Put(name, content);
    }

    TempNode node;
    Files before;
    Files after;
};

TEST_P(CrashSafety, EveryFileIsWhollyOldOrNewAfterAKillAtAnySystemCall) {
    long trials = 0;
    for (long stop = 1;; ++stop) {
        Reset();
        const bool finished = WriteKilledAt(node, stop);
        if (::testing::Test::HasFailure()) return;
        if (std::filesystem::exists(node.etc())) CheckNode(node, before, after, stop);
        if (finished) {
            // The whole write: exactly the new files.
            for (const auto& [name, content] : after) EXPECT_EQ(node.Get(name), content) << name;
            break;
        }
        ++trials;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(trials, 20) << "the write made fewer system calls than it has files to replace";
    RecordProperty("trials", std::to_string(trials));
    std::printf("[          ] %ld kills, one at each system call of the write\n", trials);
}

// Runs the write in a child and, given a delay, kills it after that.
// Returns whether the child finished the write.
bool WriteKilledAfter(TempNode& node, std::optional<std::chrono::microseconds> delay) {
    const pid_t child = ::fork();
    if (child == 0) {
        bool remnant = false;
        const bool ok = node.Write(remnant);
        ::_exit(ok ? 0 : 1);
    }
    if (delay) {
        std::this_thread::sleep_for(*delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the write failed";
        return true;
    }
    return false;
}

TEST_P(CrashSafety, EveryFileIsWhollyOldOrNewAfterAKillAtARandomTime) {
    // The delays spread over the time that a fork and a whole write take here.
    using Clock = std::chrono::steady_clock;
    Reset();
    const auto start = Clock::now();
    ASSERT_TRUE(WriteKilledAfter(node, std::nullopt));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<long> delay(0, whole.count() + whole.count() / 4);

    constexpr int kTrials = 400;
    int killed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        Reset();
        const bool finished = WriteKilledAfter(node, std::chrono::microseconds(delay(random)));
        if (std::filesystem::exists(node.etc())) CheckNode(node, before, after, -1 - trial);
        if (!finished) ++killed;
        if (::testing::Test::HasFailure()) return;
    }
    RecordProperty("killed", std::to_string(killed));
    std::printf("[          ] %d trials, %d killed before the write finished\n", kTrials, killed);
}

INSTANTIATE_TEST_SUITE_P(Nodes, CrashSafety,
                         ::testing::Values(Start{"ExistingNode", true}, Start{"NewNode", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Linkplan
