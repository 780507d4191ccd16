// Faults of the system beneath the library, injected into this test program
// alone: fsync of a directory that fails, and memory that runs out at a
// chosen allocation. The program replaces fsync and operator new for itself;
// both pass through until a test arms them.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "Linkplan/node_lock.h"
#include "Linkplan/preview.h"
#include "failing_new.h"
#include "testing/platform.h"
#include "testing/temp_node.h"

namespace {

// fsync: every directory flushed is recorded; with failDirectories set, a
// directory's flush fails with EIO.
std::atomic<bool> g_failDirectories{false};
std::mutex g_syncedMutex;
std::vector<std::string> g_synced;

// operator new: failing_new.h.
using namespace FailingNew;

}  // namespace

// fsync of a regular file: with onFileSync set, it runs first, once per
// file, while the write that flushes the file is under way.
std::function<void()> g_onFileSync;

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (g_onFileSync && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const std::function<void()> hook = std::move(g_onFileSync);
        hook();
        g_onFileSync = hook;
    }
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
        {
            const std::lock_guard<std::mutex> lock(g_syncedMutex);
            g_synced.emplace_back(path, n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        if (g_failDirectories) {
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}

namespace Linkplan {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;
using testing::TempNode;

std::vector<std::string> Synced() {
    const std::lock_guard<std::mutex> lock(g_syncedMutex);
    std::vector<std::string> synced;
    synced.swap(g_synced);
    return synced;
}

std::string Dir(const fs::path& p) { return fs::canonical(p).string(); }

TEST(DirectoryFlush, OnceAfterTheLastRenameOfAWrite) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a;dhcp:1", "driver:b;dhcp:1"});
    ASSERT_TRUE(node.Write());
    Synced();
    ASSERT_TRUE(node.Write());  // five files
    EXPECT_EQ(Synced(), std::vector<std::string>{Dir(node.etc())});
}

TEST(DirectoryFlush, EveryDirectoryMadeForANewNodeIsFlushedIntoItsParent) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a"});
    Synced();
    ASSERT_TRUE(node.Write());
    EXPECT_EQ(Synced(), (std::vector<std::string>{Dir(node.root()), Dir(node.root() / "NodeA"),
                                                  Dir(node.etc())}));
}

TEST(DirectoryFlush, AFailureFailsTheWrite) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a"});
    ASSERT_TRUE(node.Write());
    node.debug.clear();
    g_failDirectories = true;
    const bool written = node.Write();
    g_failDirectories = false;
    EXPECT_FALSE(written);
    ASSERT_EQ(node.debug.size(), 1u);
    EXPECT_EQ(node.debug[0], node.etc().string() + "/: " + testing::SystemText(EIO));

    // So does one of a directory made for the node.
    TempNode fresh;
    fresh.cfg.fnCheck_Parameter({"driver:a"});
    g_failDirectories = true;
    const bool created = fresh.Write();
    g_failDirectories = false;
    EXPECT_FALSE(created);
}

