#include "logind_request_linux.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>

namespace ClrUtil::detail {
namespace {

// Closes without flushing: a flush waits for a peer that may never read.
struct BusCloser {
    void operator()(sd_bus* bus) const { sd_bus_close_unref(bus); }
};
struct SlotReleaser {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
struct MessageReleaser {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};

struct Answer {
    bool arrived = false;
    bool accepted = false;
};

int OnAnswer(sd_bus_message* reply, void* userdata, sd_bus_error*) {
    auto* answer = static_cast<Answer*>(userdata);
    answer->arrived = true;
    answer->accepted = !sd_bus_message_is_method_error(reply, nullptr);
    return 0;
}

}  // namespace

bool AskLoginManager(const char* method, std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + bound;

    // Connecting and authenticating run on in the loop below: sd-bus's own
    // blocking calls wait far longer than the bound on a silent peer.
    sd_bus* rawBus = nullptr;
    if (sd_bus_open_system(&rawBus) < 0) return false;
    const std::unique_ptr<sd_bus, BusCloser> bus(rawBus);

    sd_bus_message* rawCall = nullptr;
    if (sd_bus_message_new_method_call(bus.get(), &rawCall, "org.freedesktop.login1",
                                       "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       method) < 0) {
        return false;
    }
    const std::unique_ptr<sd_bus_message, MessageReleaser> call(rawCall);
    // interactive = false: no authorization dialogue is asked for.
    if (sd_bus_message_append(call.get(), "b", 0) < 0) return false;

    const auto boundUsec = std::chrono::duration_cast<std::chrono::microseconds>(bound).count();
    Answer answer;
    sd_bus_slot* rawSlot = nullptr;
    if (sd_bus_call_async(bus.get(), &rawSlot, call.get(), &OnAnswer, &answer,
                          static_cast<std::uint64_t>(boundUsec)) < 0) {
        return false;
    }
    // Released before the bus so that the answer callback can no longer run.
    const std::unique_ptr<sd_bus_slot, SlotReleaser> slot(rawSlot);

    while (!answer.arrived) {
        const int processed = sd_bus_process(bus.get(), nullptr);
        if (processed < 0) return false;
        if (processed > 0) continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        if (sd_bus_wait(bus.get(), static_cast<std::uint64_t>(left)) < 0) return false;
    }
    return answer.accepted;
}

}  // namespace ClrUtil::detail
