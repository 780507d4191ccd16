#pragma once

// Restart and shutdown requests to the login manager on the system bus.

#include <chrono>

namespace ClrUtil::detail {

// Calls org.freedesktop.login1.Manager.<method>(false) on the system bus
// (DBUS_SYSTEM_BUS_ADDRESS when set) and waits for the answer no longer than
// `bound`, whatever the bus does. True when the manager answered without an
// error; false for no bus, no manager, a refusal, an error or no answer.
bool AskLoginManager(const char* method, std::chrono::milliseconds bound);

}  // namespace ClrUtil::detail
