// The POSIX file layer as a node's files meet it: files that are not
// regular files, permission bits, links, long names.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "Linkplan/node_lock.h"
#include "env.h"
#include "posix_files.h"
#include "testing/platform.h"
#include "testing/temp_node.h"

namespace Linkplan {
namespace {

namespace fs = std::filesystem;
using testing::CrLf;
using testing::TempNode;

// Ends the test program if a call blocks: a FIFO opened for reading waits for
// a writer for good.
class NoHang {
  public:
    NoHang() { ::alarm(20); }
    NoHang(const NoHang&) = delete;
    NoHang& operator=(const NoHang&) = delete;
    ~NoHang() { ::alarm(0); }
};

struct NotRegular {
    const char* name;
    void (*make)(const fs::path&);
    const char* kind;
};

void PrintTo(const NotRegular& c, std::ostream* os) { *os << c.name; }

void MakeFifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }
void MakeDeviceLink(const fs::path& p) { fs::create_symlink("/dev/null", p); }
void MakeDirectory(const fs::path& p) { fs::create_directory(p); }
void MakeSocket(const fs::path& p) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(p.string().size(), sizeof address.sun_path);
    p.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class NotRegularNodeFile : public ::testing::TestWithParam<NotRegular> {};

TEST_P(NotRegularNodeFile, IsNeitherReadNorReplacedAndNothingBlocks) {
    const NoHang guard;
    for (const char* file : {"netload.cfg", "sysctl0.cfg"}) {
        TempNode node;
        node.Put("netload.cfg", CrLf({"istack.rta -i a"}));
        fs::remove(node.etc() / file);
        GetParam().make(node.etc() / file);
        const bool script = std::string_view(file) == "netload.cfg";
        EXPECT_EQ(node.Read(), !script) << file;
        ASSERT_EQ(node.debug.size(), 1u) << file;
        EXPECT_EQ(node.debug[0], (node.etc() / file).string() + ": not a regular file (" +
                                     GetParam().kind + "): not read");
        node.debug.clear();
        if (script) node.cfg.fnCheck_Parameter({"driver:a"});
        EXPECT_EQ(node.Write(), !script) << file;
        EXPECT_FALSE(fs::is_regular_file(node.etc() / file)) << file << " was replaced";
        ASSERT_FALSE(node.debug.empty()) << file;
        EXPECT_NE(node.debug[0].find(std::string(file) + ": not "), std::string::npos)
            << node.debug[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotRegularNodeFile,
                         ::testing::Values(NotRegular{"Fifo", MakeFifo, "a FIFO"},
                                           NotRegular{"DeviceLink", MakeDeviceLink,
                                                      "a symbolic link"},
                                           NotRegular{"Directory", MakeDirectory, "a directory"},
                                           NotRegular{"Socket", MakeSocket, "a socket"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A node file that is a symbolic link is not read through, whatever it
// points to: nothing of a file outside the node reaches the model.
TEST(ReadFile, ANodeFileThatIsALinkIsNotReadThrough) {
    TempNode node;
    node.Put("netload.cfg", CrLf({"istack.rta -i a"}));
    const fs::path outside = node.root() / "outside";
    std::ofstream(outside) << "istack.rta -i secret\r\nkern.hostname=secret\r\n";
    for (const char* file : {"sysctl0.cfg", "netload.cfg"}) {
        fs::remove(node.etc() / file);
        fs::create_symlink(outside, node.etc() / file);
        node.debug.clear();
        EXPECT_EQ(node.Read(), std::string_view(file) == "sysctl0.cfg") << file;
        ASSERT_EQ(node.debug.size(), 1u) << file;
        EXPECT_EQ(node.debug[0], (node.etc() / file).string() +
                                     ": not a regular file (a symbolic link): not read");
        ASSERT_TRUE(node.cfg.liaEth && node.cfg.liaEth->size() == 1) << file;
        EXPECT_EQ(node.cfg.liaEth->front()->strDriver, "a") << file;
        EXPECT_NE(node.cfg.liaEth->front()->strHost, "secret") << file;
    }
}

fs::perms Mode(const fs::path& p) { return fs::symlink_status(p).permissions(); }

// A file may hold more than its size says when it is looked at: it grew in
// between, or it is a file of the kernel, which says 0. The reader reads to
// its end, keeping every byte as its buffer grows.
TEST(ReadFile, ReadsPastTheSizeTheFileReported) {
    const std::string path = "/proc/self/smaps";
    if (!fs::exists(path)) GTEST_SKIP() << path << " is not there";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    ASSERT_EQ(st.st_size, 0);
    detail::ByteBuffer bytes;
    ASSERT_TRUE(detail::env::ReadFile(path, bytes).ok());
    const std::string_view text = bytes.view();
    // Past the first buffer and its first growth; whole lines of the file's
    // form, none of them bytes the buffer held before they were read.
    ASSERT_GT(text.size(), 8192u);
    EXPECT_EQ(text.back(), '\n');
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
        const std::string_view line = text.substr(start, end - start);
        const std::size_t dash = line.find('-');
        const std::size_t colon = line.find(':');
        const bool mapping = dash != std::string_view::npos && dash > 0 &&
                             line.find_first_not_of("0123456789abcdef") == dash;
        const bool field =
            colon != std::string_view::npos && colon > 0 &&
            line.substr(0, colon).find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_") == std::string_view::npos;
        const bool printable =
            std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; });
        EXPECT_TRUE((mapping || field) && printable) << "line at " << start << ": " << line;
    }
}

TEST(ReplacedFile, KeepsItsPermissionBitsButNeverSetuidSetgidOrSticky) {
    TempNode node;
    node.Put("netload.cfg", "old\r\n");
    const fs::path script = node.etc() / "netload.cfg";
    ASSERT_EQ(::chmod(script.c_str(), 07750), 0);
    ASSERT_EQ(Mode(script) & fs::perms::set_uid, fs::perms::set_uid) << "cannot set up the file";
    node.cfg.liaEth.emplace();
    ASSERT_TRUE(node.Write());
    EXPECT_EQ(Mode(script), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A host may change its umask between writes: a replaced file keeps its own
// bits, a new one gets what the umask of the moment leaves.
TEST(ReplacedFile, KeepsItsBitsWhateverTheUmaskOfTheMoment) {
    TempNode node;
    const mode_t before = ::umask(022);
    node.cfg.fnCheck_Parameter({"driver:a"});
    const bool first = node.Write();
    ::umask(077);
    node.cfg.fnCheck_Parameter({"driver:a;dhcp:1"});
    const bool second = node.Write();
    ::umask(before);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Mode(node.etc() / "netload.cfg"), static_cast<fs::perms>(0644));
    EXPECT_EQ(Mode(node.etc() / "sysctl0.cfg"), static_cast<fs::perms>(0644));
    EXPECT_EQ(Mode(node.etc() / "a.dhc"), static_cast<fs::perms>(0600));
}

TEST(ReplacedFile, ALinkIsReplacedByANewFileAndItsTargetLeftAlone) {
    TempNode node;
    node.Put("sysctl.cfg", "");
    const fs::path outside = node.root() / "setuid-program";
    std::ofstream(outside) << "program";
    ASSERT_EQ(::chmod(outside.c_str(), 06755), 0);
    const fs::path link = node.etc() / "netload.cfg";
    fs::create_symlink(outside, link);
    node.cfg.liaEth.emplace();
    ASSERT_TRUE(node.Write());

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    // A new file's bits: what the umask leaves of rw for everyone.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Mode(link), static_cast<fs::perms>(0666 & ~mask));
    EXPECT_EQ(node.Get("netload.cfg").substr(0, 9), "# netload");
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "program");
    EXPECT_EQ(Mode(outside), static_cast<fs::perms>(06755));
}

TEST(ReplacedFile, ANameAtTheFileSystemsLimitIsWritten) {
    TempNode node;
    const long limit = ::pathconf(node.root().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 12);
    const std::string driver(static_cast<std::size_t>(limit) - 4, 'd');  // + ".dhc"
    node.cfg.fnCheck_Parameter({"driver:" + driver + ";dhcp:1"});
    EXPECT_TRUE(node.Write());
    EXPECT_TRUE(node.Has(driver + ".dhc"));
    ASSERT_EQ(node.debug.size(), 1u);  // the etc directory was missing
    EXPECT_EQ(node.debug[0].find("too long"), std::string::npos) << node.debug[0];
}

// Runs body in a child process and gives its exit status (-1 when it did not
// exit).
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The lock file is for the node's writers: readable and writable by those
// who may write the etc directory, whatever the umask; a lock file of an
// earlier version with more bits is narrowed.
TEST(NodeLockFile, IsOnlyForThoseWhoMayWriteTheNode) {
    TempNode node;
    node.Put(".linkplan.lock", "");
    const fs::path lock = node.etc() / ".linkplan.lock";
    ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
    const mode_t before = ::umask(077);
    { const NodeLock held(node.cfg, node.node()); }
    EXPECT_EQ(Mode(lock), static_cast<fs::perms>(0600));
    fs::remove(lock);
    ASSERT_EQ(::chmod(node.etc().c_str(), 0775), 0);
    { const NodeLock held(node.cfg, node.node()); }
    ::umask(before);
    EXPECT_EQ(Mode(lock), static_cast<fs::perms>(0660));
}

// A user who may not write the node cannot hold its lock: a lock file that
// cannot be opened for writing is refused, and once a writer has taken the
// lock the file cannot be opened by others at all.
TEST(NodeLockFile, AUserWhoCannotWriteTheNodeCannotHoldItsLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempNode node;
    node.Put(".linkplan.lock", "");  // as an earlier version left it
    const fs::path lock = node.etc() / ".linkplan.lock";
    ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
    auto asNobody = [](const std::function<int()>& body) {
        return InChild([&] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 99;
            return body();
        });
    };
    EXPECT_EQ(
        asNobody([&] {
            try {
                const NodeLock held(node.cfg, node.node(), std::chrono::milliseconds(0));
                return 1;  // held it
            } catch (const NodeLockError& e) {
                const std::string what = e.what();
                return !e.Busy() && what.find(testing::SystemText(EACCES)) != std::string::npos ? 0
                                                                                                : 2;
            }
        }),
        0);
    { const NodeLock held(node.cfg, node.node()); }
    EXPECT_EQ(
        asNobody([&] { return ::open(lock.c_str(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1; }), 0);
}

// A writer that finds the lock held by another process names it.
TEST(NodeLockFile, ABusyLockNamesTheProcessThatHoldsIt) {
    TempNode node;
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const NodeLock held(node.cfg, node.node());
        char c = 'x';
        if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    std::vector<std::string> told;
    std::string what;
    try {
        const NodeLock second(node.cfg, node.node(), std::chrono::milliseconds(100),
                              [&](std::string_view line) { told.emplace_back(line); });
    } catch (const NodeLockError& e) {
        what = e.what();
    }
    EXPECT_EQ(::write(done[1], "x", 1), 1);
    ::waitpid(child, nullptr, 0);
    for (const int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    const std::string holder = "another writer (process " + std::to_string(child) + ", user " +
                               detail::env::posix::UserNameOf(::geteuid()) + ")";
    const std::string path = (node.etc() / ".linkplan.lock").string();
    EXPECT_EQ(what, path + ": " + holder + " held the node's lock for 0.1 s; gave up");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], path + ": " + holder + " holds the node's lock; waiting up to 0.1 s");
}

}  // namespace
}  // namespace Linkplan
