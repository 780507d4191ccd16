#include "testing/stand_in_login_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace ClrUtil::testing {
namespace {

// The mock is a module of the system's own interpreter; another python3
// earlier on PATH may lack it.
constexpr const char* kPython = "/usr/bin/python3";

// Starts argv[0], looked up on PATH, with the current environment overlaid by the "NAME=value"
// texts of `extraEnv`. Returns the child's pid, which the caller must reap, or -1 when the spawn
// fails.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& output) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        for (const std::string& extra : extraEnv) {
            // The key keeps its '=', so "PATH=/x" gives "PATH=", which replaces PATH but leaves a
            // variable such as PATHEXT alone.
            const std::string key = extra.substr(0, extra.find('=') + 1);
            if (std::strncmp(*e, key.c_str(), key.size()) == 0) replaced = true;
        }
        if (!replaced) envText.emplace_back(*e);
    }
    envText.insert(envText.end(), extraEnv.begin(), extraEnv.end());
    // Pointers are taken only once envText is complete, since adding to it could move the strings
    // they point into.
    std::vector<char*> env;
    for (std::string& entry : envText) env.push_back(entry.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added, so stderr joins stdout in the file opened
    // just before.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// Sends SIGTERM and polls for about two seconds (200 waits of 10 ms) before it turns to SIGKILL. A
// pid of 0 or -1 must not reach kill, which would signal the caller's process group or every
// process it may signal.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copying at most one byte less than sun_path holds, into a zeroed struct, keeps the path
// terminated; a longer path is cut.
sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

}  // namespace

StandInLoginManager::StandInLoginManager(const std::string& dir) : dir_(dir) {
    const std::string socket = dir + "/system_bus_socket";
    address_ = "unix:path=" + socket;
    std::ofstream(dir + "/bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>system</type>\n"
           "  <listen>"
        << address_
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           // Any user may connect: a test's program may run unprivileged.
           "    <allow user=\"*\"/>\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";

    daemon_ =
        Spawn({"dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + dir + "/bus.conf"}, {},
              dir + "/daemon.out");
    if (daemon_ < 0) {
        error_ = "dbus-daemon could not be started (package dbus)";
        return;
    }
    mock_ = Spawn({kPython, "-m", "dbusmock", "--template", "logind", "-l", dir + "/calls.log"},
                  {"DBUS_SYSTEM_BUS_ADDRESS=" + address_}, dir + "/mock.out");
    if (mock_ < 0) {
        error_ = std::string(kPython) + " could not be started";
        return;
    }
    if (!WaitForManager()) {
        error_ =
            "the login manager mock did not come up (packages python3-dbusmock, dbus); "
            "daemon said: " +
            ReadAll(dir + "/daemon.out") + " mock said: " + ReadAll(dir + "/mock.out");
    }
}

StandInLoginManager::~StandInLoginManager() {
    Stop(mock_);
    Stop(daemon_);
}

// Makes a new connection each round, because the daemon may not be listening yet, and asks the bus
// itself who owns the name. Gives up after 20 seconds, or at once when the mock has exited.
bool StandInLoginManager::WaitForManager() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(mock_, nullptr, WNOHANG) == mock_) return false;
        sd_bus* bus = nullptr;
        bool owned = false;
        if (sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address_.c_str()) >= 0 &&
            sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0) {
            sd_bus_message* reply = nullptr;
            int has = 0;
            if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", "NameHasOwner", nullptr, &reply, "s",
                                   "org.freedesktop.login1") >= 0 &&
                sd_bus_message_read(reply, "b", &has) >= 0) {
                owned = has != 0;
            }
            // Both unref calls accept null, so a round that failed early needs no cleanup of its
            // own.
            sd_bus_message_unref(reply);
        }
        sd_bus_close_unref(bus);
        if (owned) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<std::string> StandInLoginManager::Calls() const {
    // Each line is "<time> <method> <args>".
    std::vector<std::string> calls;
    std::ifstream log(dir_ + "/calls.log");
    for (std::string line; std::getline(log, line);) {
        // Cuts at the first space only: "12.5 Reboot False" is split at index 4 and gives "Reboot
        // False".
        const auto space = line.find(' ');
        if (space != std::string::npos) calls.push_back(line.substr(space + 1));
    }
    return calls;
}

SilentPeer::SilentPeer(const std::string& dir) {
    const std::string path = dir + "/silent_socket";
    address_ = "unix:path=" + path;
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = SocketAddress(path);
    // The kernel completes connections into the backlog; nobody ever reads.
    if (fd_ >= 0 && (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                     listen(fd_, 16) != 0)) {
        // Resetting fd_ makes Listening() report the failure and keeps the destructor from closing
        // the descriptor again.
        close(fd_);
        fd_ = -1;
    }
}

SilentPeer::~SilentPeer() {
    if (fd_ >= 0) close(fd_);
}

TempDir::TempDir() {
    // mkdtemp replaces the X's in this buffer with the name it made; on failure path_ stays empty
    // and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "sysquell-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace ClrUtil::testing
