#pragma once

// The way fnSetMandate reached every thread before it waited for a countdown,
// kept as the benchmark's baseline: the same steps on a platform whose token
// is changed through libcap in the calling thread, then a signal to every
// other thread that needs the change, and the threads listed and read again
// after a sleep that doubles from 20 us to 2 ms, until two listings in a row
// find every thread changed. It uses a signal of its own, so that it never
// meets the library's handler.

namespace sysquell_bench {

// fnSetMandate(lpName) as it was.
bool PollingSetMandate(const char16_t* lpName);

}  // namespace sysquell_bench
