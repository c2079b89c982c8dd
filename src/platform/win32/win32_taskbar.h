// The taskbar icon on Win32: Shell_NotifyIconW with the hidden window F_WSSonst as the icon's
// window, id 1, and a notification message registered under the executable's name. The icon's
// picture is a copy of the icon TempPic holds, owned for as long as the icon is shown.
#pragma once

#include "platform/win32/windows_api.h"
#include <shellapi.h>

#include <functional>
#include <string>

#include "core/taskbar_access.h"
#include "platform/win32/dialog/picture.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32 {

class Win32Taskbar final : public TaskbarAccess {
public:
    struct Sources {
        std::function<HWND()> window;                  // the hidden window, loaded when it is not
        std::function<dialog::SharedPicture()> tempPic;
    };
    explicit Win32Taskbar(Sources sources) : sources_(std::move(sources)) {}
    ~Win32Taskbar() override { RemoveIcon(); }
    Win32Taskbar(const Win32Taskbar&) = delete;
    Win32Taskbar& operator=(const Win32Taskbar&) = delete;

    void ShowIcon(const std::string& tip) override;
    void SetTip(const std::string& tip) override;
    void RemoveIcon() override;
    bool IconShown() override { return message_ != 0; }
    // The registered notification message while the icon is shown; 0 otherwise.
    UINT NotificationMessage() const { return message_; }

private:
    NOTIFYICONDATAW Record(UINT flags, const std::string& tip) const;

    Sources sources_;
    HWND window_ = nullptr;
    UINT message_ = 0;
    UniqueIcon icon_;
};

} // namespace nudge::win32
