/*
 * Closes the owned alias with one MCI command string, then clears it; an empty alias has nothing
 * to close.
 */
#include "platform/win32/mci_device.h"

#include "platform/win32/windows_api.h"

#include <mmsystem.h>

namespace nudge::win32 {

void MciDevice::Close() {
    if (alias_.empty()) return;
    ::mciSendStringW((L"close " + alias_).c_str(), nullptr, 0, nullptr);
    alias_.clear();
}

} // namespace nudge::win32
