// The program the end-to-end tests of commands 20 and 37 type and press into: a captioned
// window "Tastenziel" at 100,100 (600 x 400), with an edit field over the upper half of its
// client area. Every key message of the edit field and every button message of the window's
// lower half is appended as one UTF-8 line to "tasten.txt" in the current directory, at once
// (the file is opened and closed for each line, so another process reads what came so far):
//   KEYDOWN 41 / KEYUP 41 / SYSKEYDOWN 12 / SYSKEYUP 12   the virtual key, hex
//   CHAR 00E4 |Hällo|                                       the character, hex, and the edit
//                                                           field's text after it
//   LBUTTONDOWN 120 250 0004                                client position and key flags, hex
// An argument "/sekunden=N" ends the program after N seconds (30 without it).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "platform/win32/wide.h"

namespace {

constexpr int kEditHeight = 150;
WNDPROC editProcedure = nullptr;
HWND edit = nullptr;

void Log(const std::string& line) {
    HANDLE file = ::CreateFileW(L"tasten.txt", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string bytes = line + "\r\n";
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::string Utf8(const std::wstring& text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring EditText() {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

const char* KeyMessageName(UINT message) {
    switch (message) {
    case WM_KEYDOWN: return "KEYDOWN";
    case WM_KEYUP: return "KEYUP";
    case WM_SYSKEYDOWN: return "SYSKEYDOWN";
    case WM_SYSKEYUP: return "SYSKEYUP";
    default: return nullptr;
    }
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    char line[64];
    if (const char* name = KeyMessageName(message)) {
        std::snprintf(line, sizeof line, "%s %02X", name, static_cast<unsigned>(wParam));
        Log(line);
    }
    const LRESULT result = ::CallWindowProcW(editProcedure, window, message, wParam, lParam);
    if (message == WM_CHAR) {
        std::snprintf(line, sizeof line, "CHAR %04X ", static_cast<unsigned>(wParam));
        Log(line + ("|" + Utf8(EditText()) + "|"));
    }
    return result;
}

const char* ButtonMessageName(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN: return "LBUTTONDOWN";
    case WM_LBUTTONUP: return "LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "RBUTTONDOWN";
    case WM_RBUTTONUP: return "RBUTTONUP";
    case WM_MBUTTONDOWN: return "MBUTTONDOWN";
    case WM_MBUTTONUP: return "MBUTTONUP";
    default: return nullptr;
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const char* name = ButtonMessageName(message)) {
        char line[80];
        std::snprintf(line, sizeof line, "%s %d %d %04X", name, static_cast<short>(LOWORD(lParam)),
                      static_cast<short>(HIWORD(lParam)), static_cast<unsigned>(wParam));
        Log(line);
        return 0;
    }
    switch (message) {
    case WM_TIMER: ::DestroyWindow(window); return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int seconds = 30;
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument.rfind(L"/sekunden=", 0) == 0) seconds = _wtoi(argument.c_str() + 10);
    }
    ::LocalFree(arguments);

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = &WindowProc;
    cls.hInstance = instance;
    cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = L"nudgeKeyTarget";
    ::RegisterClassExW(&cls);
    HWND window = ::CreateWindowExW(0, cls.lpszClassName, L"Tastenziel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                    600, 400, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    RECT client{};
    ::GetClientRect(window, &client);
    edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, client.right,
                             kEditHeight, window, nullptr, instance, nullptr);
    editProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
    ::SetForegroundWindow(window);
    ::SetFocus(edit);
    ::SetTimer(window, 1, static_cast<UINT>(seconds) * 1000, nullptr);
    Log("BEREIT");

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
