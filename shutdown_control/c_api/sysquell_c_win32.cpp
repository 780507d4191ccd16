// The Windows-only entry point of the C interface: the privilege name in
// UTF-16 as wchar_t.

#include "guard.h"
#include "set_mandate.h"

// Windows' wide characters are UTF-16 code units.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

extern "C" {

SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_set_mandate_w(const wchar_t* name,
                                                                    int* enabled) {
    return ClrUtil::c_api::Guard(__func__, [&] {
        ClrUtil::c_api::SetMandateInto(reinterpret_cast<const char16_t*>(name), enabled);
    });
}

}  // extern "C"
