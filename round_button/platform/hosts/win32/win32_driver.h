#pragma once

// The Win32 form driver: a top-level window and one child window per control
// (win32_control_window.h), the thread's message loop.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/form_core.h"
#include "core/form_driver.h"
#include "hosts/win32/win32_control_window.h"

namespace Quillon::Platform {

class Win32Driver final : public FormDriver {
  public:
    // Makes the form's window, hidden; throws std::runtime_error, or
    // std::invalid_argument for a title that is not UTF-8.
    Win32Driver(FormCore& core, Size clientSize, const std::string& title);
    ~Win32Driver() override;
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    void AddWindow(FormSlot& slot) override;
    void RemoveWindow(FormSlot& slot) override;
    void ResizeWindow(FormSlot& slot) override;
    void ShapeWindow(FormSlot& slot, const Region* region, const RegionSpans* spans) override;
    bool SchedulePaint(FormSlot& slot) override;
    void EnableWindow(FormSlot& slot) override;
    bool KeyboardPerControl() const override { return true; }
    void TakeKeyboard(FormSlot& slot) override;
    void CapturePointer(FormSlot* slot) override;
    void Show() override;
    void Close() override;
    void BackColorChanged() override;
    int DoEvents() override;
    void Run() override;
    NativeHandle Handle() const override { return reinterpret_cast<NativeHandle>(window_); }
    void AccessibleChanged(FormSlot& slot, AccessibleEvents what) override;

    // Keeps an exception of a handler for the message loop.
    void Keep(std::exception_ptr error);
    bool OnFormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  private:
    void RethrowPending();
    void Unlink(HWND child);

    FormCore& core_;
    HWND window_ = nullptr;
    bool tracking_ = false;  // a leave notification of the form's window is asked for
    std::vector<std::unique_ptr<Win32ControlLink>> links_;
    std::exception_ptr pending_;
};

}  // namespace Quillon::Platform
