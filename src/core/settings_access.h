// The platform's settings stores as the settings commands see them: the registry and INI files.
// Texts are Windows-1252 script text; the Win32 layer converts them at the boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nudge {

// The root keys scripts can name.
enum class RegistryRoot {
    kClassesRoot,
    kCurrentUser,
    kLocalMachine,
    kUsers,
    kCurrentConfig,
    kDynData,  // exists only on the 95 family of Windows; see ReadRegistryValue
};

// Registry value types; the values are the platform's (REG_...), because they are stored.
namespace reg_type {
inline constexpr uint32_t kString = 1;
inline constexpr uint32_t kExpandString = 2;
inline constexpr uint32_t kBinary = 3;
inline constexpr uint32_t kDword = 4;
inline constexpr uint32_t kMultiString = 7;
inline bool IsText(uint32_t type) { return type == kString || type == kExpandString || type == kMultiString; }
} // namespace reg_type

// A value as the ANSI registry functions see it: text types as Windows-1252 text including
// their terminating zero(s) as stored, every other type as its raw bytes.
struct RegistryData {
    uint32_t type = reg_type::kString;
    std::string bytes;
};

class RegistryAccess {
public:
    virtual ~RegistryAccess() = default;
    // Key paths are relative to the root, without a leading "\". An empty value name is the
    // key's default value.
    // The value; nullopt when the key cannot be opened for reading or the value not read.
    virtual std::optional<RegistryData> Read(RegistryRoot root, const std::string& key,
                                             const std::string& name) = 0;
    // Opens the key, creating every missing level, and stores the value; false on failure.
    virtual bool Write(RegistryRoot root, const std::string& key, const std::string& name,
                       const RegistryData& data) = 0;
    virtual bool DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) = 0;
    // Deletes the key itself (whether one with subkeys can go is the platform's answer).
    virtual bool DeleteKey(RegistryRoot root, const std::string& key) = 0;
};

// The platform's profile functions for INI files: they choose the file's place (a name
// without a directory is in the Windows directory), its format and its caching.
class ProfileAccess {
public:
    virtual ~ProfileAccess() = default;
    // GetPrivateProfileString into a buffer of `bufferChars` characters: the value of the
    // key, or the default when file, section or key are missing, cut by the platform to fit.
    virtual std::string Read(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue, size_t bufferChars) = 0;
    // WritePrivateProfileString; nullopt is the platform's null pointer (no key: the section
    // is deleted; no value: the key is deleted). False when the platform reports a failure.
    virtual bool Write(const std::string& file, const std::string& section, const std::optional<std::string>& key,
                       const std::optional<std::string>& value) = 0;
};

} // namespace nudge
