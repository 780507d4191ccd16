// The host's other threads while fnSetMandate and fnResetWindows run: the
// calls neither depend on them nor disturb them. Each case runs in a forked
// child with the shutdown capability held but not enabled, a hang guard of
// its own, and the stand-in login manager as its system bus.

#include <errno.h>
#include <linux/capability.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Sysquell/shutdown_control.h"
#include "testing/child_process.h"
#include "testing/host_threads.h"
#include "testing/stand_in_login_manager.h"
#include "testing/thread_capabilities.h"

extern char** environ;

namespace ClrUtil {
namespace {

using testing::Bit;
using testing::CapabilitySets;
using ::testing::ElementsAre;
using testing::RunInChild;

// Long enough for 500 threads under a tracer on a slow machine; a call that
// hangs ends the child with SIGALRM, which the case reports.
constexpr unsigned kHangGuardSeconds = 120;
constexpr const char* kStrace = "/usr/bin/strace";

#define SKIP_UNLESS_SHUTDOWN_CAPABILITY_CAN_BE_ARRANGED()                                     \
    if (!testing::MayArrange(Bit(CAP_SYS_BOOT)))                                              \
    GTEST_SKIP() << "needs CAP_SYS_BOOT in the permitted set to arrange the children's sets " \
                    "(run as root)"

pid_t OwnThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Threads other than the calling one whose sets the calls changed.
std::string OthersChanged(std::map<pid_t, CapabilitySets> before,
                          std::map<pid_t, CapabilitySets> after) {
    before.erase(OwnThreadId());
    after.erase(OwnThreadId());
    for (const auto& [tid, sets] : after) {
        const auto was = before.find(tid);
        if (was != before.end() && was->second != sets) {
            return "thread " + std::to_string(tid) + " changed; ";
        }
    }
    return "";
}

// The calls of a host as the cases make them: enabling, again and again so
// that they meet the threads' waits, each from a dropped start, then one
// restart request, which has to raise the capability itself.
std::string CallAsAHost() {
    const auto before = testing::EveryThreadsCapabilities();
    std::ostringstream report;
    for (int i = 0; i < 20; ++i) {
        if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "dropping failed";
        if (!Sysquell::fnSetMandate(u"SeShutdownPrivilege")) {
            report << "fnSetMandate false; ";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "dropping failed";
    Sysquell::fnResetWindows();
    report << OthersChanged(before, testing::EveryThreadsCapabilities());
    return report.str();
}

// A thread that waits in poll or nanosleep, 100 ms at a time, until stopped,
// and counts the waits that ended early with EINTR.
class WaitingThread {
  public:
    explicit WaitingThread(bool usePoll)
        : thread_([this, usePoll] {
              while (!stop_) {
                  int result;
                  if (usePoll) {
                      result = poll(nullptr, 0, 100);
                  } else {
                      const timespec pause{0, 100'000'000};
                      result = nanosleep(&pause, nullptr);
                  }
                  if (result < 0 && errno == EINTR) ++interrupted_;
              }
          }) {}
    ~WaitingThread() { Stop(); }

    int Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return interrupted_;
    }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> interrupted_{0};
    std::thread thread_;
};

void OnTimer(sigval value) { ++*static_cast<std::atomic<int>*>(value.sival_ptr); }

// A periodic SIGEV_THREAD timer: glibc runs its callbacks from a helper
// thread that blocks every signal.
class ThreadTimer {
  public:
    ThreadTimer() {
        sigevent event = {};
        event.sigev_notify = SIGEV_THREAD;
        event.sigev_notify_function = &OnTimer;
        event.sigev_value.sival_ptr = &fired_;
        if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
        created_ = true;
        const itimerspec every{{0, 2'000'000}, {0, 2'000'000}};
        timer_settime(timer_, 0, &every, nullptr);
    }
    ~ThreadTimer() {
        if (created_) timer_delete(timer_);
    }
    // True once the timer's callback has run.
    bool Firing() const {
        for (int i = 0; i < 500 && fired_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return fired_ > 0;
    }

  private:
    std::atomic<int> fired_{0};
    timer_t timer_{};
    bool created_ = false;
};

// strace -f attached to every thread of this process, detached at the end.
class Tracer {
  public:
    Tracer() {
        const std::string pid = std::to_string(getpid());
        const char* argv[] = {kStrace, "-f", "-qq", "-o", "/dev/null", "-p", pid.c_str(), nullptr};
        if (posix_spawn(&pid_, kStrace, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            pid_ = -1;
        }
    }
    ~Tracer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits until every thread of the process is traced.
    bool Attached() const {
        for (int i = 0; pid_ > 0 && i < 3000; ++i) {
            if (EveryThreadTraced()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    static bool EveryThreadTraced() {
        const auto threads = testing::EveryThreadsCapabilities();
        for (const auto& [tid, sets] : threads) {
            std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("TracerPid:", 0) == 0 && std::stol(line.substr(10)) == 0) {
                    return false;
                }
            }
        }
        return !threads.empty();
    }
    pid_t pid_ = -1;
};

struct HostCase {
    const char* label;
    // Starts the host's threads, runs CallAsAHost among them and adds what
    // the threads saw.
    std::function<std::string()> body;
    bool needsTracer = false;
    bool needsRoot = false;
};

void PrintTo(const HostCase& c, std::ostream* out) { *out << c.label; }

std::string AmongBlockingThread() {
    testing::HostThreads blocking(1, /*blockSignals=*/true);
    if (!blocking.Started()) return "thread did not start";
    return CallAsAHost();
}

std::string AmongTimerHelper() {
    ThreadTimer timer;
    if (!timer.Firing()) return "the timer did not fire";
    return CallAsAHost();
}

std::string AmongWaitingThreads() {
    WaitingThread polling(true);
    WaitingThread sleeping(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string report = CallAsAHost();
    if (const int n = polling.Stop()) report += std::to_string(n) + " polls interrupted; ";
    if (const int n = sleeping.Stop()) report += std::to_string(n) + " sleeps interrupted; ";
    return report;
}

std::string AmongManyThreads() {
    testing::HostThreads many(500);
    if (!many.Started()) return "threads did not start";
    return CallAsAHost();
}

std::string AmongManyTracedThreads() {
    testing::HostThreads many(500);
    if (!many.Started()) return "threads did not start";
    Tracer tracer;
    if (!tracer.Attached()) return "strace did not attach to every thread";
    return CallAsAHost();
}

// /proc hidden under an empty tmpfs, in a mount namespace of the child's own:
// the calls need nothing from it.
std::string WithoutProc() {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) {
        return "could not hide /proc";
    }
    if (access("/proc/self/status", F_OK) == 0) return "/proc still there";
    testing::HostThreads others(2);
    return CallAsAHost();
}

// The main thread ends, as pthread_exit ends it for the kernel (the thread
// group's leader stays a zombie while the others run); the raw exit skips
// unwinding through the test framework's frames. A thread it started makes
// the calls and ends the child.
std::string AfterTheMainThreadEnded() {
    pthread_t worker;
    if (pthread_create(
            &worker, nullptr,
            [](void*) -> void* {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                testing::EndChild(CallAsAHost());
            },
            nullptr) != 0) {
        return "thread did not start";
    }
    syscall(SYS_exit, 0);
    return "the main thread did not end";
}

class HostThreadsDuringCalls : public ::testing::TestWithParam<HostCase> {
  protected:
    static void SetUpTestSuite() {
        dir_ = new testing::TempDir;
        manager_ = new testing::StandInLoginManager(dir_->Path());
    }
    static void TearDownTestSuite() {
        delete manager_;
        delete dir_;
    }
    static testing::TempDir* dir_;
    static testing::StandInLoginManager* manager_;
};
testing::TempDir* HostThreadsDuringCalls::dir_ = nullptr;
testing::StandInLoginManager* HostThreadsDuringCalls::manager_ = nullptr;

// fnSetMandate stays true, the restart request reaches the login manager,
// and no other thread is changed or has a wait cut short.
TEST_P(HostThreadsDuringCalls, NeitherStopTheCallsNorAreDisturbed) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_CAN_BE_ARRANGED();
    const HostCase& c = GetParam();
    if (c.needsTracer && access(kStrace, X_OK) != 0) {
        GTEST_SKIP() << "needs strace (package strace)";
    }
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "needs root for a mount namespace";
    ASSERT_EQ(manager_->Error(), "");
    const size_t callsBefore = manager_->Calls().size();
    setenv("DBUS_SYSTEM_BUS_ADDRESS", manager_->Address().c_str(), 1);
    EXPECT_EQ(RunInChild([&c]() -> std::string {
                  alarm(kHangGuardSeconds);
                  if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
                  return c.body();
              }),
              "");
    const std::vector<std::string> calls = manager_->Calls();
    ASSERT_GE(calls.size(), callsBefore);
    EXPECT_THAT(
        std::vector<std::string>(calls.begin() + static_cast<long>(callsBefore), calls.end()),
        ElementsAre("Reboot False"));
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostThreadsDuringCalls,
    ::testing::Values(HostCase{"ThreadBlockingEverySignal", &AmongBlockingThread},
                      HostCase{"TimerHelperThread", &AmongTimerHelper},
                      HostCase{"MainThreadEnded", &AfterTheMainThreadEnded},
                      HostCase{"ThreadsInPollAndNanosleep", &AmongWaitingThreads},
                      HostCase{"FiveHundredThreads", &AmongManyThreads},
                      HostCase{"FiveHundredThreadsUnderATracer", &AmongManyTracedThreads, true},
                      HostCase{"WithoutProc", &WithoutProc, false, true}),
    [](const ::testing::TestParamInfo<HostCase>& param) { return std::string(param.param.label); });

std::atomic<int> g_hostSignals{0};
void HostHandler(int) { ++g_hostSignals; }

// What every signal's action is, handler and flags.
std::vector<std::pair<void*, int>> SignalActions() {
    std::vector<std::pair<void*, int>> actions;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        struct sigaction action = {};
        sigaction(signal, nullptr, &action);
        actions.emplace_back(reinterpret_cast<void*>(action.sa_handler), action.sa_flags);
    }
    return actions;
}

// Another process of the same user sends every thread every real-time
// signal with forged details (SI_QUEUE, the host's own pid, assorted
// values). The library installed no handler, so they reach the host's own
// and switch on no capability.
TEST(ForgedSignals, SwitchOnNoCapability) {
    if (!testing::MayArrange(Bit(CAP_SYS_BOOT) | Bit(CAP_DAC_READ_SEARCH))) {
        GTEST_SKIP() << "needs CAP_SYS_BOOT and CAP_DAC_READ_SEARCH permitted (run as root)";
    }
    EXPECT_EQ(RunInChild([]() -> std::string {
                  alarm(kHangGuardSeconds);
                  struct sigaction own = {};
                  own.sa_handler = &HostHandler;
                  own.sa_flags = SA_RESTART;
                  // One at a time: nested frames would outgrow the small stacks.
                  sigfillset(&own.sa_mask);
                  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
                      sigaction(signal, &own, nullptr);
                  }
                  if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false) ||
                      !testing::ArrangeCapability(CAP_DAC_READ_SEARCH, true, false)) {
                      return "arranging";
                  }
                  testing::HostThreads threads(2);
                  testing::HostThreads blocking(1, /*blockSignals=*/true);
                  const auto actions = SignalActions();
                  std::ostringstream report;
                  if (!Sysquell::fnSetMandate(u"SeShutdownPrivilege"))
                      report << "true call false; ";
                  if (Sysquell::fnSetMandate(u"SeNoSuchPrivilege")) report << "unknown name true; ";
                  testing::ArrangeCapability(CAP_SYS_BOOT, false, false);
                  if (Sysquell::fnSetMandate(u"SeShutdownPrivilege")) report << "not held true; ";
                  if (SignalActions() != actions) report << "a signal's action changed; ";

                  std::vector<pid_t> tids;
                  for (const auto& [tid, sets] : testing::EveryThreadsCapabilities())
                      tids.push_back(tid);
                  const pid_t host = getpid();
                  const pid_t forger = fork();
                  if (forger == 0) {
                      for (const pid_t tid : tids) {
                          for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
                              for (const std::uintptr_t value :
                                   {std::uintptr_t{0}, std::uintptr_t{1},
                                    std::uintptr_t{CAP_DAC_READ_SEARCH}, ~std::uintptr_t{0},
                                    (std::uintptr_t{5} << 8) | CAP_DAC_READ_SEARCH,
                                    (std::uintptr_t{6} << 8) | 0x80 | CAP_DAC_READ_SEARCH}) {
                                  siginfo_t info = {};
                                  info.si_signo = signal;
                                  info.si_code = SI_QUEUE;
                                  info.si_pid = host;
                                  info.si_uid = getuid();
                                  info.si_value.sival_ptr = reinterpret_cast<void*>(value);
                                  syscall(SYS_rt_tgsigqueueinfo, host, tid, signal, &info);
                              }
                          }
                      }
                      _exit(0);
                  }
                  if (forger < 0 || waitpid(forger, nullptr, 0) != forger) return "forger";
                  for (int i = 0; i < 200 && g_hostSignals == 0; ++i) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  if (g_hostSignals == 0) report << "no forged signal arrived; ";
                  for (const auto& [tid, sets] : testing::EveryThreadsCapabilities()) {
                      if (sets.effective & Bit(CAP_DAC_READ_SEARCH)) {
                          report << "thread " << tid << " has CAP_DAC_READ_SEARCH effective; ";
                      }
                  }
                  return report.str();
              }),
              "");
}

