// The registry through the W functions; values travel as Windows-1252 text and are stored as
// UTF-16, so what the runtime writes reads the same in the registry editor.
#pragma once

#include "core/settings_access.h"

namespace nudge::win32 {

class Win32Registry final : public RegistryAccess {
public:
    std::optional<RegistryData> Read(RegistryRoot root, const std::string& key, const std::string& name) override;
    bool Write(RegistryRoot root, const std::string& key, const std::string& name, const RegistryData& data) override;
    bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) override;
    bool DeleteKey(RegistryRoot root, const std::string& key) override;
};

} // namespace nudge::win32
