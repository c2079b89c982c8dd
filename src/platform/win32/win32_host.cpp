#include "platform/win32/win32_host.h"

#include <vector>

#include "core/events.h"
#include "core/runtime.h"
#include "core/status_commands.h"
#include "core/wait_commands.h"
#include "vars/number_text.h"
#include "platform/win32/forms/input_box.h"
#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

char LocaleChar(LCTYPE type, char fallback) {
    wchar_t buffer[8] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8) <= 1) return fallback;
    const std::string narrow = Narrow(buffer);
    return narrow.empty() ? fallback : narrow[0];
}

// A text setting of the user's locale; the fallback when it cannot be read.
std::string LocaleText(LCTYPE type, const std::string& fallback) {
    wchar_t buffer[128] = {};
    const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 128);
    if (length <= 1) return fallback;
    return Narrow(std::wstring_view(buffer, static_cast<size_t>(length - 1)));
}

// A number setting of the user's locale; the fallback when it cannot be read.
int LocaleNumber(LCTYPE type, int fallback) {
    DWORD value = 0;
    const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                                        sizeof value / sizeof(wchar_t));
    return length > 0 ? static_cast<int>(value) : fallback;
}

} // namespace

Win32Host::Win32Host(HINSTANCE instance)
    : instance_(instance), statusWindow_(instance, [this] {
          if (runtime_ == nullptr) return;
          PressStatusCancel(*runtime_, [this](bool enabled) { statusWindow_.EnableCancel(enabled); });
      }) {}

std::optional<std::string> Win32Host::AskForText(const std::string& prompt, const std::string& value,
                                                 const std::string& caption, bool hidden) {
    return forms::RunInputBox(instance_, prompt, value, caption, hidden);
}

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
    // The truth words and those of "Yes/No" and "On/Off" are OLE Automation's texts in the
    // user's language; the German ones are the Locale's defaults.
    if (PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())) != LANG_GERMAN) {
        const Locale english = Locale::English();
        locale.trueWord = english.trueWord;
        locale.falseWord = english.falseWord;
        locale.yesWord = english.yesWord;
        locale.noWord = english.noWord;
        locale.onWord = english.onWord;
        locale.offWord = english.offWord;
    }

    locale.dateSeparator = LocaleText(LOCALE_SDATE, locale.dateSeparator);
    locale.timeSeparator = LocaleText(LOCALE_STIME, locale.timeSeparator);
    locale.shortDatePattern = LocaleText(LOCALE_SSHORTDATE, locale.shortDatePattern);
    locale.longDatePattern = LocaleText(LOCALE_SLONGDATE, locale.longDatePattern);
    locale.timePattern = LocaleText(LOCALE_STIMEFORMAT, locale.timePattern);
    static constexpr LCTYPE kMonthNames[12] = {
        LOCALE_SMONTHNAME1, LOCALE_SMONTHNAME2, LOCALE_SMONTHNAME3, LOCALE_SMONTHNAME4,
        LOCALE_SMONTHNAME5, LOCALE_SMONTHNAME6, LOCALE_SMONTHNAME7, LOCALE_SMONTHNAME8,
        LOCALE_SMONTHNAME9, LOCALE_SMONTHNAME10, LOCALE_SMONTHNAME11, LOCALE_SMONTHNAME12};
    static constexpr LCTYPE kMonthAbbreviations[12] = {
        LOCALE_SABBREVMONTHNAME1, LOCALE_SABBREVMONTHNAME2, LOCALE_SABBREVMONTHNAME3, LOCALE_SABBREVMONTHNAME4,
        LOCALE_SABBREVMONTHNAME5, LOCALE_SABBREVMONTHNAME6, LOCALE_SABBREVMONTHNAME7, LOCALE_SABBREVMONTHNAME8,
        LOCALE_SABBREVMONTHNAME9, LOCALE_SABBREVMONTHNAME10, LOCALE_SABBREVMONTHNAME11, LOCALE_SABBREVMONTHNAME12};
    for (size_t m = 0; m < 12; ++m) {
        locale.monthNames[m] = LocaleText(kMonthNames[m], locale.monthNames[m]);
        locale.monthAbbreviations[m] = LocaleText(kMonthAbbreviations[m], locale.monthAbbreviations[m]);
    }
    // Windows numbers the days from Monday (LOCALE_SDAYNAME1); the Locale from Sunday.
    static constexpr LCTYPE kDayNames[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                                            LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
    static constexpr LCTYPE kDayAbbreviations[7] = {
        LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2, LOCALE_SABBREVDAYNAME3,
        LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5, LOCALE_SABBREVDAYNAME6};
    for (size_t d = 0; d < 7; ++d) {
        locale.dayNames[d] = LocaleText(kDayNames[d], locale.dayNames[d]);
        locale.dayAbbreviations[d] = LocaleText(kDayAbbreviations[d], locale.dayAbbreviations[d]);
    }
    // Empty designators are valid (24-hour locales): no fallback for them.
    locale.amDesignator = LocaleText(LOCALE_S1159, "");
    locale.pmDesignator = LocaleText(LOCALE_S2359, "");
    locale.currencySymbol = LocaleText(LOCALE_SCURRENCY, locale.currencySymbol);
    locale.currencyPositivePattern = LocaleNumber(LOCALE_ICURRENCY, locale.currencyPositivePattern);
    locale.currencyNegativePattern = LocaleNumber(LOCALE_INEGCURR, locale.currencyNegativePattern);
    locale.currencyDigits = LocaleNumber(LOCALE_ICURRDIGITS, locale.currencyDigits);
    return locale;
}

