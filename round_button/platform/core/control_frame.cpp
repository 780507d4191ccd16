#include "core/control_frame.h"

#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/pen.h"

namespace Quillon::Platform {

void PaintControlFrame(Control& control, RasterSurface& surface, const RegionSpans* spans,
                       Color formBack) {
    Graphics& graphics = surface.Graphics();
    graphics.SmoothingMode(SmoothingMode::None);
    if (!control.GetStyle(ControlStyles::Opaque)) {
        const Color back = Color::FromArgb(formBack.ToArgb() | 0xFF000000u);
        surface.Clear(back);
        // The control's colour where it differs from the form's: an opaque
        // fill of the same colour would change no pixel.
        if (control.BackColor().ToArgb() != back.ToArgb()) {
            const SolidBrush brush(control.BackColor());
            if (spans == nullptr) {
                graphics.FillRectangle(brush, control.ClientRectangle());
            } else {
                for (const Rectangle& r : spans->Interior) graphics.FillRectangle(brush, r);
            }
        }
    }
    ControlDispatch::Paint(control, PaintEventArgs(graphics, control.ClientRectangle()));
}

}  // namespace Quillon::Platform
