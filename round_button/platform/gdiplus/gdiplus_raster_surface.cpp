// The GDI+ backend's off-screen surface, a 32-bit ARGB GDI+ bitmap, and the
// PNG writer on GDI+'s PNG encoder.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillon/Platform/image.h"
#include "Quillon/Platform/raster_surface.h"
#include "core/masked_rows.h"
#include "core/surface_on.h"
#include "gdiplus/gdiplus_api.h"
#include "gdiplus/gdiplus_graphics.h"
#include "win32/utf16_win32.h"

namespace Quillon::Platform {
namespace {

using namespace Gdip::Api;

// A bitmap of its own memory, or over memory (rows width * 4 bytes apart).
Gdip::UniqueBitmap NewBitmap(std::int32_t width, std::int32_t height,
                             std::uint32_t* memory = nullptr) {
    // GDI+ calls fail until the library is started, and every surface here begins with its bitmap,
    // so the start is guaranteed at this point.
    Gdip::EnsureStarted();
    Gdiplus::GpBitmap* bitmap = nullptr;
    // With null memory the stride is 0 and GDI+ allocates the pixels itself. With memory, 200
    // pixels across give a stride of 800 bytes, and the bitmap only refers to the block, so the
    // caller has to keep it alive as long as the bitmap.
    Gdip::Check(
        GdipCreateBitmapFromScan0(width, height, memory != nullptr ? width * 4 : 0,
                                  PixelFormat32bppARGB, reinterpret_cast<BYTE*>(memory), &bitmap),
        "GdipCreateBitmapFromScan0");
    return Gdip::UniqueBitmap(bitmap);
}

Gdip::UniqueGraphics GraphicsOn(Gdiplus::GpBitmap* bitmap) {
    Gdiplus::GpGraphics* graphics = nullptr;
    Gdip::Check(GdipGetImageGraphicsContext(bitmap, &graphics), "GdipGetImageGraphicsContext");
    return Gdip::UniqueGraphics(graphics);
}

class GdiplusRasterSurface final : public RasterSurface {
  public:
    GdiplusRasterSurface(std::int32_t width, std::int32_t height, std::uint32_t* memory = nullptr)
        : width_(width),
          height_(height),
          bitmap_(NewBitmap(width, height, memory)),
          native_(GraphicsOn(bitmap_.get())),
          graphics_(native_.get()) {
        // A surface starts from the default colour in both cases; anything the caller had in its
        // own memory is overwritten here.
        Clear(Color());
    }

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    Platform::Graphics& Graphics() override { return graphics_; }

    void Clear(Color color) override {
        // Clearing replaces the pixels, alpha included, instead of blending over them, so a
        // transparent colour really erases.
        Gdip::Check(GdipGraphicsClear(native_.get(), color.ToArgb()), "GdipGraphicsClear");
    }

    ArgbImage Snapshot() override {
        ArgbImage image(width_, height_);
        const Rectangle all{0, 0, width_, height_};
        CopyOut({&all, 1}, image.Pixels.data(), static_cast<std::size_t>(width_) * 4);
        return image;
    }

    // CopyMaskedRows: GDI+ gives the pixels not premultiplied already.
    void CopyOut(std::span<const Rectangle> keep, void* rows, std::size_t stride) {
        // GDI+ may still hold drawing back in a batch; the synchronous flush has it in the bitmap
        // before the pixels are read.
        Gdip::Check(GdipFlush(native_.get(), Gdiplus::FlushIntentionSync), "GdipFlush");
        const Gdiplus::GpRect all(0, 0, width_, height_);
        Gdiplus::BitmapData data{};
        Gdip::Check(GdipBitmapLockBits(bitmap_.get(), &all, Gdiplus::ImageLockModeRead,
                                       PixelFormat32bppARGB, &data),
                    "GdipBitmapLockBits");
        const auto* base = static_cast<const unsigned char*>(data.Scan0);
        WalkMaskedRows(keep, {width_, height_}, rows, stride,
                       [&](std::int32_t y, std::int32_t x, std::int32_t count, unsigned char* out) {
                           // GDI+ reports the stride of the locked data, so the row offset uses
                           // data.Stride and not width_ * 4, in signed arithmetic because a stride
                           // may be negative. With a stride of 160, y = 2 and x = 5 start at byte
                           // 2 * 160 + 5 * 4 = 340.
                           std::memcpy(out,
                                       base + static_cast<std::ptrdiff_t>(y) * data.Stride +
                                           static_cast<std::ptrdiff_t>(x) * 4,
                                       static_cast<std::size_t>(count) * 4);
                       });
        GdipBitmapUnlockBits(bitmap_.get(), &data);
    }

    void* NativeSurface() override { return bitmap_.get(); }

  private:
    std::int32_t width_;
    std::int32_t height_;
    // The order of these three matters: each is built from the one before, and destruction runs
    // backwards, so the graphics object goes before the bitmap it draws on.
    Gdip::UniqueBitmap bitmap_;
    Gdip::UniqueGraphics native_;
    GdiplusGraphics graphics_;
};

// Finds the PNG encoder by its MIME type and copies its class id out; clsid is left untouched when
// the result is false.
bool PngEncoder(CLSID& clsid) {
    UINT count = 0;
    UINT bytes = 0;
    // The byte count covers more than count records: the strings that the records point to lie in
    // the same buffer, which therefore has to live while MimeType is read.
    if (GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType != nullptr && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

RasterSurface::~RasterSurface() = default;

void CopyMaskedRows(RasterSurface& surface, std::span<const Rectangle> keep, void* rows,
                    std::size_t stride) {
    // Every surface of this backend is one of these.
    static_cast<GdiplusRasterSurface&>(surface).CopyOut(keep, rows, stride);
}

std::unique_ptr<RasterSurface> RasterSurface::Create(std::int32_t width, std::int32_t height) {
    return std::make_unique<GdiplusRasterSurface>(width, height);
}

// The surface draws straight into memory, which stays the caller's and has to outlive the surface.
std::unique_ptr<RasterSurface> CreateRasterSurfaceOn(std::uint32_t* memory, std::int32_t width,
                                                     std::int32_t height) {
    return std::make_unique<GdiplusRasterSurface>(width, height, memory);
}

// Failures come back as false, whether they are a GDI+ status or an exception from the path
// conversion, the GDI+ start or an allocation.
bool WritePng(const ArgbImage& image, const std::string& path) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    try {
        const std::wstring file = Utf8ToUtf16(path);
        Gdip::EnsureStarted();
        CLSID png;
        if (!PngEncoder(png)) return false;
        // GDI+ reads the pixels in place: the bitmap lives shorter than the copy.
        std::vector<std::uint32_t> pixels = image.Pixels;
        Gdiplus::GpBitmap* bitmap = nullptr;
        if (GdipCreateBitmapFromScan0(image.Width, image.Height, image.Width * 4,
                                      PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()),
                                      &bitmap) != Gdiplus::Ok) {
            return false;
        }
        // Declared after pixels, so it is destroyed first and the bitmap never outlives the memory
        // it reads.
        const Gdip::UniqueBitmap owned(bitmap);
        return GdipSaveImageToFile(bitmap, file.c_str(), &png, nullptr) == Gdiplus::Ok;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Quillon::Platform
