#include "platform/win32/win32_windows.h"

#include <windows.h>

#include "platform/win32/wide.h"
#include "platform/win32/win32_system.h"

namespace nudge::win32 {
namespace {

// Messages to another program's window wait at most this long for its answer, and not at all
// when that program has stopped answering, so a hung program cannot hang the script.
constexpr UINT kAnswerTimeoutMs = 10000;

HWND Handle(WindowId window) { return reinterpret_cast<HWND>(window); }

// True when the window belongs to another thread (usually another program).
bool IsForeign(HWND window) { return ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId(); }

} // namespace

WindowId Win32Windows::Foreground() { return reinterpret_cast<WindowId>(::GetForegroundWindow()); }

WindowId Win32Windows::FindTopLevel(const std::string& title) {
    return reinterpret_cast<WindowId>(::FindWindowW(nullptr, Widen(title).c_str()));
}

std::optional<WindowBounds> Win32Windows::Bounds(WindowId window) {
    RECT rect;
    if (window == 0 || !::GetWindowRect(Handle(window), &rect)) return std::nullopt;
    return WindowBounds{rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Windows::SetPosition(WindowId window, int left, int top, int width, int height, unsigned flags) {
    HWND hwnd = Handle(window);
    if (hwnd == nullptr || !::IsWindow(hwnd)) return;
    // Another program's window takes the request through its own message queue, so the
    // runtime does not wait for that program.
    if (IsForeign(hwnd)) flags |= SWP_ASYNCWINDOWPOS;
    ::SetWindowPos(hwnd, nullptr, left, top, width, height, flags);
}

void Win32Windows::SetTitle(WindowId window, const std::string& title) {
    HWND hwnd = Handle(window);
    if (hwnd == nullptr || !::IsWindow(hwnd)) return;
    const std::wstring text = Widen(title);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                          kAnswerTimeoutMs, &result);
}

void Win32Windows::RequestClose(WindowId window) {
    HWND hwnd = Handle(window);
    if (hwnd == nullptr || !::IsWindow(hwnd)) return;
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result);
}

void Win32Windows::Activate(WindowId window) {
    HWND hwnd = Handle(window);
    if (hwnd == nullptr || !::IsWindow(hwnd)) return;
    ::SetForegroundWindow(hwnd);
    if (IsForeign(hwnd)) {
        ::ShowWindowAsync(hwnd, SW_SHOWNORMAL);
    } else {
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
    }
}

ScreenMetrics Win32Windows::Screen() { return ReadScreenMetrics(); }

} // namespace nudge::win32
