// The element and window events on Win32: what the controls' notifications, the subclassed
// text fields, the keys of the key preview and files dragged onto text fields report to the
// rules' event sink.
#pragma once

#include "platform/win32/windows_api.h"

#include <optional>

#include "core/dialog_access.h"

namespace nudge::win32::dialog {

class DialogWindow;
struct DialogControl;

// The notice a WM_COMMAND notification of a control means; none for the others.
std::optional<DialogEvents::ControlNotice> NoticeOf(DialogControlKind kind, WORD code, HWND control);

// Gives a control what its kind needs to report events: text fields get their own window
// procedure (presses, double presses, the key filter) and take dropped files. Called for every
// new window of a control, a remade one included.
void AttachControlEvents(DialogWindow& window, DialogControl& control);

// Reports a key message of the window's key preview (key down, typed character, key up).
void ReportKey(DialogEvents& events, DialogWindowId window, const MSG& msg);

// Shift state of the keyboard now: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState();

} // namespace nudge::win32::dialog
