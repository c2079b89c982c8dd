// The program's one icon in the notification area of the taskbar. Its picture is the one the
// dialogs' TempPic holds when it is shown; presses on it come back as notifications (the mouse
// message numbers 513 to 518 and others) to the runtime.
#pragma once

#include <string>

namespace nudge {

class TaskbarAccess {
public:
    virtual ~TaskbarAccess() = default;
    // Adds the icon with the picture TempPic holds and the tooltip (Windows-1252, at most 63
    // characters). The icon counts as shown even when the shell refuses it.
    virtual void ShowIcon(const std::string& tip) = 0;
    // Changes the tooltip of the shown icon; the picture stays.
    virtual void SetTip(const std::string& tip) = 0;
    // Removes the icon; nothing when none is shown.
    virtual void RemoveIcon() = 0;
    virtual bool IconShown() = 0;
};

} // namespace nudge
