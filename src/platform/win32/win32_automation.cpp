#include "platform/win32/win32_automation.h"

namespace nudge::win32 {

// Work in progress: no object can be created yet.
bool Win32Automation::CreateObject(const std::string&) { return false; }
void Win32Automation::ReleaseObject() {}
std::optional<std::string> Win32Automation::CallMember(const std::string&, const std::optional<std::string>&) {
    return std::nullopt;
}
bool Win32Automation::PutProperty(const std::string&, const std::string&) { return false; }

} // namespace nudge::win32
