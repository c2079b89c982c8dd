// Mouse input as if the user gave it.
#pragma once

#include "core/input_access.h"

namespace nudge::win32 {

class Win32Input final : public InputAccess {
public:
    bool MoveCursor(int x, int y) override;
    WindowId WindowAtPoint(int x, int y) override;
    void PostWindowMessage(WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void SendMouseEvent(unsigned flags, int x, int y) override;
    void Beep() override;
};

} // namespace nudge::win32
