// Memory running out at every allocation of every C entry point of the three
// libraries: for N = 1, 2, ... the N-th allocation of the call fails, until
// a call needs fewer. Each failed call must return its library's
// out-of-memory status with a readable message saying so, and nothing may
// abort or leak (the asan build checks the leaks).

#include <Linkplan/linkplan_c.h>
#include <OrbKey/control_c.h>
#include <OrbKey/round_button_c.h>
#include <Sysquell/sysquell_c.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "failing_new.h"

namespace {

namespace fs = std::filesystem;

// From now on the allocation numbered nth (1: the next one) fails.
void ArmFailingNew(long nth) {
    // The count restarts for each armed call, so allocations made by the setup or by an earlier
    // run do not shift which one fails.
    FailingNew::g_count = 0;
    // The threshold is zero-based: nth = 1 gives 0, the value g_count has before the call has
    // allocated anything.
    FailingNew::g_failAt = nth - 1;
    FailingNew::g_counting = true;
}

// Stops counting; the number of allocations asked for since armed.
long DisarmFailingNew() {
    // Counting stops before anything else happens, so the caller may allocate freely again. The
    // value -1 matches no count and leaves no failure armed.
    FailingNew::g_counting = false;
    FailingNew::g_failAt = -1;
    return FailingNew::g_count;
}

// One entry point: what it needs made first (not counted), the call (its
// status), its message afterwards, and what is freed after each run.
struct Entry {
    // Must be the exact name of the C function: FailEachAllocation expects the error message to
    // begin with it.
    const char* name;
    std::function<int()> call;
    // Called after the call has returned and before tearDown, while the handle that holds the
    // message still exists.
    std::function<const char*()> error;
};

// What the entries of one table share. setUp and tearDown enclose every single run and lie outside
// the counted stretch, so their own allocations neither fail nor count.
struct Library {
    int outOfMemory;
    std::function<void()> setUp;
    std::function<void()> tearDown;
};

// Runs entry with allocation N failing for N = 1, 2, ... until a run
// fails none; returns how many runs failed one.
long FailEachAllocation(const Library& library, const Entry& entry) {
    // The upper bound only keeps a call whose need for memory grows with each run from looping
    // forever.
    for (long n = 1; n < 100000; ++n) {
        // Each run starts from fresh state, so whatever a failed call left half done cannot
        // influence the next value of n. Arming comes after this, or the setup itself would be
        // hit.
        library.setUp();
        ArmFailingNew(n);
        const int status = entry.call();
        // Disarmed before the message is fetched: building the std::string below may allocate, and
        // that must not be the allocation that fails.
        const long made = DisarmFailingNew();
        // Copied because tearDown frees the handle the text may belong to. The null check keeps a
        // missing message from crashing the test; "(NULL)" then fails the comparison below.
        const std::string message = entry.error() != nullptr ? entry.error() : "(NULL)";
        library.tearDown();
        // Fewer allocations than n means the failure was never reached and the call ran
        // undisturbed, so it has to succeed. A call that needs 3 fails for n = 1, 2 and 3; at n =
        // 4 made is 3 and the result is 3. A call that allocates nothing ends at n = 1 with 0.
        if (made < n) {
            EXPECT_EQ(status, 0) << entry.name << " without a failed allocation: " << message;
            return n - 1;
        }
        // From here on the n-th allocation was refused. A call that swallows the failure and
        // reports success is caught here, as is one that returns some other error status.
        EXPECT_EQ(status, library.outOfMemory)
            << entry.name << ", allocation " << n << " of " << made << ": " << message;
        // "<function>: [<where>: ]out of memory"
        const std::string prefix = std::string(entry.name) + ": ";
        constexpr std::string_view kWhat = "out of memory";
        // Only the two ends are compared, so the optional part between them may differ from one
        // allocation to the next.
        EXPECT_TRUE(message.starts_with(prefix) && message.ends_with(kWhat))
            << entry.name << ", allocation " << n << ": " << message;
        // Stops at the first wrong run, since the remaining values of n would mostly repeat the
        // same report. HasFailure looks at the whole test, so a failed assertion in setUp ends the
        // loop here too.
        if (::testing::Test::HasFailure()) return n;
    }
    ADD_FAILURE() << entry.name << " allocates without end";
    return 0;
}

// Runs the entries in order against one library. They need not be independent in what they change,
// because the setup is repeated for each run, but they all share its out-of-memory status.
void RunTable(const Library& library, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        const long failed = FailEachAllocation(library, entry);
        // Checked after each entry, so the line below is printed only for calls that passed and
        // the first failing entry ends the table.
        if (::testing::Test::HasFailure()) return;
        std::printf("%-36s %5ld allocations failed one by one\n", entry.name, failed);
    }
}

