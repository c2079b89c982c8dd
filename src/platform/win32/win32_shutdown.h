// Ending the session and suspending the machine: ExitWindowsEx with the shutdown privilege,
// SetSuspendState.
#pragma once

#include "core/system_access.h"

namespace nudge::win32 {

class Win32Shutdown final : public ShutdownAccess {
public:
    void EnableShutdownPrivilege() override;
    bool EndSession(unsigned flags, std::string& errorText) override;
    bool Suspend(bool hibernate) override;
};

} // namespace nudge::win32
