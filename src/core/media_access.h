// The platform's multimedia: command strings to the media control interface (MCI), the simple
// wave player and the system's signal sounds. Texts are Windows-1252.
#pragma once

#include <cstdint>
#include <string>

namespace nudge {

struct MciAnswer {
    uint32_t code = 0;          // the result; 0 is success
    std::string returnText;     // the device's answer, cut at its first NUL
    std::string errorText;      // the system's description of the result, cut at its first NUL
};

// Flags of the simple wave player.
namespace sound_flags {
inline constexpr unsigned kSync = 0x0;   // return when the sound has ended
inline constexpr unsigned kAsync = 0x1;  // return at once
inline constexpr unsigned kLoop = 0x8;   // repeat until stopped (only together with kAsync)
} // namespace sound_flags

// Signal sounds (the message box icons), and the platform's simple beep.
namespace signal_sound {
inline constexpr unsigned kOk = 0x00;
inline constexpr unsigned kError = 0x10;
inline constexpr unsigned kQuestion = 0x20;
inline constexpr unsigned kWarning = 0x30;
inline constexpr unsigned kInformation = 0x40;
inline constexpr unsigned kSimpleBeep = 0xFFFFFFFF;
} // namespace signal_sound

class MediaAccess {
public:
    virtual ~MediaAccess() = default;
    // Sends one command string and waits for its answer (at most 200 characters). A string with
    // "wait" returns when the device has finished.
    virtual MciAnswer SendMciString(const std::string& command) = 0;
    // Plays a wave file with the simple wave player; false when the player refused it.
    virtual bool PlayWave(const std::string& file, unsigned flags) = 0;
    // Stops the wave sound that plays, if any.
    virtual void StopWave() = 0;
    // One of the signal sounds of signal_sound.
    virtual void SignalSound(unsigned type) = 0;
};

} // namespace nudge