// ---- Linkplan ---------------------------------------------------------

// A model that has read a copy of the sample node, with a handle of each
// kind taken from it; out collects what a call makes.
struct LinkplanState {
    // The one member that outlives a run: LinkplanTearDown carries it over when it resets the
    // rest.
    std::string dir;
    // The handles from here to lock are made by LinkplanSetUp before each run and serve as
    // arguments to the calls under test.
    linkplan_netcfg* cfg = nullptr;
    linkplan_eth* eth = nullptr;
    linkplan_ip* ip = nullptr;
    linkplan_preview* preview = nullptr;
    linkplan_dropped* dropped = nullptr;
    linkplan_ignored* ignored = nullptr;
    linkplan_node_lock* lock = nullptr;
    // The made handles receive what a create or lookup entry returns. They are separate from the
    // ones above so that a successful call does not overwrite, and thereby leak, a handle from the
    // setup.
    linkplan_netcfg* madeCfg = nullptr;
    linkplan_eth* madeEth = nullptr;
    linkplan_ip* madeIp = nullptr;
    linkplan_preview* madePreview = nullptr;
    linkplan_dropped* madeDropped = nullptr;
    linkplan_ignored* madeIgnored = nullptr;
    linkplan_node_lock* madeLock = nullptr;
    // The plain outputs from here on receive borrowed text and numbers; the teardown frees none of
    // them, and their values are not checked.
    const char* text = nullptr;
    const char* text2 = nullptr;
    const void* identity = nullptr;
    size_t size = 0;
    size_t number = 0;
    int flag = 0;
    unsigned char byte = 0;
};

// linkplan_netcfg_check_parameters gets only the first two strings, while linkplan_ignored_create
// gets all three, including the one with the bogus key. The ignored entries read piece 0, so the
// three together must yield at least one ignored piece.
const char* const kParams[] = {"driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;dhcp:0",
                               "remove:ie1g9", "driver:ie1g2;dhcp:1;bogus:1"};

// Returns void because the fatal ASSERT macros of GoogleTest leave the enclosing function with a
// plain return. The order matters: the directory is set before the read, the read fills the model
// the interface comes from, and the address comes from that interface.
void LinkplanSetUp(LinkplanState& s) {
    ASSERT_EQ(linkplan_netcfg_create(&s.cfg), LINKPLAN_OK);
    ASSERT_EQ(linkplan_netcfg_set_directory(s.cfg, s.dir.c_str()), LINKPLAN_OK);
    ASSERT_EQ(linkplan_netcfg_read(s.cfg, "NodeA"), LINKPLAN_OK) << linkplan_netcfg_error(s.cfg);
    ASSERT_EQ(linkplan_netcfg_eth_at(s.cfg, 0, &s.eth), LINKPLAN_OK);
    ASSERT_EQ(linkplan_eth_ip_at(s.eth, 0, &s.ip), LINKPLAN_OK);
    ASSERT_EQ(linkplan_preview_create(s.cfg, "NodeA", &s.preview), LINKPLAN_OK);
    ASSERT_EQ(linkplan_dropped_create(s.cfg, &s.dropped), LINKPLAN_OK);
    ASSERT_EQ(linkplan_ignored_create(kParams, 3, &s.ignored), LINKPLAN_OK);
    // Locks a node of its own, "Held", so that the linkplan_node_lock_create entry can lock
    // "NodeA" while this lock is still held.
    ASSERT_EQ(linkplan_node_lock_create(s.cfg, "Held", 0, nullptr, nullptr, &s.lock), LINKPLAN_OK);
}

