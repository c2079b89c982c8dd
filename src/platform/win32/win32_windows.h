// Top-level windows of any program, for window control.
#pragma once

#include "core/system_access.h"

namespace nudge::win32 {

// Every method turns a WindowId into an HWND. A window of another thread is moved asynchronously
// and sent timed messages, so a hung program cannot stall the caller.
class Win32Windows final : public WindowAccess {
public:
    WindowId Foreground() override;
    WindowId FindTopLevel(const std::string& title) override;
    std::optional<WindowBounds> Bounds(WindowId window) override;
    void SetPosition(WindowId window, int left, int top, int width, int height, unsigned flags) override;
    void SetTitle(WindowId window, const std::string& title) override;
    void RequestClose(WindowId window) override;
    void Activate(WindowId window) override;
    ScreenMetrics Screen() override;
};

} // namespace nudge::win32
