#include "platform/win32/win32_fonts.h"

#include "platform/win32/windows_api.h"

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// How long one window may take over the news before it is given up on.
constexpr UINT kFontChangeTimeoutMs = 2000;

} // namespace

bool Win32Fonts::AddFont(const std::string& resourcePath, const std::string& fontPath) {
    const std::wstring resource = Widen(resourcePath);
    // Over an existing resource file the call fails and leaves that file as it is; the font is
    // added from it all the same.
    const bool existed = ::GetFileAttributesW(resource.c_str()) != INVALID_FILE_ATTRIBUTES;
    const bool made = ::CreateScalableFontResourceW(0, resource.c_str(), Widen(fontPath).c_str(), nullptr) != 0;
    if (::AddFontResourceW(resource.c_str()) > 0) return true;
    // A file that is no font leaves no resource file of ours behind.
    if (made && !existed) ::DeleteFileW(resource.c_str());
    return false;
}

bool Win32Fonts::RemoveFont(const std::string& resourcePath) {
    return ::RemoveFontResourceW(Widen(resourcePath).c_str()) != 0;
}

void Win32Fonts::AnnounceFontChange() {
    // Not SendMessage: one window that hangs would hang the script with it.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, kFontChangeTimeoutMs, &result);
}

} // namespace nudge::win32
