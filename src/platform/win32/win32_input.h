// Keyboard and mouse input as if the user gave it, and the run-wide pointer shape.
#pragma once

#include <functional>

#include "core/input_access.h"

namespace nudge::win32 {

class Win32Input final : public InputAccess {
public:
    // `pump` lets the runtime's pending window messages run (while waiting for its own windows
    // to take keys).
    explicit Win32Input(std::function<void()> pump) : pump_(std::move(pump)) {}

    bool MoveCursor(int x, int y) override;
    WindowId WindowAtPoint(int x, int y) override;
    void PostWindowMessage(WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void SendMouseEvent(unsigned flags, int x, int y) override;
    void Beep() override;
    unsigned SendKeys(const std::vector<KeyEvent>& events) override;
    void WaitUntilKeysTaken() override;
    void SetPointerShape(PointerShape shape) override;
    PointerShape CurrentPointerShape() override;
    std::optional<PixelPoint> ClientPoint(WindowId window, int x, int y) override;

private:
    std::function<void()> pump_;
};

} // namespace nudge::win32
