// A small program for the end-to-end tests of command 4: appends its arguments, joined by "|",
// as one line to "aufrufe.txt" in its current directory. An argument "/warte=MS" makes it wait
// that many milliseconds first (and is written like any other).
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/win32/wide.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring line;
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument.rfind(L"/warte=", 0) == 0) ::Sleep(static_cast<DWORD>(_wtoi(argument.c_str() + 7)));
        if (i > 1) line += L'|';
        line += argument;
    }
    ::LocalFree(arguments);
    const std::string bytes = nudge::win32::Narrow(line) + "\r\n";
    HANDLE file = ::CreateFileW(L"aufrufe.txt", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return 0;
}
