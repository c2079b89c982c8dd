#include "platform/win32/win32_input.h"

#include "platform/win32/windows_api.h"

namespace nudge::win32 {

bool Win32Input::MoveCursor(int x, int y) { return ::SetCursorPos(x, y) != 0; }

WindowId Win32Input::WindowAtPoint(int x, int y) {
    return reinterpret_cast<WindowId>(::WindowFromPoint(POINT{x, y}));
}

void Win32Input::PostWindowMessage(WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    ::PostMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

void Win32Input::SendMouseEvent(unsigned flags, int x, int y) {
    // One event through SendInput, which mouse_event is a wrapper of.
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

void Win32Input::Beep() { ::MessageBeep(MB_OK); }

} // namespace nudge::win32
