// The painting of orbkey_paint: a button set up through its property
// messages, painted as a headless form paints it, and its image written into
// the caller's rows through the pixel spans of its window region.
//
// A host repaints the same button again and again: a finished call leaves its
// painter (a button, memory for its pixels, and for the sizes it painted last
// a surface and the region's spans) for the next call, of whichever thread.
#include "paint_c_body.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/raster_surface.h"
#include "core/control_frame.h"
#include "core/masked_rows.h"
#include "core/region_spans.h"
#include "core/surface_on.h"
#include "hosted_key.h"

namespace Quillon {
namespace {

using Platform::Color;
using Platform::RasterSurface;
using Platform::RegionSpans;
using Platform::Size;

// What a painter keeps: the surfaces and the region's spans of a few sizes,
// the surfaces sharing memory for the pixels of one button of up to 8 MiB;
// and the painters kept for the next calls.
constexpr std::size_t kKeptSizes = 4;
constexpr std::int64_t kKeptPixels = std::int64_t{1} << 21;
constexpr std::size_t kKeptPainters = 2;

std::int64_t PixelsOf(Size size) { return std::int64_t{size.Width} * size.Height; }

// Sets a property through its message, as a button in a host's window gets it.
void Send(HostedKey& key, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::intptr_t result = 0;
    if (!AnswerPropertyMessage(key, message, wParam, lParam, result) || result != 1) {
        throw std::logic_error("the property message " + std::to_string(message) +
                               " was not taken");
    }
}

// Gives key every property and state of p, so that it paints as a new button
// on a form set up with p does: size, icon, icon width, focus, pointer, keys,
// enabling, focus ring, colours. A form moves the focus away from a button
// that it disables.
void SetUp(HostedKey& key, const orbkey_properties& p) {
    key.Size({p.width, p.height});
    Send(key, ORBKEYM_SETICONNUMBER, static_cast<std::uintptr_t>(p.icon_number), 0);
    float iconWidth = p.icon_width;
    Send(key, ORBKEYM_SETICONWIDTH, 0, reinterpret_cast<std::intptr_t>(&iconWidth));
    Platform::ControlDispatch::SetFocused(key, p.focused != 0 && p.enabled != 0);
    Send(key, ORBKEYM_SETSTATE, ORBKEY_STATE_MOUSE, p.mouse_state);
    Send(key, ORBKEYM_SETSTATE, ORBKEY_STATE_KEY, p.key_state);
    key.Enabled(p.enabled != 0);
    Send(key, ORBKEYM_SETFOCUSRING, p.focus_ring != 0 ? 1 : 0, 0);
    for (std::uintptr_t i = 0; i < ORBKEY_COLOR_COUNT; ++i) {
        const orbkey_color& color = p.colors[i];
        if (color.system == ORBKEY_SYSCOLOR_NONE) {
            Send(key, ORBKEYM_SETCOLOR, i, static_cast<std::intptr_t>(color.argb));
        } else {
            Send(key, ORBKEYM_SETSYSCOLOR, i, color.system);
        }
    }
}

// A surface of one size, on the painter's memory where the size fits in it,
// and the button's region at that size.
struct Frame {
    Size size;
    std::optional<RegionSpans> spans;
    std::unique_ptr<RasterSurface> surface;
};

class Painter {
  public:
    void Paint(const orbkey_properties& p, Color formBack, void* pixels, std::size_t stride) {
        SetUp(key_, p);
        const Size size = key_.Size();
        // The rows are written only as far as the checked size reaches.
        if (size.Width != p.width || size.Height != p.height) {
            throw std::logic_error("the button was set up at another size");
        }
        Frame frame = Take(size);
        const RegionSpans* spans = frame.spans ? &*frame.spans : nullptr;
        Platform::PaintControlFrame(key_, *frame.surface, spans, formBack);
        const Platform::Rectangle all{0, 0, size.Width, size.Height};
        Platform::CopyMaskedRows(*frame.surface,
                                 spans != nullptr
                                     ? std::span<const Platform::Rectangle>(spans->Pixels)
                                     : std::span(&all, 1),
                                 pixels, stride);
        Keep(std::move(frame));
    }

  private:
    // The kept frame of size, or a new one.
    Frame Take(Size size) {
        Frame frame;
        const auto found = std::find_if(frames_.begin(), frames_.end(),
                                        [size](const Frame& kept) { return kept.size == size; });
        if (found != frames_.end()) {
            frame = std::move(*found);
            frames_.erase(found);
        } else {
            frame.size = size;
            if (const Platform::Region* region = key_.Region(); region != nullptr) {
                frame.spans = Platform::ComputeRegionSpans(*region, size);
            }
        }
        if (!frame.surface) frame.surface = SurfaceFor(size);
        return frame;
    }

    // A surface on the kept memory, grown first when it is too small; one of
    // its own for a button larger than a painter keeps.
    std::unique_ptr<RasterSurface> SurfaceFor(Size size) {
        const std::int64_t pixels = PixelsOf(size);
        if (pixels > kKeptPixels) return RasterSurface::Create(size.Width, size.Height);
        if (memory_.size() < static_cast<std::size_t>(pixels)) {
            // The kept surfaces lie on the memory that goes.
            for (Frame& kept : frames_) kept.surface.reset();
            memory_ = std::vector<std::uint32_t>();
            memory_.resize(static_cast<std::size_t>(pixels));
        }
        return Platform::CreateRasterSurfaceOn(memory_.data(), size.Width, size.Height);
    }

    // Keeps frame first, dropping the frames used longest ago beyond the limit.
    void Keep(Frame frame) {
        if (PixelsOf(frame.size) > kKeptPixels) return;
        frames_.insert(frames_.begin(), std::move(frame));
        if (frames_.size() > kKeptSizes) frames_.resize(kKeptSizes);
    }

    HostedKey key_;
    std::vector<std::uint32_t> memory_;  // before frames_: their surfaces lie on it
    std::vector<Frame> frames_;          // the most recently used first
};

// The painters of finished calls. Not one per thread: thread_local objects
// with destructors corrupted the heap at thread exit in the DLL that
// mingw-w64 builds.
class PainterPool {
  public:
    PainterPool() { idle_.reserve(kKeptPainters); }

    std::unique_ptr<Painter> Take() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Painter> painter = std::move(idle_.back());
                idle_.pop_back();
                return painter;
            }
        }
        return std::make_unique<Painter>();
    }

    // Keeps painter unless enough are kept; one not kept goes after the lock.
    void Give(std::unique_ptr<Painter> painter) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (idle_.size() < kKeptPainters) idle_.push_back(std::move(painter));
    }

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Painter>> idle_;
};

// Made once and never destroyed: the kept surfaces go with the process, not
// with the library's static objects at its exit.
PainterPool& Pool() {
    static auto* const pool = new PainterPool;
    return *pool;
}

}  // namespace

void PaintButtonInto(const orbkey_properties& p, Color formBack, void* pixels, std::size_t stride) {
    std::unique_ptr<Painter> painter = Pool().Take();
    // A call that fails drops its painter.
    painter->Paint(p, formBack, pixels, stride);
    Pool().Give(std::move(painter));
}

}  // namespace Quillon
