#include "platform/win32/hidden_form.h"

namespace nudge::win32 {
namespace {
constexpr const wchar_t* kClassName = L"nudgeHiddenForm";
}

bool HiddenForm::Load(HINSTANCE instance) {
    if (window_) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &HiddenForm::WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // A real top-level window (not message-only), so that broadcasts such as DDE initiation
    // reach it; it is never shown.
    window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, kTitle, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    instance, this));
    return static_cast<bool>(window_);
}

LRESULT CALLBACK HiddenForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<HiddenForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_TIMER && self != nullptr && self->onTimer) {
        self->onTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    }
    if (message == kDdeWorkMessage && self != nullptr && self->onDdeWork) {
        self->onDdeWork();
        return 0;
    }
    if (self != nullptr && self->onTaskbarMessage && self->onTaskbarMessage(message, lParam)) return 0;
    if (message == WM_ENDSESSION && wParam != FALSE && self != nullptr && self->onSessionEnd) {
        // A log-off or shutdown, the script's own included: the process has moments left, so
        // what the run left in the system goes now.
        self->onSessionEnd();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace nudge::win32
