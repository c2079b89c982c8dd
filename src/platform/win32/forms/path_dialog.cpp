#include "platform/win32/forms/path_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/folder_browser.h"
#include "platform/win32/forms/folder_list.h"
#include "platform/win32/forms/form.h"
#include "platform/win32/wide.h"

namespace nudge::win32::forms {
namespace {

constexpr const char* kCaption = "Bitte Verzeichnis w\xE4hlen";
constexpr const char* kBrowseTip = "Direktauswahl mit Netzwerk";

// "C:" of a path that starts with a drive letter; empty otherwise.
std::wstring DriveOf(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return {static_cast<wchar_t>(::towupper(path[0])), L':'};
    return {};
}

// Keeps the system from asking for a medium while drives are looked at.
class QuietDriveErrors {
public:
    QuietDriveErrors() : old_(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietDriveErrors() { ::SetErrorMode(old_); }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

private:
    UINT old_;
};

// The drives of the system as the drive list shows them: «c: [label]». Removable drives are not
// asked for their label, which would wait for a medium.
struct Drive {
    std::wstring drive;  // "C:"
    std::wstring text;
};

std::vector<Drive> Drives() {
    std::vector<Drive> drives;
    wchar_t roots[512] = {};
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(roots) - 1), roots);
    if (length == 0 || length >= std::size(roots)) return drives;
    QuietDriveErrors quiet;
    for (const wchar_t* root = roots; *root != L'\0'; root += ::lstrlenW(root) + 1) {
        Drive drive;
        drive.drive = DriveOf(root);
        if (drive.drive.empty()) continue;
        drive.text = {static_cast<wchar_t>(::towlower(root[0])), L':'};
        wchar_t label[MAX_PATH + 1] = {};
        if (::GetDriveTypeW(root) != DRIVE_REMOVABLE &&
            ::GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0) && label[0] != L'\0') {
            drive.text += L" [" + std::wstring(label) + L"]";
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

// The picture of the button to the folder browser: the shell's network icon.
UniqueIcon BrowseIcon() {
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof(info);
    if (SUCCEEDED(::SHGetStockIconInfo(SIID_MYNETWORK, SHGSI_ICON | SHGSI_LARGEICON, &info)) && info.hIcon != nullptr) {
        return UniqueIcon(info.hIcon);
    }
    // Where the shell has no such stock icon, a folder.
    SHFILEINFOW file{};
    if (::SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &file, sizeof(file),
                         SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES) != 0) {
        return UniqueIcon(file.hIcon);
    }
    return UniqueIcon();
}

class PathDialog {
public:
    PathDialog(HINSTANCE instance, const DirectoryDialogRequest& request)
        : request_(request), form_(instance, "PathDlg", 4350, 5145, kCaption), browseIcon_(BrowseIcon()),
          listFont_(MakeFont(L"MS Sans Serif", 8.25, form_.Dpi())) {}

    DirectoryDialogAnswer Run();

private:
    void Build();
    void ShowDrive(const std::wstring& drive);
    void DriveChosen();
    void OpenEntry(int index);
    void Browse();
    void RefreshPathLine();
    void Confirm();
    void SelectPathLine();
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnKey(const MSG& msg);

    const DirectoryDialogRequest& request_;
    Form form_;
    UniqueIcon browseIcon_;
    UniqueGdiObject listFont_;
    std::optional<FolderList> folders_;
    std::vector<Drive> drives_;
    HWND driveList_ = nullptr;
    HWND folderList_ = nullptr;
    HWND pathLine_ = nullptr;
    HWND tooltip_ = nullptr;
    DirectoryDialogAnswer answer_{DialogOutcome::Cancelled, {}};
};

void PathDialog::Build() {
    // No system menu: the dialog has neither a close box nor a window menu.
    HWND window = form_.Handle();
    ::SetWindowLongPtrW(window, GWL_STYLE, ::GetWindowLongPtrW(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_SYSMENU));
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    // The list measures its entries while it is made, so the handler is there first.
    form_.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return OnMessage(message, wParam, lParam, result);
    };
    form_.Add("Label1", ControlKind::CentredLabel, {120, 60, 4095, 675}, request_.prompt);
    HWND picture = form_.Add("Image2", ControlKind::Picture, {120, 675, 480, 480});
    form_.SetIcon("Image2", browseIcon_.get());
    driveList_ = form_.Add("Drive1", ControlKind::DropDownList, {660, 780, 3555, 315});
    folderList_ = form_.Add("Dir1", ControlKind::OwnerDrawList, {660, 1080, 3555, 2790});
    form_.Add("Label2", ControlKind::Label, {660, 3960, 3555, 240}, "Verzeichnis:");
    pathLine_ = form_.Add("Text1", ControlKind::TextBox, {660, 4200, 3555, 315});
    form_.Add("B_OK", ControlKind::DefaultButton, {1500, 4680, 1275, 375}, "&OK");
    form_.Add("B_Cancel", ControlKind::CancelButton, {2940, 4680, 1275, 375}, "&Abbrechen");
    if (folderList_ != nullptr) folders_.emplace(folderList_);

    drives_ = Drives();
    for (const Drive& drive : drives_) {
        ::SendMessageW(driveList_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.text.c_str()));
    }
    ShowDrive(Widen(request_.drive));

