#include "platform/win32/win32_taskbar.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

constexpr UINT kIconId = 1;

// The executable's file name without folder and extension: the name the notification message
// is registered under, the same for every run of the same program.
std::wstring ProgramName() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    return name;
}

} // namespace

NOTIFYICONDATAW Win32Taskbar::Record(UINT flags, const std::string& tip) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = message_;
    data.hIcon = icon_.get();
    const std::wstring wide = Widen(tip);
    // The field ends with a zero; the tip is already cut to fit.
    wide.copy(data.szTip, std::min(wide.size(), std::size(data.szTip) - 1));
    return data;
}

void Win32Taskbar::ShowIcon(const std::string& tip) {
    RemoveIcon();
    window_ = sources_.window();
    message_ = ::RegisterWindowMessageW(ProgramName().c_str());
    // The icon is copied: TempPic's picture may go while the icon stays.
    const dialog::SharedPicture picture = sources_.tempPic();
    if (picture && picture->Type() == PICTYPE_ICON) {
        icon_.reset(::CopyIcon(reinterpret_cast<HICON>(picture->Handle())));
    }
    NOTIFYICONDATAW data = Record(NIF_MESSAGE | NIF_ICON | NIF_TIP, tip);
    // A refusal (no taskbar) is not reported: the icon counts as shown.
    ::Shell_NotifyIconW(NIM_ADD, &data);
}

void Win32Taskbar::SetTip(const std::string& tip) {
    if (message_ == 0) return;
    NOTIFYICONDATAW data = Record(NIF_TIP, tip);
    ::Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Win32Taskbar::RemoveIcon() {
    if (window_ != nullptr) {
        NOTIFYICONDATAW data = Record(0, {});
        ::Shell_NotifyIconW(NIM_DELETE, &data);
    }
    window_ = nullptr;
    message_ = 0;
    icon_.reset();
}

} // namespace nudge::win32
