#pragma once

// The benchmark's baseline: the platform whose enabling reached every thread
// of the process by signal, as the library had it before enabling became the
// calling thread's alone. Run through the library's own steps.

#include "privilege_platform.h"

namespace sysquell_bench::all_threads {

ClrUtil::detail::PrivilegePlatform& AllThreadsPlatform();

}  // namespace sysquell_bench::all_threads
