/*
 * Turns the ellipses of a Region into an HRGN, by way of a GDI+ path and a GDI+ region. Those two
 * have owners that free them on every way out, while the device context and the graphics made on
 * it are freed by hand.
 */
#include "gdiplus/gdiplus_window_region.h"

#include <stdexcept>

namespace Quillon::Platform {

HRGN MakeWindowRegion(const Region& region) {
    using namespace Gdip::Api;
    Gdip::EnsureStarted();
    Gdiplus::GpPath* path = nullptr;
    // With alternate fill an ellipse that lies inside another cuts a hole in it, since a point
    // covered twice counts as outside.
    Gdip::Check(GdipCreatePath(Gdiplus::FillModeAlternate, &path), "GdipCreatePath");
    const Gdip::UniquePath ownedPath(path);
    for (const EllipseFigure& figure : region.Figures()) {
        // A figure without a positive width and height covers nothing.
        if (!(figure.Width > 0) || !(figure.Height > 0)) continue;
        Gdip::Check(GdipAddPathEllipse(path, static_cast<Gdiplus::REAL>(figure.X),
                                       static_cast<Gdiplus::REAL>(figure.Y),
                                       static_cast<Gdiplus::REAL>(figure.Width),
                                       static_cast<Gdiplus::REAL>(figure.Height)),
                    "GdipAddPathEllipse");
    }
    Gdiplus::GpRegion* area = nullptr;
    Gdip::Check(GdipCreateRegionPath(path, &area), "GdipCreateRegionPath");
    const Gdip::UniqueRegion ownedArea(area);

    // The HRGN is in device pixels of a graphics with no transformation.
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) throw std::runtime_error("CreateCompatibleDC failed");
    Gdiplus::GpGraphics* graphics = nullptr;
    const Gdip::GpStatus made = GdipCreateFromHDC(dc, &graphics);
    HRGN result = nullptr;
    // Starts as made, so that got has a status even when no graphics could be created.
    Gdip::GpStatus got = made;
    if (made == Gdiplus::Ok) {
        got = GdipGetRegionHRgn(area, graphics, &result);
        GdipDeleteGraphics(graphics);
    }
    DeleteDC(dc);
    // Check throws, so both statuses wait until the graphics and the device context are gone.
    Gdip::Check(made, "GdipCreateFromHDC");
    Gdip::Check(got, "GdipGetRegionHRgn");
    return result;
}

}  // namespace Quillon::Platform
