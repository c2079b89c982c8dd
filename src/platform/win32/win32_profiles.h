// INI files through the platform's profile functions (the W versions; the platform reads and
// writes the files in the machine's ANSI code page and applies its own caching and places).
#pragma once

#include "core/settings_access.h"

namespace nudge::win32 {

class Win32Profiles final : public ProfileAccess {
public:
    std::string Read(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& defaultValue, size_t bufferChars) override;
    bool Write(const std::string& file, const std::string& section, const std::optional<std::string>& key,
               const std::optional<std::string>& value) override;
};

} // namespace nudge::win32
