// The directory chooser "PathDlg": a prompt, a drive list, a folder list, a path line that
// follows the folder list (with a fixed subfolder appended), a button to the system's folder
// browser, OK and Cancel. OK closes only on a path the request's check accepts.
#pragma once

#include "platform/win32/windows_api.h"

#include "core/common_dialog_access.h"

namespace nudge::win32::forms {

// Shows the dialog modally, centred on the screen. Cancelled for the cancel button, Escape
// and Alt+F4; Failed when the window cannot be made.
DirectoryDialogAnswer RunPathDialog(HINSTANCE instance, const DirectoryDialogRequest& request);

} // namespace nudge::win32::forms
