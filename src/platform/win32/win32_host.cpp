#include "platform/win32/win32_host.h"

#include <vector>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

char LocaleChar(LCTYPE type, char fallback) {
    wchar_t buffer[8] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8) <= 1) return fallback;
    const std::string narrow = Narrow(buffer);
    return narrow.empty() ? fallback : narrow[0];
}

} // namespace

std::string Win32Host::EnvironmentVariable(const std::string& name) {
    const std::wstring wide = Widen(name);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

Locale Win32Host::UserLocale() {
    Locale locale;
    locale.decimalSeparator = LocaleChar(LOCALE_SDECIMAL, '.');
    locale.thousandsSeparator = LocaleChar(LOCALE_STHOUSAND, ',');
    if (PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())) == LANG_GERMAN) {
        locale.trueWord = "Wahr";
        locale.falseWord = "Falsch";
    } else {
        locale.trueWord = "True";
        locale.falseWord = "False";
    }
    return locale;
}

int Win32Host::SecondsSinceMidnight() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

int Win32Host::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    // The mouse pointer is the normal arrow while a message box is up, then comes back.
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    const int answer = ::MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(),
                                     style | MB_SETFOREGROUND | MB_TASKMODAL);
    ::SetCursor(previous);
    return answer;
}

void Win32Host::PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the request for the main message loop, which ends the program.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void Win32Host::SetNormalMousePointer() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

void Win32Host::EndProcess(int exitCode) { ::ExitProcess(static_cast<UINT>(exitCode)); }

} // namespace nudge::win32
