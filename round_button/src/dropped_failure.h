#pragma once

// The round button drops the failures of its setters, its outline and its
// paint, as its properties say; a caller that must tell memory running out
// (the C interface) asks whether one was dropped on its thread.

namespace Quillon {

// Called in the handler of a failure the control drops: notes memory
// running out for this thread.
void NoteDroppedFailure() noexcept;

// Whether memory ran out in a failure dropped on this thread since the last
// call; forgets it.
bool TakeDroppedOutOfMemory() noexcept;

}  // namespace Quillon
