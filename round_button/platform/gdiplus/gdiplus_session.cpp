#include <stdexcept>
#include <string>

#include "gdiplus/gdiplus_api.h"

namespace Quillon::Platform::Gdip {
namespace {

// GDI+ without its background thread: the library starts no threads of its
// own. The notification hook instead ties GDI+'s display notifications to the
// thread that first draws, the host's window thread.
struct Session {
    ULONG_PTR token = 0;
    ULONG_PTR hookToken = 0;

    Session() {
        Gdiplus::GdiplusStartupInput input;
        input.SuppressBackgroundThread = TRUE;
        Gdiplus::GdiplusStartupOutput output{};
        Check(Gdiplus::GdiplusStartup(&token, &input, &output), "GdiplusStartup");
        if (output.NotificationHook != nullptr) output.NotificationHook(&hookToken);
    }
};

}  // namespace

void EnsureStarted() { static const Session session; }

void Check(GpStatus status, const char* call) {
    if (status == Gdiplus::Ok) return;
    throw std::runtime_error(std::string("GDI+ ") + call + " failed with status " +
                             std::to_string(static_cast<int>(status)));
}

}  // namespace Quillon::Platform::Gdip
