// The script's OLE object through COM automation (IDispatch).
#pragma once

#include "core/automation_access.h"

namespace nudge::win32 {

class Win32Automation final : public AutomationAccess {
public:
    bool CreateObject(const std::string& progId) override;
    void ReleaseObject() override;
    std::optional<std::string> CallMember(const std::string& member,
                                          const std::optional<std::string>& argument) override;
    bool PutProperty(const std::string& member, const std::string& value) override;
};

} // namespace nudge::win32
