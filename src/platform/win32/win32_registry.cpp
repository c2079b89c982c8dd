/*
 * Maps the runtime's registry roots to predefined keys and reads, writes and deletes values and
 * keys through the W functions. A read opens the key for querying only and fetches the value's
 * type and bytes with a size query that is retried if the value grows; text types are then
 * converted from UTF-16. A write creates the key when needed and widens text before storing it,
 * while other types keep their bytes.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// The predefined key of a root; nullptr for a root this system does not have.
HKEY RootKey(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::kClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::kCurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::kLocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::kUsers: return HKEY_USERS;
    case RegistryRoot::kCurrentConfig: return HKEY_CURRENT_CONFIG;
    case RegistryRoot::kDynData: return nullptr;  // the 95 family's; absent on the NT family
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

UniqueRegistryKey OpenKey(RegistryRoot root, const std::string& key, REGSAM access) {
    HKEY rootKey = RootKey(root);
    HKEY opened = nullptr;
    // An absent root and a failed open both give an empty key, which the callers test before use.
    if (rootKey == nullptr || ::RegOpenKeyExW(rootKey, Widen(key).c_str(), 0, access, &opened) != ERROR_SUCCESS) {
        return UniqueRegistryKey();
    }
    return UniqueRegistryKey(opened);
}

// The type and stored bytes of a value; false when it cannot be read.
bool QueryValue(HKEY key, const std::wstring& name, DWORD& type, std::vector<BYTE>& data) {
    // Four rounds of size query and read; a value that keeps growing past all of them counts as
    // unreadable.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = 0;
        if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
        data.resize(size);
        const LONG result = ::RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (result == ERROR_SUCCESS) {
            // The second call may report fewer bytes than the first; the vector is cut to what was
            // actually read.
            data.resize(size);
            return true;
        }
        // The value grew between the two calls: ask again.
        if (result != ERROR_MORE_DATA) return false;
    }
    return false;
}

} // namespace

std::optional<RegistryData> Win32Registry::Read(RegistryRoot root, const std::string& key, const std::string& name) {
    UniqueRegistryKey opened = OpenKey(root, key, KEY_QUERY_VALUE);
    if (!opened) return std::nullopt;
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!QueryValue(opened.get(), Widen(name), type, data)) return std::nullopt;
    RegistryData value;
    value.type = type;
    if (reg_type::IsText(type)) {
        // UTF-16 as stored (a stray odd byte is not a character), as Windows-1252 text.
        std::wstring text(data.size() / sizeof(wchar_t), L'\0');
        // The size is rounded down to whole UTF-16 units: 5 stored bytes give 2 characters, and 0
        // or 1 byte give empty text with nothing copied.
        if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        value.bytes = Narrow(text);
    } else {
        // Binary, number and other types travel as their raw bytes in the string.
        value.bytes.assign(reinterpret_cast<const char*>(data.data()), data.size());
    }
    return value;
}

bool Win32Registry::Write(RegistryRoot root, const std::string& key, const std::string& name, const RegistryData& data) {
    HKEY rootKey = RootKey(root);
    if (rootKey == nullptr) return false;
    HKEY created = nullptr;
    // Opens the key, or creates it and any missing keys along the path, with only the right to set
    // values.
    if (::RegCreateKeyExW(rootKey, Widen(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          &created, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    UniqueRegistryKey opened(created);
    const std::wstring valueName = Widen(name);
    if (reg_type::IsText(data.type)) {
        const std::wstring text = Widen(data.bytes);
        // The size is two bytes per UTF-16 unit with no terminator counted: "abc" is stored as 6
        // bytes.
        return ::RegSetValueExW(opened.get(), valueName.c_str(), 0, data.type, reinterpret_cast<const BYTE*>(text.data()),
                                static_cast<DWORD>(text.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    return ::RegSetValueExW(opened.get(), valueName.c_str(), 0, data.type,
                            reinterpret_cast<const BYTE*>(data.bytes.data()),
                            static_cast<DWORD>(data.bytes.size())) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
    UniqueRegistryKey opened = OpenKey(root, key, KEY_SET_VALUE);
    return opened && ::RegDeleteValueW(opened.get(), Widen(name).c_str()) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteKey(RegistryRoot root, const std::string& key) {
    HKEY rootKey = RootKey(root);
    // An empty key is refused rather than passed on; RegDeleteKeyW removes only a key that has no
    // subkeys.
    return rootKey != nullptr && !key.empty() && ::RegDeleteKeyW(rootKey, Widen(key).c_str()) == ERROR_SUCCESS;
}

} // namespace nudge::win32
