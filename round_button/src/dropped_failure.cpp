/*
 * Keeps one flag per thread: a catch handler sets it for std::bad_alloc, and the query reads and
 * clears it.
 */
#include "dropped_failure.h"

#include <new>

namespace Quillon {
namespace {

thread_local bool t_droppedOutOfMemory = false;

}  // namespace

void NoteDroppedFailure() noexcept {
    try {
        // Rethrows the exception being handled to learn its type; with none, std::terminate runs.
        throw;
    } catch (const std::bad_alloc&) {
        t_droppedOutOfMemory = true;
    } catch (...) {
    }
}

bool TakeDroppedOutOfMemory() noexcept {
    const bool dropped = t_droppedOutOfMemory;
    t_droppedOutOfMemory = false;
    return dropped;
}

}  // namespace Quillon
