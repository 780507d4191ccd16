#pragma once

// A private system bus with a mocked login manager on it, for tests and
// benchmarks that send restart and shutdown requests. Nothing reaches the
// machine's own bus: clients are pointed at Address().

#include <sys/types.h>

#include <string>
#include <vector>

namespace ClrUtil::testing {

class StandInLoginManager {
  public:
    // Starts a bus daemon listening on a socket in `dir` and the mock on it;
    // waits until the mock owns the login manager's name.
    explicit StandInLoginManager(const std::string& dir);
    ~StandInLoginManager();
    StandInLoginManager(const StandInLoginManager&) = delete;
    StandInLoginManager& operator=(const StandInLoginManager&) = delete;

    // Empty once both run; otherwise why they do not.
    const std::string& Error() const { return error_; }
    // The bus address, for DBUS_SYSTEM_BUS_ADDRESS.
    const std::string& Address() const { return address_; }
    // The calls the mock has received, one "Method args" text each, such as
    // "Reboot False".
    std::vector<std::string> Calls() const;

  private:
    bool WaitForManager() const;

    std::string dir_;
    std::string address_;
    std::string error_;
    pid_t daemon_ = -1;
    pid_t mock_ = -1;
};

// A socket in `dir` that takes connections and never answers on them.
class SilentPeer {
  public:
    explicit SilentPeer(const std::string& dir);
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    bool Listening() const { return fd_ >= 0; }
    const std::string& Address() const { return address_; }

  private:
    int fd_ = -1;
    std::string address_;
};

// A temporary directory, removed with all it holds.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace ClrUtil::testing
