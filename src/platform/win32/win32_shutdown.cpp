#include "platform/win32/win32_shutdown.h"

#include "platform/win32/windows_api.h"

#include <powrprof.h>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_files.h"  // SystemErrorText

namespace nudge::win32 {

void Win32Shutdown::EnableShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
    const UniqueHandle owned(token);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!::LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid)) return;
    // Without the privilege the request that follows fails and says so; nothing to report here.
    ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
}

bool Win32Shutdown::EndSession(unsigned flags, std::string& errorText) {
    if (::ExitWindowsEx(flags, 0)) return true;
    errorText = SystemErrorText(::GetLastError());
    return false;
}

bool Win32Shutdown::Suspend(bool hibernate) {
    // Returns after the machine woke up again.
    return ::SetSuspendState(hibernate ? TRUE : FALSE, FALSE, FALSE) != FALSE;
}

} // namespace nudge::win32
