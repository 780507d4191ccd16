#pragma once

// The GDI+ flat API as the backend uses it: the toolchain's declarations, the
// process's GDI+ session, status checks and owners of GDI+ objects.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// gdiplus.h needs the declarations of windows.h first.
#include <gdiplus.h>

#include <memory>

namespace Quillon::Platform::Gdip {

namespace Api = Gdiplus::DllExports;
using Gdiplus::GpStatus;

// Starts GDI+ for the process on first use; it stays started until the
// process ends. Throws std::runtime_error when GDI+ cannot start.
void EnsureStarted();

// Throws std::runtime_error naming the call and its status unless status is Ok.
void Check(GpStatus status, const char* call);

struct BrushDeleter {
    void operator()(Gdiplus::GpBrush* brush) const { Api::GdipDeleteBrush(brush); }
};
struct PenDeleter {
    void operator()(Gdiplus::GpPen* pen) const { Api::GdipDeletePen(pen); }
};
struct GraphicsDeleter {
    void operator()(Gdiplus::GpGraphics* graphics) const { Api::GdipDeleteGraphics(graphics); }
};
struct ImageDeleter {
    void operator()(Gdiplus::GpImage* image) const { Api::GdipDisposeImage(image); }
};
struct PathDeleter {
    void operator()(Gdiplus::GpPath* path) const { Api::GdipDeletePath(path); }
};
struct RegionDeleter {
    void operator()(Gdiplus::GpRegion* region) const { Api::GdipDeleteRegion(region); }
};

using UniqueBrush = std::unique_ptr<Gdiplus::GpBrush, BrushDeleter>;
using UniquePen = std::unique_ptr<Gdiplus::GpPen, PenDeleter>;
using UniqueGraphics = std::unique_ptr<Gdiplus::GpGraphics, GraphicsDeleter>;
using UniqueBitmap = std::unique_ptr<Gdiplus::GpBitmap, ImageDeleter>;
using UniquePath = std::unique_ptr<Gdiplus::GpPath, PathDeleter>;
using UniqueRegion = std::unique_ptr<Gdiplus::GpRegion, RegionDeleter>;

}  // namespace Quillon::Platform::Gdip
