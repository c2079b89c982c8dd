// The platform's multimedia: command strings to the media control interface (MCI). Texts are
// Windows-1252.
#pragma once

#include <cstdint>
#include <string>

namespace nudge {

struct MciAnswer {
    uint32_t code = 0;          // the result; 0 is success
    std::string returnText;     // the device's answer, cut at its first NUL
    std::string errorText;      // the system's description of the result, cut at its first NUL
};

class MediaAccess {
public:
    virtual ~MediaAccess() = default;
    // Sends one command string and waits for its answer (at most 200 characters).
    virtual MciAnswer SendMciString(const std::string& command) = 0;
};

} // namespace nudge
