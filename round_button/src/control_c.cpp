// The C calls for a button control of another toolkit: the region, the input
// handlers and the painting of a round button of the caller's properties,
// each on a button made for the call.
#include "OrbKey/control_c.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "Quillon/Platform/control_host.h"
#include "c_status.h"
#include "core/region_spans.h"
#include "hosted_key.h"
#include "paint_c_body.h"

namespace Quillon {
namespace {

using Platform::Color;
using Platform::Keys;
using Platform::MouseButtons;

// A host that shows nothing and notes whether the button asked for a repaint.
class NotingHost final : public Platform::ControlHost {
  public:
    // Set by the first request and not cleared again, so one host serves one call.
    bool repaint = false;
    void InvalidateRequested(Platform::Control&) override { repaint = true; }
    void RegionChanging(Platform::Control&, const Platform::Region&) override {}
    void BoundsChanged(Platform::Control&) override {}
    void ControlReleased(Platform::Control&) override {}
};

// Refuses zero as well as negative sizes. The exception is a std::invalid_argument, which
// Library::Classify turns into ORBKEY_INVALID_ARGUMENT.
void RequireSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("the size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not positive");
    }
}

MouseButtons MouseButtonOf(int button) {
    switch (button) {
        case ORBKEY_MOUSE_LEFT:
            return MouseButtons::Left;
        case ORBKEY_MOUSE_RIGHT:
            return MouseButtons::Right;
        case ORBKEY_MOUSE_MIDDLE:
            return MouseButtons::Middle;
        default:
            throw std::invalid_argument("the mouse button " + std::to_string(button) +
                                        " is none of ORBKEY_MOUSE_*");
    }
}

// Runs the handler of input on key; whether the base button's handling saw it
// is told by the public event of the same name, which only the base raises.
bool Dispatch(HostedKey& key, const orbkey_input& input) {
    // The handlers refer to this local, so key must get no more input once the function has
    // returned; orbkey_handle_input only reads the states after it.
    bool handedOn = false;
    const auto note = [&handedOn](Platform::Control&, const auto&) { handedOn = true; };
    key.MouseEnter.Add(note);
    key.MouseLeave.Add(note);
    key.MouseDown.Add(note);
    key.MouseUp.Add(note);
    key.KeyDown.Add(note);
    key.KeyUp.Add(note);
    using Platform::ControlDispatch;
    switch (input.kind) {
        case ORBKEY_INPUT_MOUSE_ENTER:
            ControlDispatch::MouseEnter(key);
            break;
        case ORBKEY_INPUT_MOUSE_LEAVE:
            ControlDispatch::MouseLeave(key);
            break;
        case ORBKEY_INPUT_MOUSE_DOWN:
            // MouseButtonOf throws while the arguments are built, so an unknown button never
            // reaches the handler. Only presses and releases read the button; the other kinds may
            // carry any value there.
            ControlDispatch::MouseDown(key, {MouseButtonOf(input.button), 1, input.x, input.y});
            break;
        case ORBKEY_INPUT_MOUSE_UP:
            ControlDispatch::MouseUp(key, {MouseButtonOf(input.button), 1, input.x, input.y});
            break;
        case ORBKEY_INPUT_KEY_DOWN:
            ControlDispatch::KeyDown(key, static_cast<Keys>(input.key_data));
            break;
        case ORBKEY_INPUT_KEY_UP:
            ControlDispatch::KeyUp(key, static_cast<Keys>(input.key_data));
            break;
        default:
            throw std::invalid_argument("the input kind " + std::to_string(input.kind) +
                                        " is none of ORBKEY_INPUT_*");
    }
    return handedOn;
}

// The rows that the caller's buffer must hold, checked before anything is made.
void RequireBuffer(const orbkey_properties& p, std::size_t stride, std::size_t size) {
    // The sizes must be positive before the casts: -1 would become a huge std::size_t, and a
    // height of 0 would wrap in height - 1 below.
    RequireSize(p.width, p.height);
    const auto width = static_cast<std::size_t>(p.width);
    const auto height = static_cast<std::size_t>(p.height);
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    // The division comes first, so that width * 4 cannot overflow when it is compared. A row of 50
    // pixels needs a stride of at least 200.
    if (width > kMax / 4 || stride < width * 4) {
        throw std::invalid_argument("the stride of " + std::to_string(stride) +
                                    " bytes is shorter than a row of " + std::to_string(p.width) +
                                    " pixels");
    }
    const std::size_t row = width * 4;
    // The last row needs no padding: 50 x 50 pixels at a stride of 208 take 208 * 49 + 200 = 10392
    // bytes. The first test keeps that sum within std::size_t; its divisor is at least 4, as the
    // stride was checked above.
    if ((height - 1) > (kMax - row) / stride || size < stride * (height - 1) + row) {
        throw std::invalid_argument("the buffer of " + std::to_string(size) +
                                    " bytes is shorter than " + std::to_string(p.height) +
                                    " rows of " + std::to_string(stride) + " bytes");
    }
}

