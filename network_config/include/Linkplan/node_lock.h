#pragma once

/// \file
/// An exclusive lock on a node's files, for writers that read a node, change
/// it and write it back.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "Linkplan/error.h"
#include "Linkplan/export.h"
#include "Linkplan/net_cfg.h"

namespace Linkplan {

/// How long `NodeLock` waits for another holder by default.
inline constexpr std::chrono::milliseconds kDefaultLockWait{10000};

/// Holds a node exclusively for as long as it lives: two writers that each
/// lock the node from their read (`NetCfg::fnRead_Net7Cfg`) to the end of
/// their write (`NetCfg::fnWrite_Net7Cfg`) never lose each other's changes.
///
/// The lock is the file ".linkplan.lock" in the node's etc directory (never a
/// node file; it stays there): `flock` on Linux, a byte-range lock on
/// Windows. It is advisory: it keeps out only writers that take it too. It
/// is for the node's writers alone: the file is opened for writing (one that
/// cannot be is refused) and, on Linux, readable and writable only by the
/// classes that may write the etc directory, so that no one else can open it
/// to hold the lock; on Windows another process that merely opens it does
/// not block it. A lock that is busy says what holds it where the system
/// tells: another process (its id and user), another thread of this process,
/// or this very thread, whose second lock of the node waits for itself.
///
/// ```
/// {
///     Linkplan::NodeLock lock(cfg, "NodeA");  // waits up to 10 s
///     cfg.fnRead_Net7Cfg("NodeA");
///     cfg.fnCheck_Parameter({"driver:ie1g0;dhcp:1"});
///     cfg.fnWrite_Net7Cfg("NodeA", remnant);
/// }                                           // released here
/// ```
class LINKPLAN_EXPORT NodeLock {
  public:
    /// Locks node \p strNode of `cfg`'s configuration directory (the same
    /// paths as the operations of `cfg`). A missing etc directory is created
    /// first, with every missing directory above it, as a write would. While
    /// another holder has the lock, waits up to \p wait for it, and tells
    /// \p onWait once, with a line naming the lock file and what holds it,
    /// that it is waiting.
    /// Once it holds the lock, removes the temporary files that writes
    /// killed before their rename left in the etc directory, and only those:
    /// a write under way (also one that does not lock the node) holds its
    /// temporary locked until after its rename, and that one is left alone
    /// (a removal that fails goes to `cfg`'s debug output). Raises `NodeLockError` when the
    /// wait ends without the lock, or the directory or the lock file cannot
    /// be made.
    NodeLock(const NetCfg& cfg, std::string_view strNode,
             std::chrono::milliseconds wait = kDefaultLockWait, const DebugSink& onWait = {});
    /// Releases the lock.
    ~NodeLock();
    /// Takes over the lock of \p other, which then holds none.
    NodeLock(NodeLock&& other) noexcept;
    /// Releases the lock held, then takes over the lock of \p other.
    NodeLock& operator=(NodeLock&& other) noexcept;
    NodeLock(const NodeLock&) = delete;
    NodeLock& operator=(const NodeLock&) = delete;

    /// Where the lock file lies on this system.
    const std::string& Path() const { return path_; }
    /// Whether taking the lock created the node's etc directory.
    bool CreatedDirectory() const { return created_; }

  private:
    void Release() noexcept;

    std::intptr_t handle_ = -1;
    std::string path_;
    bool created_ = false;
};

}  // namespace Linkplan
