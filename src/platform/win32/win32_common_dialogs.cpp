#include "platform/win32/win32_common_dialogs.h"

#include <cderr.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/win32/forms/path_dialog.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The name buffer of the file dialog, in characters: long paths fit, and a preset that does not
// fit is dropped rather than cut.
constexpr size_t kFileNameBuffer = 32768;

// The file-type list as the dialog takes it: description and pattern, each ended by a zero
// character, the list ended by one more. The rules hand over no empty part, which would end the
// list early.
std::wstring FilterList(const std::vector<FileType>& types) {
    std::wstring list;
    for (const FileType& type : types) {
        list += Widen(type.description);
        list += L'\0';
        list += Widen(type.pattern);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

DialogOutcome FailureOutcome() {
    const DWORD error = ::CommDlgExtendedError();
    if (error == 0) return DialogOutcome::Cancelled;
    if (error == FNERR_INVALIDFILENAME) return DialogOutcome::InvalidFileName;
    return DialogOutcome::Failed;
}

// Shows the script's title on the font dialog, which has no field for one: the dialog calls the
// hook once its controls exist, with the request's data in lCustData.
UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT message, WPARAM, LPARAM param) {
    if (message == WM_INITDIALOG) {
        const auto* choice = reinterpret_cast<const CHOOSEFONTW*>(param);
        const auto* title = reinterpret_cast<const std::wstring*>(choice->lCustData);
        if (title != nullptr && !title->empty()) ::SetWindowTextW(dialog, title->c_str());
        return TRUE;  // the dialog sets the focus itself
    }
    return 0;
}

} // namespace

FileDialogAnswer Win32CommonDialogs::AskForFile(const FileDialogRequest& request) {
    std::vector<wchar_t> name(kFileNameBuffer, L'\0');
    const std::wstring preset = Widen(request.fileName);
    if (preset.size() < kFileNameBuffer) preset.copy(name.data(), preset.size());
    const std::wstring filter = FilterList(request.types);
    const std::wstring title = Widen(request.title);
    const std::wstring directory = Widen(request.initialDirectory);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = sources_.owner ? sources_.owner() : nullptr;
    // Without option E the dialog has no file types at all.
    dialog.lpstrFilter = request.types.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = request.types.empty() ? 0 : 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (request.mustExist ? OFN_FILEMUSTEXIST : 0);

    const BOOL chosen = request.save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (!chosen) return {FailureOutcome(), {}};
    name.back() = L'\0';
    return {DialogOutcome::Chosen, Narrow(name.data())};
}

FontDialogAnswer Win32CommonDialogs::AskForFont(const FontDialogRequest& request) {
    LOGFONTW font{};
    // The dialog reads the start size from the font's height in screen pixels.
    int pixelsPerInch = 96;
    if (ScreenDc screen; screen) pixelsPerInch = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
    font.lfHeight = -::MulDiv(request.tenthsOfPoint, pixelsPerInch, 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = Widen(request.faceName).substr(0, LF_FACESIZE - 1);
    face.copy(font.lfFaceName, face.size());
    const std::wstring title = Widen(request.title);

    HDC printer = sources_.printerContext ? sources_.printerContext() : nullptr;
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = sources_.owner ? sources_.owner() : nullptr;
    dialog.hDC = printer;
    dialog.lpLogFont = &font;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_SCALABLEONLY | CF_ENABLEHOOK;
    // The printer's fonts, and only the fonts both devices have, need the printer's context.
    if (printer != nullptr) dialog.Flags |= CF_PRINTERFONTS | CF_WYSIWYG;
    dialog.lpfnHook = &FontDialogHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&title);

    if (!::ChooseFontW(&dialog)) return {FailureOutcome(), {}, 0};
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return {DialogOutcome::Chosen, Narrow(font.lfFaceName), dialog.iPointSize};
}

DirectoryDialogAnswer Win32CommonDialogs::AskForDirectory(const DirectoryDialogRequest& request) {
    return forms::RunPathDialog(sources_.instance, request);
}

} // namespace nudge::win32
