// The file and font dialogs of commands 24 and 49 on the system's common dialogs
// (GetOpenFileNameW, GetSaveFileNameW, ChooseFontW), and the runtime's own directory chooser.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>

#include "core/common_dialog_access.h"

namespace nudge::win32 {

class Win32CommonDialogs final : public CommonDialogAccess {
public:
    struct Sources {
        // The window the dialogs belong to (may give nullptr).
        std::function<HWND()> owner;
        // The printer's information context for the font dialog; nullptr without a printer.
        std::function<HDC()> printerContext;
        // The module the runtime's own directory chooser is made in.
        HINSTANCE instance = nullptr;
    };
    explicit Win32CommonDialogs(Sources sources) : sources_(std::move(sources)) {}

    FileDialogAnswer AskForFile(const FileDialogRequest& request) override;
    FontDialogAnswer AskForFont(const FontDialogRequest& request) override;
    DirectoryDialogAnswer AskForDirectory(const DirectoryDialogRequest& request) override;

private:
    Sources sources_;
};

} // namespace nudge::win32
