#pragma once

// The enabling behind sysquell_set_mandate and sysquell_set_mandate_w.

namespace ClrUtil::c_api {

// Enables the privilege `name` and writes 1 or 0 into *enabled. Throws an
// ArgumentError, writing nothing, for a NULL `enabled`, and for a name that
// is NULL, empty or no privilege the system knows.
void SetMandateInto(const char16_t* name, int* enabled);

}  // namespace ClrUtil::c_api
