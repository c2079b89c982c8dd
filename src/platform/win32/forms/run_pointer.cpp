#include "platform/win32/forms/run_pointer.h"

namespace nudge::win32::forms {
namespace {

PointerShape& CurrentShape() {
    static PointerShape shape = PointerShape::kDefault;
    return shape;
}

// The system's cursor of a shape; nullptr for the hidden pointer. The old "icon" and "size"
// pointers have no cursors of their own any more: the arrow and the four-way arrow stand in.
const wchar_t* CursorName(PointerShape shape) {
    switch (shape) {
    case PointerShape::kDefault:
    case PointerShape::kArrow:
    case PointerShape::kIcon: return IDC_ARROW;
    case PointerShape::kCrosshair: return IDC_CROSS;
    case PointerShape::kIBeam: return IDC_IBEAM;
    case PointerShape::kSize:
    case PointerShape::kSizeAll: return IDC_SIZEALL;
    case PointerShape::kSizeNeSw: return IDC_SIZENESW;
    case PointerShape::kSizeNS: return IDC_SIZENS;
    case PointerShape::kSizeNwSe: return IDC_SIZENWSE;
    case PointerShape::kSizeWE: return IDC_SIZEWE;
    case PointerShape::kUpArrow: return IDC_UPARROW;
    case PointerShape::kHourglass: return IDC_WAIT;
    case PointerShape::kNoDrop: return IDC_NO;
    case PointerShape::kHidden: return nullptr;
    case PointerShape::kArrowHourglass: return IDC_APPSTARTING;
    case PointerShape::kArrowQuestion: return IDC_HELP;
    }
    return IDC_ARROW;
}

} // namespace

void SetRunPointer(PointerShape shape) {
    CurrentShape() = shape;
    // The next mouse move would show it; a window of ours under the pointer shows it now, and
    // for the default shape sets its own pointer again.
    POINT at{};
    if (!::GetCursorPos(&at)) return;
    HWND window = ::WindowFromPoint(at);
    DWORD process = 0;
    if (window == nullptr || ::GetWindowThreadProcessId(window, &process) == 0 ||
        process != ::GetCurrentProcessId()) {
        return;
    }
    const LRESULT hit = ::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(LOWORD(hit), WM_MOUSEMOVE));
}

PointerShape RunPointer() { return CurrentShape(); }

bool ApplyRunPointer() {
    const PointerShape shape = CurrentShape();
    if (shape == PointerShape::kDefault) return false;
    const wchar_t* name = CursorName(shape);
    ::SetCursor(name != nullptr ? ::LoadCursorW(nullptr, name) : nullptr);
    return true;
}

} // namespace nudge::win32::forms