// A writer that does not take the node's lock keeps its temporary files
// while another process or thread takes the lock in the middle of its write:
// every file arrives. The temporary of a write that has ended is removed.
TEST(StaleTemporaries, ALiveWritersSurviveALockAndADeadWritersDoNot) {
    TempNode node;
    node.cfg.fnCheck_Parameter({"driver:a;dhcp:1"});
    ASSERT_TRUE(node.Write());
    node.debug.clear();
    node.Put(".linkplan-0123456789.tmp", "left by a write killed before its rename");
    NetCfg other;
    other.INtimeCfgPath(node.cfg.INtimeCfgPath());
    std::vector<std::string> otherDebug;
    other.DebugOutput([&](std::string_view line) { otherDebug.emplace_back(line); });
    int locks = 0;
    g_onFileSync = [&] {
        const NodeLock lock(other, node.node());
        ++locks;
    };
    node.cfg.liaEth->front()->strHost = "changed";
    const bool written = node.Write();
    g_onFileSync = nullptr;
    EXPECT_TRUE(written);
    EXPECT_EQ(locks, 4);  // a.dhc, sysctl0.cfg, sysctl.cfg, netload.cfg
    EXPECT_TRUE(node.debug.empty()) << node.debug[0];
    EXPECT_TRUE(otherDebug.empty()) << otherDebug[0];
    EXPECT_NE(node.Get("sysctl0.cfg").find("kern.hostname=changed"), std::string::npos);
    EXPECT_FALSE(node.Has(".linkplan-0123456789.tmp"));
    for (const auto& entry : fs::directory_iterator(node.etc()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Runs operation with the n-th allocation failing, for every n up to the
// count of a run that fails none: each run either succeeds or raises Error
// saying that memory ran out; std::bad_alloc never leaves the library.
void FailEachAllocation(const char* name, const std::function<void()>& setUp,
                        const std::function<void()>& operation) {
    long total = 0;
    for (long n = 0;; ++n) {
        setUp();
        g_count = 0;
        g_failAt = n;
        g_counting = true;
        bool failed = false;
        try {
            operation();
        } catch (const Error& e) {
            failed = true;
            g_counting = false;
            EXPECT_NE(std::string(e.what()).find(": out of memory"), std::string::npos)
                << name << ", allocation " << n << ": " << e.what();
        } catch (const std::bad_alloc&) {
            g_counting = false;
            ADD_FAILURE() << name << ", allocation " << n << ": std::bad_alloc escaped";
        }
        g_counting = false;
        g_failAt = -1;
        if (!failed && g_count <= n) break;  // no allocation failed: done
        total = n + 1;
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(total, 10) << name;
}

TEST(OutOfMemory, RaisesErrorFromEveryOperation) {
    TempNode node;
    const std::string script =
        CrLf({"istack.rta -i a a b", "ifconfig.rta a inet 10.0.0.1 netmask 255.0.0.0 add",
              "ifconfig.rta b inet6 fe80::1 prefixlen 64 add", "dhclient.rta -c /etc/b.dhc b",
              "route.rta -q add default 10.0.0.254", "# a note"});
    node.Put("netload.cfg", script);
    node.Put("sysctl0.cfg", "kern.hostname=h\nkern.domainname=d\n\r\n");
    auto read = [&] {
        node.cfg = NetCfg();
        node.cfg.INtimeCfgPath(node.root().string() + "/");
        ASSERT_TRUE(node.Read());
    };
    FailEachAllocation(
        "fnRead_Net7Cfg", [&] { node.cfg.liaEth.reset(); }, [&] { node.Read(); });
    const std::optional<std::vector<std::string>> params = std::vector<std::string>{
        "driver:c;ipv4:10.0.0.2;netmask:255.0.0.0", "remove:a", "driver:a"};
    FailEachAllocation("fnCheck_Parameter", read, [&] { node.cfg.fnCheck_Parameter(params); });
    FailEachAllocation("PreviewWrite", read, [&] { PreviewWrite(node.cfg, node.node()); });
    FailEachAllocation("DroppedLines", read, [&] { DroppedLines(node.cfg); });
    FailEachAllocation("fnWrite_Net7Cfg", read, [&] { node.Write(); });
}

// Memory that runs out among the address lines, each of which goes to every
// interface of its name: the model keeps what the read collected before.
TEST(OutOfMemory, ReadKeepsWhatCameBeforeIt) {
    TempNode node;
    std::string script = "istack.rta -i";
    for (int i = 0; i < 20; ++i) script += " e";
    script += "\r\n";
    for (int k = 0; k < 10; ++k) script += "ifconfig.rta e inet 10.0.0.1 netmask 255.0.0.0 add\r\n";
    node.Put("netload.cfg", script);
    auto fresh = [&] {
        node.cfg = NetCfg();
        node.cfg.INtimeCfgPath(node.root().string() + "/");
    };
    // Memory runs out at three quarters of what the whole read allocates,
    // among the address lines: the interface line comes first and costs
    // far less.
    fresh();
    g_count = 0;
    g_counting = true;
    ASSERT_TRUE(node.Read());
    g_counting = false;
    fresh();
    g_failAt = g_count * 3 / 4;
    g_count = 0;
    g_counting = true;
    try {
        node.Read();
        ADD_FAILURE() << "read all of it";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), (node.etc() / "netload.cfg").string() + ": out of memory");
    }
    g_counting = false;
    g_failAt = -1;
    ASSERT_TRUE(node.cfg.liaEth.has_value());
    EXPECT_EQ(node.cfg.liaEth->size(), 20u);
    EXPECT_EQ(node.cfg.aryNetload->size(), 11u);
}

}  // namespace
}  // namespace Linkplan
