// Multimedia on Win32: command strings through the media control interface (mciSendStringW,
// with mciGetErrorStringW's text for a failure), wave files through PlaySoundW, signal sounds
// through MessageBeep. Devices that command strings open are held as MciDevice objects.
#pragma once

#include <map>
#include <string>

#include "core/media_access.h"
#include "platform/win32/mci_device.h"

namespace nudge::win32 {

class Win32Media final : public MediaAccess {
public:
    MciAnswer SendMciString(const std::string& command) override;
    bool PlayWave(const std::string& file, unsigned flags) override;
    void StopWave() override;
    void SignalSound(unsigned type) override;

private:
    // Takes note of a successful open with an alias, or of the close of one.
    void Track(const std::wstring& command);
    // The devices opened through SendMciString by their alias (lower case); whatever the
    // strings leave open is closed when this object goes.
    std::map<std::wstring, MciDevice> devices_;
};

} // namespace nudge::win32
