// The lock of a node: its lock file in the etc directory, waited for with a
// bound, and the stale temporary files removed once it is held.

#include "Linkplan/node_lock.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "debug_log.h"
#include "env.h"
#include "node_paths.h"
#include "temp_name.h"

namespace Linkplan {

using namespace detail;

namespace {

// The file lies in the node's etc directory, so each node has a lock of its own.
constexpr std::string_view kLockFileName = ".linkplan.lock";

// Gives a wait as seconds without trailing zeros: 2000 ms is "2 s", 150 ms is "0.15 s".
std::string Seconds(std::chrono::milliseconds wait) {
    const auto ms = wait.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 and cutting the first digit keeps leading zeros: 50 ms gives "1050", then
        // "050", and in the end "0.05 s". The remainder is not zero here, so the loop stops at a
        // digit.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

// Temporaries of writes killed before their rename: with the lock held, no
// writer that locks is running, so none of them is in use.
void RemoveStaleTemporaries(const NodePaths& paths, const DebugSink& sink) {
    std::vector<std::string> names;
    // A failed listing or removal is only logged, and the lock is held all the same.
    if (const auto listed = env::ListDirectory(paths.etcDir, names); !listed.ok()) {
        Log(sink, listed.description);
        return;
    }
    for (const auto& name : names) {
        if (!IsTempFileName(name)) continue;
        if (const auto removed = env::RemoveFile(paths.File(name)); !removed.ok())
            Log(sink, removed.description);
    }
}

}  // namespace

NodeLockError::NodeLockError(const std::string& what, bool busy) : Error(what), busy_(busy) {}
NodeLockError::~NodeLockError() = default;

// Returns with the lock held or throws. The deadline is looked at only after a failed try, so a
// wait of zero still makes one attempt.
NodeLock::NodeLock(const NetCfg& cfg, std::string_view strNode, std::chrono::milliseconds wait,
                   const DebugSink& onWait) {
    const NodePaths paths(cfg.strINtimeCfg, strNode, cfg.strEtc);
    const std::string file = paths.File(kLockFileName);
    path_ = env::NativePath(file);
    if (const auto made = env::CreateDirectories(paths.etcDir, &created_); !made.ok())
        throw NodeLockError(path_ + ": the lock cannot be taken: " + made.description);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    bool told = false;
    for (;;) {
        bool busy = false;
        if (const auto tried = env::TryLockFile(file, handle_, busy); !tried.ok())
            throw NodeLockError(path_ + ": the lock cannot be taken: " + tried.description);
        if (!busy) break;
        // The sleep below is cut to the time left: with 4 ms to go it lasts 4 ms, not 10, and one
        // last try follows at about the deadline.
        const auto now = Clock::now();
        if (now >= deadline) {
            throw NodeLockError(
                path_ + ": another writer held the node's lock for " + Seconds(wait) + "; gave up",
                /*busy=*/true);
        }
        // Told once for the whole wait, however many tries it takes.
        if (!told && onWait) {
            onWait(path_ + ": another writer holds the node's lock; waiting up to " +
                   Seconds(wait));
        }
        told = true;
        // Short steps first: most writes take milliseconds.
        std::this_thread::sleep_for(
            std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(10)));
    }
    try {
        RemoveStaleTemporaries(paths, cfg.DebugOutput());
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the lock has to be given
        // back here.
        Release();
        throw;
    }
}

NodeLock::~NodeLock() { Release(); }

NodeLock::NodeLock(NodeLock&& other) noexcept
    : handle_(other.handle_), path_(std::move(other.path_)), created_(other.created_) {
    // -1 means that no lock is held. Without this reset both objects would unlock the same handle.
    other.handle_ = -1;
}

NodeLock& NodeLock::operator=(NodeLock&& other) noexcept {
    // Moving onto itself would otherwise release the lock and lose it.
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        path_ = std::move(other.path_);
        created_ = other.created_;
        other.handle_ = -1;
    }
    return *this;
}

// May be called again without effect, since the handle is reset to -1 after unlocking.
void NodeLock::Release() noexcept {
    if (handle_ != -1) env::UnlockFile(handle_);
    handle_ = -1;
}

}  // namespace Linkplan