double Win32Host::SecondsSinceMidnight() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond + now.wMilliseconds / 1000.0;
}

double Win32Host::TwipsPerPixelX() { return ReadScreenMetrics().twipsPerPixelX; }

std::string Win32Host::OemToAnsi(std::string_view text) {
    if (text.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return Narrow(wide);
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
        if (forms::RouteDialogMessage(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void Win32Host::Attach(Runtime& rt) {
    runtime_ = &rt;
    hiddenForm_.onTimer = [this](UINT_PTR id) {
        if (runtime_ == nullptr) return;
        if (id == HiddenForm::kDeferredTimer) {
            ::KillTimer(hiddenForm_.Handle(), id);
            RunDeferred(*runtime_);
        } else if (id == HiddenForm::kWaitTimer) {
            WaitTick(*runtime_);
        } else if (id == HiddenForm::kIntervalTimer) {
            IntervalTick(*runtime_);
        }
    };
}

void Win32Host::ArmDeferredTimer() {
    hiddenForm_.Load(instance_);
    ::SetTimer(hiddenForm_.Handle(), HiddenForm::kDeferredTimer, 1, nullptr);
}

void Win32Host::StopTimers() {
    if (!hiddenForm_.Handle()) return;
    ::KillTimer(hiddenForm_.Handle(), HiddenForm::kWaitTimer);
    ::KillTimer(hiddenForm_.Handle(), HiddenForm::kIntervalTimer);
}

void Win32Host::StartWaitTimer(int milliseconds) {
    hiddenForm_.Load(instance_);
    ::SetTimer(hiddenForm_.Handle(), HiddenForm::kWaitTimer, static_cast<UINT>(milliseconds), nullptr);
}

void Win32Host::StopWaitTimer() {
    if (hiddenForm_.Handle()) ::KillTimer(hiddenForm_.Handle(), HiddenForm::kWaitTimer);
}

void Win32Host::StartIntervalTimer(int milliseconds) {
    hiddenForm_.Load(instance_);
    ::SetTimer(hiddenForm_.Handle(), HiddenForm::kIntervalTimer, static_cast<UINT>(milliseconds), nullptr);
}

void Win32Host::StopIntervalTimer() {
    if (hiddenForm_.Handle()) ::KillTimer(hiddenForm_.Handle(), HiddenForm::kIntervalTimer);
}

std::string Win32Host::ForegroundWindowTitle() {
    HWND window = ::GetForegroundWindow();
    if (window == nullptr) return {};
    wchar_t buffer[100] = {};
    const int length = ::GetWindowTextW(window, buffer, 100);
    return length > 0 ? Narrow(std::wstring_view(buffer, static_cast<size_t>(length))) : std::string();
}

namespace {

// Depth-first from `first` along its siblings, each window before its children.
std::string SearchWindows(HWND first, const std::function<bool(const std::string&)>& matches) {
    for (HWND window = first; window != nullptr; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if ((::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0) {
            wchar_t buffer[300] = {};
            const int length = ::GetWindowTextW(window, buffer, 300);
            if (length > 0) {
                std::string title = Narrow(std::wstring_view(buffer, static_cast<size_t>(length)));
                if (matches(title)) return title;
            }
        }
        std::string found = SearchWindows(::GetWindow(window, GW_CHILD), matches);
        if (!found.empty()) return found;
    }
    return {};
}

} // namespace

std::string Win32Host::FindWindowTitle(const std::function<bool(const std::string&)>& matches) {
    return SearchWindows(::GetWindow(::GetDesktopWindow(), GW_CHILD), matches);
}

double Win32Host::LocalNow() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return DateSerial(now.wYear, now.wMonth, now.wDay) + TimeSerial(now.wHour, now.wMinute, now.wSecond);
}

void Win32Host::SetBusyMousePointer() { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }

void Win32Host::SetNormalMousePointer() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

void Win32Host::EndProcess(int exitCode) { ::ExitProcess(static_cast<UINT>(exitCode)); }

} // namespace nudge::win32