// Children forked while another thread is inside the calls make their own
// first call at once: nothing held by the other thread is copied locked.
TEST(ForkDuringACall, TheChildsFirstCallReturns) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_CAN_BE_ARRANGED();
    testing::TempDir dir;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.Path() + "/no_bus").c_str(), 1);
    EXPECT_EQ(RunInChild([]() -> std::string {
                  alarm(kHangGuardSeconds);
                  if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
                  testing::HostThreads others(20);
                  std::atomic<bool> stop{false};
                  std::thread calling([&stop] {
                      while (!stop) {
                          testing::ArrangeCapability(CAP_SYS_BOOT, true, false);
                          Sysquell::fnSetMandate(u"SeShutdownPrivilege");
                          Sysquell::fnResetWindows();
                      }
                  });
                  std::ostringstream report;
                  for (int i = 0; i < 40; ++i) {
                      const pid_t child = fork();
                      if (child == 0) {
                          alarm(10);
                          _exit(Sysquell::fnSetMandate(u"SeShutdownPrivilege") ? 0 : 3);
                      }
                      int status = 0;
                      if (child < 0 || waitpid(child, &status, 0) != child) {
                          report << "fork " << i << " failed; ";
                      } else if (WIFSIGNALED(status)) {
                          report << "child " << i << " hung; ";
                      } else if (WEXITSTATUS(status) != 0) {
                          report << "child " << i << " got false; ";
                      }
                  }
                  stop = true;
                  calling.join();
                  return report.str();
              }),
              "");
}

}  // namespace
}  // namespace ClrUtil
