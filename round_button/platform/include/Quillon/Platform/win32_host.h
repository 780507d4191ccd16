#pragma once

/// \file
/// The Win32 host: a form of controls in a window of Windows (installed on
/// Windows only).

#include <string>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/form.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

/// A form on Windows: a top-level window that holds one child window per
/// control, clipped by the control's window region and painted with GDI+
/// into a frame that is copied in whole. The system gives the keyboard focus
/// to the controls' windows; Tab and Shift+Tab move it as on every host.
/// A change of the system colours repaints the controls.
///
/// The thread that made the form must run a message loop (Run, DoEvents or
/// the program's own). An exception that a control's handler lets out is
/// caught in the window procedure, never unwinding through the system, and
/// raised again by the next Run or DoEvents of the form.
class QUILLON_PLATFORM_EXPORT Win32Form final : public Form {
  public:
    /// A hidden form with a client area of \p clientSize and the UTF-8 title
    /// \p title. Raises std::invalid_argument when the title is not valid
    /// UTF-8, std::runtime_error when the window cannot be made.
    Win32Form(Size clientSize, const std::string& title);
};

}  // namespace Quillon::Platform
