#include "platform/win32/win32_input.h"

#include "platform/win32/windows_api.h"

#include "platform/win32/forms/run_pointer.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32 {
namespace {

// How long W waits at most for the keys to be taken.
constexpr DWORD kKeyWaitMs = 5000;

// Keys whose scan code the keyboard sends with the extended prefix: without the flag the
// numeric keypad's keys of the same scan code would arrive (an arrow key as a keypad digit).
bool IsExtendedKey(WORD key) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_SNAPSHOT:
    case VK_CANCEL: return true;
    default: return false;
    }
}

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

INPUT CharacterInput(wchar_t character, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    return input;
}

// A character pressed as its key on the current layout, with Shift around it when the layout
// needs Shift for it; typed as a character when no key gives it (umlauts on a US keymap).
void AddCharacterKey(std::vector<INPUT>& inputs, wchar_t character, bool up) {
    const SHORT scan = ::VkKeyScanW(character);
    if (scan == -1 || LOBYTE(scan) == 0xFF) {
        inputs.push_back(CharacterInput(character, up));
        return;
    }
    const bool shift = (HIBYTE(scan) & 1) != 0;
    if (shift && !up) inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(LOBYTE(scan), up));
    if (shift && up) inputs.push_back(KeyInput(VK_SHIFT, true));
}

} // namespace

bool Win32Input::MoveCursor(int x, int y) { return ::SetCursorPos(x, y) != 0; }

WindowId Win32Input::WindowAtPoint(int x, int y) {
    return reinterpret_cast<WindowId>(::WindowFromPoint(POINT{x, y}));
}

void Win32Input::PostWindowMessage(WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    ::PostMessageW(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

void Win32Input::SendMouseEvent(unsigned flags, int x, int y) {
    // One event through SendInput, which mouse_event is a wrapper of. It moves to the cursor's
    // position as it presses: measured under Wine, presses without a move right after
    // SetCursorPos landed partly where the cursor had been before (the down at the new place,
    // the up at the old one). Absolute positions are 0..65535 over the primary screen.
    INPUT input{};
    input.type = INPUT_MOUSE;
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = width > 1 ? ::MulDiv(x, 65535, width - 1) : 0;
    input.mi.dy = height > 1 ? ::MulDiv(y, 65535, height - 1) : 0;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

void Win32Input::Beep() { ::MessageBeep(MB_OK); }

unsigned Win32Input::SendKeys(const std::vector<KeyEvent>& events) {
    std::vector<INPUT> inputs;
    inputs.reserve(events.size() + 8);
    for (const KeyEvent& e : events) {
        switch (e.kind) {
        case KeyEvent::Kind::kVirtualKey: inputs.push_back(KeyInput(e.code, e.up)); break;
        case KeyEvent::Kind::kCharacter: inputs.push_back(CharacterInput(e.code, e.up)); break;
        case KeyEvent::Kind::kCharacterKey: AddCharacterKey(inputs, e.code, e.up); break;
        }
    }
    if (inputs.empty()) return 0;
    // One call: the system puts the whole sequence into the input stream without anything
    // between its keys. A window of a program with higher rights blocks it (0 events taken).
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Win32Input::WaitUntilKeysTaken() {
    HWND target = ::GetForegroundWindow();
    DWORD process = 0;
    if (target != nullptr) ::GetWindowThreadProcessId(target, &process);
    const ULONGLONG end = ::GetTickCount64() + kKeyWaitMs;
    if (target == nullptr || process == ::GetCurrentProcessId()) {
        // Our own windows take the keys while our messages run.
        do {
            if (pump_) pump_();
        } while (HIWORD(::GetQueueStatus(QS_INPUT)) != 0 && ::GetTickCount64() < end);
        return;
    }
    // Another program: first until it waits for input at all (a program just started).
    // WaitForInputIdle waits only once in a program's life, and a message sent to its window is
    // answered before the input queued ahead of it (both measured under Wine), so neither tells
    // when queued keys have been handled. A repaint does: a program's message loop gets
    // WM_PAINT only when no input and no posted message is left in its queue. So the window is
    // invalidated behind the keys, and once its update region is empty again the program has
    // handled every key and the characters made of them.
    const UniqueHandle handle(::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, process));
    if (handle) ::WaitForInputIdle(handle.get(), kKeyWaitMs);
    if (!::InvalidateRect(target, nullptr, FALSE)) return;
    while (::GetUpdateRect(target, nullptr, FALSE) && ::GetTickCount64() < end) ::Sleep(5);
}

void Win32Input::SetPointerShape(PointerShape shape) { forms::SetRunPointer(shape); }

PointerShape Win32Input::CurrentPointerShape() { return forms::RunPointer(); }

std::optional<PixelPoint> Win32Input::ClientPoint(WindowId window, int x, int y) {
    POINT point{x, y};
    if (!::ScreenToClient(reinterpret_cast<HWND>(window), &point)) return std::nullopt;
    return PixelPoint{point.x, point.y};
}

} // namespace nudge::win32
