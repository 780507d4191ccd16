#pragma once

#include "Quillon/Platform/graphics.h"
#include "gdiplus/gdiplus_api.h"

namespace Quillon::Platform {

// The GDI+ drawing backend: a Graphics over a GDI+ graphics object that the
// caller owns. Each operation makes its own brush or pen from the colour of
// the moment and deletes it before it returns. A failing GDI+ call throws
// std::runtime_error.
class GdiplusGraphics final : public Graphics {
  public:
    explicit GdiplusGraphics(Gdiplus::GpGraphics* graphics);

    Platform::SmoothingMode SmoothingMode() const override { return smoothing_; }
    void SmoothingMode(Platform::SmoothingMode mode) override;

    void FillRectangle(const SolidBrush& brush, const Rectangle& rect) override;
    void FillEllipse(const SolidBrush& brush, const Rectangle& rect) override;
    void DrawEllipse(const Pen& pen, const Rectangle& rect) override;
    void FillPolygon(const SolidBrush& brush, std::span<const Point> points) override;
    void DrawLine(const Pen& pen, Point start, Point end) override;

  private:
    Gdiplus::GpGraphics* graphics_;
    Platform::SmoothingMode smoothing_ = Platform::SmoothingMode::None;
};

}  // namespace Quillon::Platform
