/*
 * Reads and writes INI entries by widening every argument and calling the platform's private
 * profile functions, narrowing what is read back.
 */
#include "platform/win32/win32_profiles.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide.h"

namespace nudge::win32 {

std::string Win32Profiles::Read(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& defaultValue, size_t bufferChars) {
    // One spare, zeroed slot past the size given to the platform keeps the buffer terminated even
    // when the text fills it.
    std::vector<wchar_t> buffer(bufferChars + 1, L'\0');
    const DWORD length =
        ::GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(defaultValue).c_str(),
                                   buffer.data(), static_cast<DWORD>(bufferChars), Widen(file).c_str());
    // The returned count leaves out the terminator; clamping it to bufferChars keeps the view
    // inside the buffer.
    return Narrow(std::wstring_view(buffer.data(), std::min<size_t>(length, bufferChars)));
}

bool Win32Profiles::Write(const std::string& file, const std::string& section, const std::optional<std::string>& key,
                          const std::optional<std::string>& value) {
    const std::wstring wideKey = key ? Widen(*key) : std::wstring();
    const std::wstring wideValue = value ? Widen(*value) : std::wstring();
    // A missing key passes nullptr, which removes the whole section; a missing value removes only
    // that key.
    return ::WritePrivateProfileStringW(Widen(section).c_str(), key ? wideKey.c_str() : nullptr,
                                        value ? wideValue.c_str() : nullptr, Widen(file).c_str()) != FALSE;
}

} // namespace nudge::win32