    if (picture != nullptr) {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        // Owned by the dialog, so it goes with it.
        tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                     nullptr, nullptr);
        std::wstring tip = Widen(kBrowseTip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window;
        tool.uId = reinterpret_cast<UINT_PTR>(picture);
        tool.lpszText = tip.data();
        if (tooltip_ != nullptr) ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // The folder list opens at the start directory; at the current one when that is missing.
    form_.SetText("Text1", request_.startDirectory);
    if (folders_ && !folders_->SetPath(Widen(request_.startDirectory))) {
        folders_->SetPath(Widen(request_.fallbackDirectory));
    }

    form_.onClick = [this](const std::string& name) {
        if (name == "B_OK") {
            Confirm();
        } else if (name == "B_Cancel") {
            answer_ = {DialogOutcome::Cancelled, {}};
            form_.EndModal();
        } else if (name == "Image2") {
            Browse();
        }
    };
    form_.onKeyMessage = [this](const MSG& msg) { return OnKey(msg); };
    form_.onActivate = [this] { SelectPathLine(); };
}

void PathDialog::ShowDrive(const std::wstring& drive) {
    for (size_t i = 0; i < drives_.size(); ++i) {
        if (::lstrcmpiW(drives_[i].drive.c_str(), drive.c_str()) == 0) {
            ::SendMessageW(driveList_, CB_SETCURSEL, i, 0);
            return;
        }
    }
}

// A drive chosen in the drive list: the folder list goes to its root. A drive that cannot be
// shown (no medium) leaves the folder list, and the drive list goes back to its drive.
void PathDialog::DriveChosen() {
    const LRESULT index = ::SendMessageW(driveList_, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<size_t>(index) >= drives_.size() || !folders_) return;
    bool shown = false;
    {
        QuietDriveErrors quiet;
        shown = folders_->SetPath(drives_[static_cast<size_t>(index)].drive + L"\\");
    }
    if (shown) {
        RefreshPathLine();
    } else {
        ShowDrive(DriveOf(folders_->Path()));
    }
}

void PathDialog::OpenEntry(int index) {
    if (!folders_ || index < 0) return;
    if (folders_->SetPath(folders_->PathOfEntry(index))) RefreshPathLine();
}

void PathDialog::Browse() {
    const std::string chosen = BrowseForFolder(form_.Handle(), Narrow(folders_ ? folders_->Path() : std::wstring()),
                                               request_.prompt);
    if (chosen.empty() || !folders_) return;
    const std::wstring path = Widen(chosen);
    if (folders_->SetPath(path)) {
        ShowDrive(DriveOf(path));
        RefreshPathLine();
    }
}

// The path line shows the folder list's folder with a trailing "\", then the fixed subfolder.
void PathDialog::RefreshPathLine() {
    if (!folders_) return;
    std::wstring line = WithBackslash(folders_->Path());
    if (!request_.subdirectory.empty()) line = WithBackslash(line + Widen(request_.subdirectory));
    ::SetWindowTextW(pathLine_, line.c_str());
}

void PathDialog::SelectPathLine() {
    ::SetFocus(pathLine_);
    ::SendMessageW(pathLine_, EM_SETSEL, 0, -1);
}

void PathDialog::Confirm() {
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    const DirectoryCheck check = request_.check ? request_.check(form_.Text("Text1")) : DirectoryCheck{};
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    if (check.valid) {
        answer_ = {DialogOutcome::Chosen, check.path};
        form_.EndModal();
        return;
    }
    ::MessageBeep(MB_OK);
    ::MessageBoxW(form_.Handle(), Widen(check.message).c_str(), Widen(kCaption).c_str(), MB_OK | MB_ICONWARNING);
    SelectPathLine();
}

bool PathDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType != ODT_LISTBOX) return false;
        measure->itemHeight = static_cast<UINT>(FolderList::EntryHeight(static_cast<HFONT>(listFont_.get())));
        result = TRUE;
        return true;
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->hwndItem != folderList_ || !folders_) return false;
        folders_->Draw(*draw);
        result = TRUE;
        return true;
    }
    case WM_COMMAND: {
        const HWND from = reinterpret_cast<HWND>(lParam);
        if (from == folderList_ && HIWORD(wParam) == LBN_DBLCLK) {
            OpenEntry(static_cast<int>(::SendMessageW(folderList_, LB_GETCURSEL, 0, 0)));
            return true;
        }
        if (from == driveList_ && HIWORD(wParam) == CBN_SELCHANGE) {
            DriveChosen();
            return true;
        }
        return false;
    }
    case WM_CLOSE:
        answer_ = {DialogOutcome::Cancelled, {}};
        form_.EndModal();
        return true;
    default: return false;
    }
}

// Enter in the folder list opens the chosen entry (instead of pressing OK); Alt+F4 cancels,
// as the dialog has no window menu to do it.
bool PathDialog::OnKey(const MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == folderList_) {
        OpenEntry(static_cast<int>(::SendMessageW(folderList_, LB_GETCURSEL, 0, 0)));
        return true;
    }
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) {
        answer_ = {DialogOutcome::Cancelled, {}};
        form_.EndModal();
        return true;
    }
    return false;
}

DirectoryDialogAnswer PathDialog::Run() {
    if (form_.Handle() == nullptr) return {DialogOutcome::Failed, {}};
    Build();
    // The path line follows the folder list from the start.
    RefreshPathLine();
    form_.CentreOnScreen();
    form_.ShowModal();
    return answer_;
}

} // namespace

DirectoryDialogAnswer RunPathDialog(HINSTANCE instance, const DirectoryDialogRequest& request) {
    PathDialog dialog(instance, request);
    return dialog.Run();
}

} // namespace nudge::win32::forms
