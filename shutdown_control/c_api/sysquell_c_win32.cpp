// The Windows-only entry point of the C interface: the privilege name in
// UTF-16 as wchar_t.

#include "Sysquell/shutdown_control.h"
#include "guard.h"

extern "C" {

SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_set_mandate_w(const wchar_t* name,
                                                                    int* enabled) {
    return ClrUtil::c_api::Guard(__func__, [&] {
        if (enabled == nullptr) throw ClrUtil::c_api::ArgumentError("enabled is NULL");
        *enabled = ClrUtil::Sysquell::fnSetMandate(name) ? 1 : 0;
    });
}

}  // extern "C"
