// The hidden top-level window "F_WSSonst": it owns the runtime's shared timers, DDE cells and
// taskbar-icon messages, and hears of the end of the session, so it exists for the whole life
// of a run even when no dialog window is open.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/unique_handle.h"

namespace nudge::win32 {

class HiddenForm {
public:
    static constexpr const wchar_t* kTitle = L"F_WSSonst";
    // Its timers: Timer1 resumes a waiting run, Timer2 checks interval jumps, Timer3 carries
    // deferred requests.
    static constexpr UINT_PTR kWaitTimer = 1;
    static constexpr UINT_PTR kIntervalTimer = 2;
    static constexpr UINT_PTR kDeferredTimer = 3;
    // Posted by the DDE server when a transaction waits to be carried out.
    static constexpr UINT kDdeWorkMessage = WM_APP + 0x21;

    // Called with the timer's id when one of the window's timers fires.
    std::function<void(UINT_PTR)> onTimer;
    // The session ends (WM_ENDSESSION with TRUE): the system ends the process right after.
    std::function<void()> onSessionEnd;
    // kDdeWorkMessage arrived.
    std::function<void()> onDdeWork;
    // Asked about every other message: true when it was the taskbar icon's notification, which
    // the hook has then handled.
    std::function<bool(UINT message, LPARAM lParam)> onTaskbarMessage;

    // Creates the window once; later calls keep the existing one.
    bool Load(HINSTANCE instance);
    HWND Handle() const { return window_.get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    UniqueWindow window_;
};

} // namespace nudge::win32
