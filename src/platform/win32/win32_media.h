// Multimedia command strings through the media control interface.
#pragma once

#include "core/media_access.h"

namespace nudge::win32 {

class Win32Media final : public MediaAccess {
public:
    MciAnswer SendMciString(const std::string& command) override;
};

} // namespace nudge::win32