// Frees in the reverse order of the setup, with the model last, after the handles that were taken
// from it. A run whose entry makes nothing leaves the made handles null, so this relies on the
// free functions accepting null.
void LinkplanTearDown(LinkplanState& s) {
    linkplan_node_lock_free(s.madeLock);
    linkplan_node_lock_free(s.lock);
    linkplan_ignored_free(s.madeIgnored);
    linkplan_ignored_free(s.ignored);
    linkplan_dropped_free(s.madeDropped);
    linkplan_dropped_free(s.dropped);
    linkplan_preview_free(s.madePreview);
    linkplan_preview_free(s.preview);
    linkplan_ip_free(s.madeIp);
    linkplan_ip_free(s.ip);
    linkplan_eth_free(s.madeEth);
    linkplan_eth_free(s.eth);
    linkplan_netcfg_free(s.madeCfg);
    linkplan_netcfg_free(s.cfg);
    // The assignment below clears every member, so the directory is saved around it. Clearing
    // matters: a made handle left in place would be freed a second time after the next run.
    const std::string dir = s.dir;
    s = LinkplanState();
    s.dir = dir;
}

TEST(CInterfaceOutOfMemory, EveryLinkplanCall) {
    // The process id keeps test processes running at the same time apart; the remove_all that
    // follows clears a tree left by an earlier process with the same id.
    const fs::path root = fs::temp_directory_path() / ("c_oom_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "NodeA");
    // The entries work on a copy, so the sample node in the source tree stays as it is for other
    // tests.
    fs::copy(HOSTKIT_SAMPLE_NODE, root / "NodeA", fs::copy_options::recursive);
    // A command of another tool, which a write drops; the writes go to NodeB.
    std::ofstream(root / "NodeA" / "etc" / "netload.cfg", std::ios::app | std::ios::binary)
        << "ping.rta -c 1 192.0.2.1\r\n";
    LinkplanState s;
    // The trailing slash is part of the value, because the library is given a directory that ends
    // with a separator.
    s.dir = root.string() + "/";
    // Both functions, like the entries below, hold s by reference, so s has to outlive them.
    const Library library{LINKPLAN_OUT_OF_MEMORY, [&] { LinkplanSetUp(s); },
                          [&] { LinkplanTearDown(s); }};
    // These read the handle from s when they are called, not when they are defined. That is needed
    // because each run has new handles; a copied pointer would dangle after the first teardown.
    const auto cfgError = [&] { return linkplan_netcfg_error(s.cfg); };
    const auto ethError = [&] { return linkplan_eth_error(s.eth); };
    const auto ipError = [&] { return linkplan_ip_error(s.ip); };
    // For calls that take no handle, such as linkplan_netcfg_create or linkplan_ignored_create:
    // there is no object to keep the message, so it is kept per thread. Creating a preview, a
    // dropped list or a lock takes cfg, and those entries read the message from cfg.
    const auto threadError = [] { return linkplan_thread_error(); };
    const auto lockError = [&] { return linkplan_node_lock_error(s.lock); };
    const auto previewError = [&] { return linkplan_preview_error(s.preview); };
    const auto droppedError = [&] { return linkplan_dropped_error(s.dropped); };
    const auto ignoredError = [&] { return linkplan_ignored_error(s.ignored); };
    linkplan_debug_fn debug = [](void*, const char*, size_t) {};
    // An entry may remove, reset or rename parts of the model, as the next run reads NodeA again;
    // that is why the write goes to another node. The host and domain values, 31 and 28
    // characters, are longer than common std::string implementations store inline, so keeping such
    // a string has to allocate. The indexes 0 used throughout need the sample to have at least one
    // interface with an address, one netload line and one dropped line.
    const std::vector<Entry> entries = {
        {"linkplan_netcfg_create", [&] { return linkplan_netcfg_create(&s.madeCfg); }, threadError},
        {"linkplan_netcfg_directory", [&] { return linkplan_netcfg_directory(s.cfg, &s.text); },
         cfgError},
        {"linkplan_netcfg_set_directory",
         [&] { return linkplan_netcfg_set_directory(s.cfg, s.dir.c_str()); }, cfgError},
        {"linkplan_netcfg_set_debug_output",
         [&] { return linkplan_netcfg_set_debug_output(s.cfg, debug, nullptr); }, cfgError},
        {"linkplan_netcfg_read", [&] { return linkplan_netcfg_read(s.cfg, "NodeA"); }, cfgError},
        {"linkplan_netcfg_read_sysctl0",
         [&] { return linkplan_netcfg_read_sysctl0(s.cfg, "NodeA", s.eth); }, cfgError},
        {"linkplan_netcfg_check_parameters",
         [&] { return linkplan_netcfg_check_parameters(s.cfg, kParams, 2); }, cfgError},
        {"linkplan_netcfg_write", [&] { return linkplan_netcfg_write(s.cfg, "NodeB", &s.flag); },
         cfgError},
        {"linkplan_netcfg_node_file_path",
         [&] { return linkplan_netcfg_node_file_path(s.cfg, "NodeA", "netload.cfg", &s.text); },
         cfgError},
        {"linkplan_netcfg_etc", [&] { return linkplan_netcfg_etc(s.cfg, &s.text); }, cfgError},
        {"linkplan_netcfg_set_etc",
         [&] { return linkplan_netcfg_set_etc(s.cfg, "etc-of-a-longer-name/"); }, cfgError},
        {"linkplan_netcfg_script_file", [&] { return linkplan_netcfg_script_file(s.cfg, &s.text); },
         cfgError},
        {"linkplan_netcfg_set_script_file",
         [&] { return linkplan_netcfg_set_script_file(s.cfg, "netload-of-a-longer-name.cfg"); },
         cfgError},
        {"linkplan_netcfg_netload_count",
         [&] { return linkplan_netcfg_netload_count(s.cfg, &s.flag, &s.size); }, cfgError},
        {"linkplan_netcfg_netload_line",
         [&] { return linkplan_netcfg_netload_line(s.cfg, 0, &s.text); }, cfgError},
        {"linkplan_eth_identity", [&] { return linkplan_eth_identity(s.eth, &s.identity); },
         ethError},
        {"linkplan_ip_identity", [&] { return linkplan_ip_identity(s.ip, &s.identity); }, ipError},
        {"linkplan_node_lock_create",
         [&] {
             // The lock goes to madeLock and is released by the teardown, before the next setup
             // and the entries that follow.
             return linkplan_node_lock_create(s.cfg, "NodeA", 0, nullptr, nullptr, &s.madeLock);
         },
         cfgError},
        {"linkplan_node_lock_path", [&] { return linkplan_node_lock_path(s.lock, &s.text); },
         lockError},
        {"linkplan_node_lock_created_directory",
         [&] { return linkplan_node_lock_created_directory(s.lock, &s.flag); }, lockError},
        {"linkplan_netcfg_has_eth_list",
         [&] { return linkplan_netcfg_has_eth_list(s.cfg, &s.flag); }, cfgError},
        {"linkplan_netcfg_reset_eth_list", [&] { return linkplan_netcfg_reset_eth_list(s.cfg, 1); },
         cfgError},
        {"linkplan_netcfg_eth_count", [&] { return linkplan_netcfg_eth_count(s.cfg, &s.size); },
         cfgError},
        {"linkplan_netcfg_eth_at", [&] { return linkplan_netcfg_eth_at(s.cfg, 0, &s.madeEth); },
         cfgError},
        {"linkplan_netcfg_eth_insert", [&] { return linkplan_netcfg_eth_insert(s.cfg, 0, s.eth); },
         cfgError},
        {"linkplan_netcfg_eth_remove", [&] { return linkplan_netcfg_eth_remove(s.cfg, 0); },
         cfgError},
        {"linkplan_eth_create", [&] { return linkplan_eth_create("ie1g7", &s.madeEth); },
         threadError},
        {"linkplan_eth_driver", [&] { return linkplan_eth_driver(s.eth, &s.text); }, ethError},
        {"linkplan_eth_set_driver",
         [&] { return linkplan_eth_set_driver(s.eth, "ie1g7-long-name"); }, ethError},
        {"linkplan_eth_instance", [&] { return linkplan_eth_instance(s.eth, &s.flag, &s.byte); },
         ethError},
        {"linkplan_eth_set_instance", [&] { return linkplan_eth_set_instance(s.eth, 1, 3); },
         ethError},
        {"linkplan_eth_route_v4", [&] { return linkplan_eth_route_v4(s.eth, &s.text); }, ethError},
        {"linkplan_eth_set_route_v4",
         [&] { return linkplan_eth_set_route_v4(s.eth, "192.0.2.254"); }, ethError},
        {"linkplan_eth_dhcp", [&] { return linkplan_eth_dhcp(s.eth, &s.flag); }, ethError},
        {"linkplan_eth_set_dhcp", [&] { return linkplan_eth_set_dhcp(s.eth, 1); }, ethError},
        {"linkplan_eth_host", [&] { return linkplan_eth_host(s.eth, &s.text); }, ethError},
        {"linkplan_eth_set_host",
         [&] { return linkplan_eth_set_host(s.eth, "a-host-name-longer-than-sixteen"); }, ethError},
        {"linkplan_eth_domain", [&] { return linkplan_eth_domain(s.eth, &s.text); }, ethError},
        {"linkplan_eth_set_domain",
         [&] { return linkplan_eth_set_domain(s.eth, "a.domain.longer.than.sixteen"); }, ethError},
        {"linkplan_eth_ip_count", [&] { return linkplan_eth_ip_count(s.eth, &s.size); }, ethError},
        {"linkplan_eth_ip_at", [&] { return linkplan_eth_ip_at(s.eth, 0, &s.madeIp); }, ethError},
        {"linkplan_eth_ip_insert", [&] { return linkplan_eth_ip_insert(s.eth, 0, s.ip); },
         ethError},
        {"linkplan_eth_ip_remove", [&] { return linkplan_eth_ip_remove(s.eth, 0); }, ethError},
        {"linkplan_ip_create_v4",
         [&] { return linkplan_ip_create_v4("198.51.100.3", "255.255.255.0", &s.madeIp); },
         threadError},
        {"linkplan_ip_create_v6",
         [&] { return linkplan_ip_create_v6("2001:db8::20", 64, &s.madeIp); }, threadError},
        {"linkplan_ip_ip4", [&] { return linkplan_ip_ip4(s.ip, &s.text); }, ipError},
        {"linkplan_ip_set_ip4", [&] { return linkplan_ip_set_ip4(s.ip, "198.51.100.77"); },
         ipError},
        {"linkplan_ip_ip6", [&] { return linkplan_ip_ip6(s.ip, &s.text); }, ipError},
        {"linkplan_ip_set_ip6", [&] { return linkplan_ip_set_ip6(s.ip, "2001:db8::1:2:3:4"); },
         ipError},
        {"linkplan_ip_prefix", [&] { return linkplan_ip_prefix(s.ip, &s.byte); }, ipError},
        {"linkplan_ip_set_prefix", [&] { return linkplan_ip_set_prefix(s.ip, 48); }, ipError},
        {"linkplan_ip_netmask", [&] { return linkplan_ip_netmask(s.ip, &s.text); }, ipError},
        {"linkplan_ip_set_netmask",
         [&] { return linkplan_ip_set_netmask(s.ip, "255.255.255.128"); }, ipError},
        {"linkplan_preview_create",
         [&] { return linkplan_preview_create(s.cfg, "NodeA", &s.madePreview); }, cfgError},
        {"linkplan_preview_count", [&] { return linkplan_preview_count(s.preview, &s.size); },
         previewError},
        {"linkplan_preview_file",
         [&] { return linkplan_preview_file(s.preview, 0, &s.text, &s.text2, &s.size); },
         previewError},
        {"linkplan_dropped_create", [&] { return linkplan_dropped_create(s.cfg, &s.madeDropped); },
         cfgError},
        {"linkplan_dropped_count", [&] { return linkplan_dropped_count(s.dropped, &s.size); },
         droppedError},
        {"linkplan_dropped_line",
         [&] { return linkplan_dropped_line(s.dropped, 0, &s.number, &s.text); }, droppedError},
        {"linkplan_ignored_create",
         [&] { return linkplan_ignored_create(kParams, 3, &s.madeIgnored); }, threadError},
        {"linkplan_ignored_count", [&] { return linkplan_ignored_count(s.ignored, &s.size); },
         ignoredError},
        {"linkplan_ignored_piece",
         [&] { return linkplan_ignored_piece(s.ignored, 0, &s.number, &s.text, &s.text2); },
         ignoredError},
    };
    RunTable(library, entries);
    // RunTable returns normally even after a failed check, so the tree is removed either way, and
    // by then every run has freed its handles and locks.
    fs::remove_all(root);
}

// ---- Sysquell ---------------------------------------------------------

TEST(CInterfaceOutOfMemory, EverySysquellCall) {
    // No login manager to reach: a restart or shutdown request goes nowhere.
    ASSERT_EQ(setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/c-oom-test", 1), 0);
    // Only a place for the output. Whether the privilege is granted depends on the process running
    // the test, so the value is not checked, just the status.
    int enabled = 0;
    // No handles are involved, so there is nothing to make or free. The lambdas are still needed:
    // calling an empty std::function would throw.
    const Library library{SYSQUELL_OUT_OF_MEMORY, [] {}, [] {}};
    const auto threadError = [] { return sysquell_thread_error(); };
    // Each entry ends with one run in which no allocation fails, so the restart and shutdown
    // requests really are issued once. The bus address set above must therefore be in place before
    // the table runs, and the calls must return status 0 even though no bus answers.
    const std::vector<Entry> entries = {
        {"sysquell_set_mandate",
         [&] { return sysquell_set_mandate("SeShutdownPrivilege", &enabled); }, threadError},
        {"sysquell_reset_windows", [] { return sysquell_reset_windows(); }, threadError},
        {"sysquell_shutdown_windows", [] { return sysquell_shutdown_windows(); }, threadError},
    };
    RunTable(library, entries);
}

// ---- OrbKey -----------------------------------------------------------

TEST(CInterfaceOutOfMemory, EveryOrbKeyCall) {
    // Shared by the paint and input entries, with no setup to restore it between runs, so an entry
    // that may change it has to work on a copy.
    orbkey_properties key{};
    ASSERT_EQ(orbkey_properties_init(&key), ORBKEY_OK);
    constexpr int kSide = 24;
    // The stride is in bytes, four for each pixel: 24 * 4 = 96. With 24 rows that makes 2304
    // bytes, the same as the 576 pixels of the buffer times 4, which the paint calls are given as
    // its size.
    constexpr std::size_t kStride = std::size_t{kSide} * 4;
    // The control's size has to agree with the stride and the buffer below, both derived from
    // kSide.
    key.width = key.height = kSide;
    key.icon_number = 3;
    // Both are set so that the paint entries run with a focused button and its ring, not just the
    // default look.
    key.focused = key.focus_ring = 1;
    std::vector<std::uint32_t> pixels(std::size_t{kSide} * kSide);
    const Library library{ORBKEY_OUT_OF_MEMORY, [] {}, [] {}};
    const auto threadError = [] { return orbkey_thread_error(); };
    const std::vector<Entry> entries = {
        {"orbkey_properties_init",
         [&] {
             orbkey_properties made;
             return orbkey_properties_init(&made);
         },
         threadError},
        {"orbkey_paint",
         [&] {
             return orbkey_paint(&key, pixels.data(), kStride, pixels.size() * sizeof pixels[0]);
         },
         threadError},
        {"orbkey_region",
         [&] {
             orbkey_rect rects[64];
             size_t count = 0;
             return orbkey_region(kSide, kSide, rects, std::size(rects), &count);
         },
         threadError},
        {"orbkey_handle_input",
         [&] {
             // A press may change the state it is given, so each run gets its own copy; otherwise
             // later runs, and the paint entries after them, would start from a button already
             // pressed.
             orbkey_properties states = key;
             const orbkey_input press = {ORBKEY_INPUT_MOUSE_DOWN, ORBKEY_MOUSE_LEFT, 3, 3, 0};
             int result = 0;
             return orbkey_handle_input(&states, &press, &result);
         },
         threadError},
        {"orbkey_paint_on",
         [&] {
             return orbkey_paint_on(&key, 0xFF336699u, pixels.data(), kStride,
                                    pixels.size() * sizeof pixels[0]);
         },
         threadError},
        // It gives a name, not a status: an empty one with the thread's
        // message when memory ran out.
        {"orbkey_accessible_name",
         [] {
             // Translates the result into a status so that FailEachAllocation can treat this entry
             // like the others. The final run without a failure must give a non-empty name for
             // icon 3, or it would count as out of memory.
             const char* name = orbkey_accessible_name(3);
             return name[0] != '\0' ? ORBKEY_OK : ORBKEY_OUT_OF_MEMORY;
         },
         threadError},
        {"orbkey_properties_init_sized",
         [&] {
             // The variant that is also told the size of the caller's structure; made may stay
             // uninitialised because the call is the one that fills it.
             orbkey_properties made;
             return orbkey_properties_init_sized(&made, sizeof made);
         },
         threadError},
        {"orbkey_paint_sized",
         [&] {
             return orbkey_paint_sized(&key, sizeof key, pixels.data(), kStride,
                                       pixels.size() * sizeof pixels[0]);
         },
         threadError},
    };
    RunTable(library, entries);
}

}  // namespace
