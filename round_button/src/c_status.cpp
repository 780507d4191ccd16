#include "c_status.h"

namespace Quillon::CFace {
namespace {

std::string& LastError() {
    thread_local std::string message;
    return message;
}

}  // namespace

OrbKeyStatus Fail(OrbKeyStatus status, const std::string& message) {
    try {
        LastError() = message;
    } catch (...) {
        // The status tells the failure even when its message cannot be kept.
        LastError().clear();
    }
    return status;
}

OrbKeyStatus Succeed() {
    LastError().clear();
    return ORBKEY_OK;
}

}  // namespace Quillon::CFace

extern "C" const char* OrbKey_LastError(void) { return Quillon::CFace::LastError().c_str(); }
