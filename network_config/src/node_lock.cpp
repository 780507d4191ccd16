// The lock of a node: its lock file in the etc directory, waited for with a
// bound, and the stale temporary files removed once it is held.

#include "Linkplan/node_lock.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "debug_log.h"
#include "env.h"
#include "messages.h"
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

// The node locks this process holds, by handle: the identity of their lock
// file and the thread that took them, so that a lock found busy can be told
// apart from one of this process. Taking, recording and releasing run under
// one mutex, so a busy lock is never found between the two.
struct HeldLock {
    std::string file;
    std::thread::id thread;
};

std::mutex g_heldMutex;
std::map<std::intptr_t, HeldLock> g_held;

const HeldLock* HeldHere(const std::string& file) {
    for (const auto& [handle, held] : g_held) {
        if (held.file == file) return &held;
    }
    return nullptr;
}

// Temporaries of writes killed before their rename. A writer that does not
// take the node's lock may be writing now: the temporaries its writes hold
// are left alone.
void RemoveStaleTemporaries(const NodePaths& paths, const DebugSink& sink) {
    std::vector<std::string> names;
    if (const auto listed = env::ListDirectory(paths.etcDir, names); !listed.ok()) {
        Log(sink, listed.description);
        return;
    }
    for (const auto& name : names) {
        if (!IsTempFileName(name)) continue;
        bool inUse = false;
        if (const auto removed = env::RemoveUnusedTemporary(paths.File(name), inUse); !removed.ok())
            Log(sink, removed.description);
    }
}

}  // namespace

NodeLockError::NodeLockError(const std::string& what, bool busy) : Error(what), busy_(busy) {}
NodeLockError::~NodeLockError() = default;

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
        // What the lock is busy with: said while waiting, and when giving up.
        std::string waiting;
        std::string gaveUp;
        {
            const std::lock_guard<std::mutex> guard(g_heldMutex);
            env::LockAttempt attempt;
            if (const auto tried = env::TryLockFile(file, attempt); !tried.ok())
                throw NodeLockError(path_ + ": the lock cannot be taken: " + tried.description);
            if (!attempt.busy) {
                try {
                    g_held.emplace(attempt.handle,
                                   HeldLock{attempt.file, std::this_thread::get_id()});
                } catch (...) {
                    env::UnlockFile(attempt.handle);
                    throw;
                }
                handle_ = attempt.handle;
                break;
            }
            const HeldLock* here = HeldHere(attempt.file);
            if (here != nullptr && here->thread == std::this_thread::get_id()) {
                // Waiting for itself ends only at the bound, unless the wait's
                // sink releases the first lock.
                const std::string self = path_ + ": this process already holds the lock of node " +
                                         Quote(strNode) + " (in this thread); ";
                waiting = self + "waiting up to " + Seconds(wait);
                gaveUp = self + "gave up after " + Seconds(wait);
            } else {
                const std::string holder = here != nullptr ? "another thread of this process"
                                           : attempt.holder.empty()
                                               ? "another writer"
                                               : "another writer (" + attempt.holder + ")";
                waiting = path_ + ": " + holder + " holds the node's lock; waiting up to " +
                          Seconds(wait);
                gaveUp = path_ + ": " + holder + " held the node's lock for " + Seconds(wait) +
                         "; gave up";
            }
        }
        const auto now = Clock::now();
        if (now >= deadline) throw NodeLockError(gaveUp, /*busy=*/true);
        if (!told && onWait) onWait(waiting);
        told = true;
        // Short steps first: most writes take milliseconds.
        std::this_thread::sleep_for(
            std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(10)));
    }
    try {
        RemoveStaleTemporaries(paths, cfg.DebugOutput());
    } catch (...) {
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

void NodeLock::Release() noexcept {
    if (handle_ == -1) return;
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    g_held.erase(handle_);
    env::UnlockFile(handle_);
    handle_ = -1;
}

}  // namespace Linkplan