// An unknown system colour is refused before anything shows.
void RequireSystemColors(const orbkey_properties& p) {
    for (std::size_t i = 0; i < ORBKEY_COLOR_COUNT; ++i) {
        const int system = p.colors[i].system;
        // Takes the system colours as one unbroken range; a constant added after
        // ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION is refused until this bound moves.
        if (system < ORBKEY_SYSCOLOR_NONE || system > ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION) {
            throw std::invalid_argument("colors[" + std::to_string(i) +
                                        "] follows the unknown system colour " +
                                        std::to_string(system));
        }
    }
}

}  // namespace
}  // namespace Quillon

extern "C" {

// Gives count the number of all rectangles, even when capacity holds fewer, so a caller can ask
// with null rects and capacity 0, then call again with enough room. count is written last and
// keeps its value when a check fails.
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_region(int width, int height, orbkey_rect* rects,
                                                     size_t capacity, size_t* count) {
    using namespace Quillon;
    return CFace::Guarded(
        "orbkey_region",
        [&] {
            if (count == nullptr) throw std::invalid_argument("count is null");
            if (rects == nullptr && capacity > 0) {
                throw std::invalid_argument("rects is null with a capacity");
            }
            RequireSize(width, height);
            HostedKey key;
            key.Size({width, height});
            const Platform::Region* region = key.Region();
            // std::logic_error is no std::invalid_argument, so this ends as ORBKEY_INTERNAL, not
            // as a fault of the caller.
            if (region == nullptr) throw std::logic_error("the button made no region");
            const Platform::RegionSpans spans =
                Platform::ComputeRegionSpans(*region, {width, height});
            const std::size_t written = std::min(capacity, spans.Pixels.size());
            for (std::size_t i = 0; i < written; ++i) {
                const Platform::Rectangle& r = spans.Pixels[i];
                rects[i] = {r.X, r.Y, r.Width, r.Height};
            }
            *count = spans.Pixels.size();
        },
        ORBKEY_INTERNAL);
}

// Carries the caller's two states through a button made for this call: in before the handler runs,
// out after it. Of properties only the size and the states are read, so the colours have no effect
// here.
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_handle_input(orbkey_properties* properties,
                                                           const orbkey_input* input, int* result) {
    using namespace Quillon;
    return CFace::Guarded(
        "orbkey_handle_input",
        [&] {
            if (properties == nullptr) throw std::invalid_argument("properties is null");
            if (input == nullptr) throw std::invalid_argument("input is null");
            if (result == nullptr) throw std::invalid_argument("result is null");
            RequireSize(properties->width, properties->height);
            // The host outlives the key, which tells it when it goes.
            NotingHost host;
            HostedKey key;
            // Size and states go in before Attach, so that a repaint they ask for does not reach
            // host; a key that the button ignores then gives result 0.
            key.Size({properties->width, properties->height});
            key.MouseState = properties->mouse_state;
            key.KeyState = properties->key_state;
            Platform::ControlDispatch::Attach(key, host);
            const bool handedOn = Dispatch(key, *input);
            // Reached only when Dispatch did not throw, so refused input leaves the caller's
            // states as they were.
            properties->mouse_state = key.MouseState;
            properties->key_state = key.KeyState;
            *result = (host.repaint ? ORBKEY_HANDLED_REPAINT : 0) |
                      (handedOn ? ORBKEY_HANDLED_HAND_ON : 0);
        },
        ORBKEY_INTERNAL);
}

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_paint_on(const orbkey_properties* properties,
                                                       uint32_t background, void* pixels,
                                                       size_t stride, size_t size) {
    using namespace Quillon;
    return CFace::Guarded(
        "orbkey_paint_on",
        [&] {
            if (properties == nullptr) throw std::invalid_argument("properties is null");
            if (pixels == nullptr) throw std::invalid_argument("pixels is null");
            // One copy serves the checks and the painting, so both see the same values even if the
            // caller's struct changes in between.
            const orbkey_properties p = *properties;
            // Both checks come before the painting, so a call they refuse leaves pixels untouched.
            RequireBuffer(p, stride, size);
            RequireSystemColors(p);
            PaintButtonInto(p, Color::FromArgb(background | 0xFF000000u), pixels, stride);
        },
        ORBKEY_INTERNAL);
}

ORBKEY_C_API const char* ORBKEY_CALL orbkey_accessible_name(int32_t icon_number) {
    using namespace Quillon;
    // Keeps the text alive after the return: the pointer holds until the same thread calls again,
    // and each thread has its own.
    static thread_local std::string name;
    // What the button itself tells assistive technology; a failure (memory)
    // gives no name rather than an error.
    try {
        HostedKey key;
        key.IconNumber(icon_number);
        name = key.Accessibility().Name;
        CFace::Succeed();
    } catch (...) {
        // Drops the name of an earlier call, which would otherwise be returned for this icon;
        // clear needs no memory.
        name.clear();
        CFace::Fail(ORBKEY_OUT_OF_MEMORY, "orbkey_accessible_name: out of memory");
    }
    // Not null even after a failure, where it points to an empty string.
    return name.c_str();
}

}  // extern "C"
