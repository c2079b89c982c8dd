// The script's OLE object through COM automation (IDispatch). COM is initialised on the
// user-interface thread by Win32System before this is used.
#pragma once

#include <oaidl.h>

#include "core/automation_access.h"
#include "core/locale.h"
#include "platform/win32/com_ptr.h"

namespace nudge::win32 {

class Win32Automation final : public AutomationAccess {
public:
    bool CreateObject(const std::string& progId) override;
    void ReleaseObject() override;
    std::optional<std::string> CallMember(const std::string& member,
                                          const std::optional<std::string>& argument) override;
    bool PutProperty(const std::string& member, const std::string& value) override;

private:
    ComPtr<IDispatch> object_;
    // The truth words results are written with; read again with each new object.
    Locale locale_;
};

} // namespace nudge::win32
