/*
 * Wires the interpreter's platform services together on Win32 and runs the thread's message queue
 * for them. The constructor builds each service with callbacks into the host, such as the
 * runtime's title for print jobs, the dialogs' TempPic and the hidden form's handle, so the
 * services reach one another through the host and not by holding each other. Attach has to follow
 * construction: it stores the runtime and connects the hidden form's session-end, DDE, taskbar and
 * timer callbacks to it. All three timers live on the hidden form, which is loaded before one is
 * set, and PumpMessages leaves a quit request in the queue for the main loop.
 */
#include "platform/win32/win32_host.h"

#include <vector>

#include "commands/status_commands.h"
#include "commands/wait_commands.h"
#include "core/end_program.h"
#include "core/events.h"
#include "core/runtime.h"
#include "platform/win32/forms/group_choice.h"
#include "platform/win32/forms/input_box.h"
#include "platform/win32/user_locale.h"
#include "platform/win32/wide.h"
#include "shell/taskbar_command.h"
#include "vars/number_text.h"

namespace nudge::win32 {

Win32Host::Win32Host(HINSTANCE instance)
    : instance_(instance), statusWindow_(instance, [this] {
          // Until Attach has given a runtime, pressing the status window's cancel button does
          // nothing.
          if (runtime_ == nullptr) return;
          // PressStatusCancel is handed a function that turns this window's cancel button on or
          // off.
          PressStatusCancel(*runtime_, [this](bool enabled) { statusWindow_.EnableCancel(enabled); });
      }), dialogs_(instance),
      printer_(Win32Printer::Sources{
          {},
          // A job is named after the application, as the spooler and the user see it.
          [this] { return runtime_ != nullptr ? runtime_->appTitle : std::string(); },
          [this] { return dialogs_.TempPic(); },
          [] { return ::GetActiveWindow(); }}),
      input_([this] { PumpMessages(); }),
      taskbar_(Win32Taskbar::Sources{[this] {
                                         // The form is loaded here so that a taskbar call made
                                         // before LoadHiddenForm still gets a window handle to
                                         // work with.
                                         hiddenForm_.Load(instance_);
                                         return hiddenForm_.Handle();
                                     },
                                     [this] { return dialogs_.TempPic(); }}),
      commonDialogs_(Win32CommonDialogs::Sources{
          [] { return ::GetActiveWindow(); },
          [this] { return printer_.InformationContext(); },
          instance}),
      // Message boxes of script code belong to the active window of ours, else the hidden form.
      scriptLanguages_([this] {
          // GetActiveWindow sees only windows of the calling thread's queue; when none of them is
          // active, the hidden form's handle is used instead.
          HWND active = ::GetActiveWindow();
          return active != nullptr ? active : hiddenForm_.Handle();
      }) {
    // The dialogs are built before the printer, so the printer's address can only be handed to
    // them here, once both exist.
    dialogs_.SetPrinter(&printer_);
}

std::optional<std::string> Win32Host::AskForText(const std::string& prompt, const std::string& value,
                                                 const std::string& caption, bool hidden) {
    return forms::RunInputBox(instance_, prompt, value, caption, hidden);
}

std::optional<std::string> Win32Host::ChooseGroup(const std::string& application,
                                                  const std::vector<std::string>& groups,
                                                  const std::string& proposed) {
    return forms::RunGroupChoice(instance_, application, groups, proposed);
}

std::string Win32Host::EnvironmentVariable(const std::string& name) {
    const std::wstring wide = Widen(name);
    // The buffer starts at 256 wide characters, and a longer value costs one more round of the
    // loop.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        // A return of 0 means the variable is unset, is empty or the call failed; each of these
        // gives the empty string.
        if (length == 0) return {};
        // On success the returned length leaves out the NUL, so it is always below the buffer
        // size.
        if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
        // A buffer that is too small makes the call return the size it needs, NUL included: for a
        // 300-character value the first call returns 301, the buffer grows to 302 and the loop
        // reads again.
        buffer.resize(length + 1);
    }
}

Locale Win32Host::UserLocale() { return ReadUserLocale(); }

double Win32Host::SecondsSinceMidnight() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // The hours, minutes and seconds are summed as whole numbers; only the milliseconds carry a
    // fraction. For example, 13:05:07.250 gives 46800 + 300 + 7 + 0.25 = 47107.25.
    return now.wHour * 3600 + now.wMinute * 60 + now.wSecond + now.wMilliseconds / 1000.0;
}

double Win32Host::TwipsPerPixelX() { return ReadScreenMetrics().twipsPerPixelX; }

std::string Win32Host::OemToAnsi(std::string_view text) {
    // MultiByteToWideChar fails on a length of zero, so empty text returns before it is called.
    if (text.empty()) return {};
    // The first call, made without a buffer, returns the wide length; the second call fills a
    // string of exactly that length.
    const int n = ::MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return Narrow(wide);
}

int Win32Host::ShowMessage(const std::string& text, const std::string& caption, unsigned style) {
    // The mouse pointer is the normal arrow while a message box is up, then comes back.
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // MB_TASKMODAL with no owner disables this thread's top-level windows while the box is up, and
    // MB_SETFOREGROUND brings the box to the front.
    const int answer = ::MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(),
                                     style | MB_SETFOREGROUND | MB_TASKMODAL);
    ::SetCursor(previous);
    return answer;
}

void Win32Host::PumpMessages() {
    MSG msg;
    // Runs every message queued for this thread without blocking, and returns once the queue is
    // empty.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the request for the main message loop, which ends the program.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // A message that RouteDialogMessage takes is not translated or dispatched again.
        if (forms::RouteDialogMessage(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void Win32Host::Attach(Runtime& rt) {
    runtime_ = &rt;
    hiddenForm_.onSessionEnd = [this] {
        if (runtime_ != nullptr) CleanUpForSessionEnd(*runtime_);
    };
    hiddenForm_.onDdeWork = [this] { dde_.RunPending(); };
    hiddenForm_.onTaskbarMessage = [this](UINT message, LPARAM lParam) {
        // Zero means no notification message has been registered, so nothing is claimed; returning
        // false leaves the message to the hidden form.
        if (message == 0 || message != taskbar_.NotificationMessage()) return false;
        if (runtime_ != nullptr) TaskbarNotified(*runtime_, static_cast<int64_t>(lParam));
        return true;
    };
    hiddenForm_.onTimer = [this](UINT_PTR id) {
        if (runtime_ == nullptr) return;
        // The deferred timer fires once: it is killed before RunDeferred, so a long run gets no
        // second tick. The wait and interval timers keep firing until they are stopped.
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

void Win32Host::LoadHiddenForm() {
    hiddenForm_.Load(instance_);
    // The DDE server exists while the hidden form does.
    dde_.Start(hiddenForm_.Handle());
}

bool Win32Host::WaitForMessages(int milliseconds) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
    PumpMessages();
    // PumpMessages leaves a quit request in the queue for the main message loop.
    MSG msg;
    // True means the script may go on; false means a quit request is waiting in the queue.
    return !::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

void Win32Host::ArmDeferredTimer() {
    // Calling SetTimer again with the same id on the same window resets the timer and adds no
    // second one; the same holds for the wait and interval timers below.
    hiddenForm_.Load(instance_);
    ::SetTimer(hiddenForm_.Handle(), HiddenForm::kDeferredTimer, 1, nullptr);
}

void Win32Host::StopTimers() {
    // Without the hidden form no timer can exist, so there is nothing to kill.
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
    // GetWindowTextW writes at most 99 characters plus the NUL, so a longer title is cut, and the
    // length it returns leaves out the NUL.
    wchar_t buffer[100] = {};
    const int length = ::GetWindowTextW(window, buffer, 100);
    return length > 0 ? Narrow(std::wstring_view(buffer, static_cast<size_t>(length))) : std::string();
}

namespace {

// Depth-first from `first` along its siblings, each window before its children.
std::string SearchWindows(HWND first, const std::function<bool(const std::string&)>& matches) {
    for (HWND window = first; window != nullptr; window = ::GetWindow(window, GW_HWNDNEXT)) {
        // An invisible window is not matched, but its children are still searched below.
        if ((::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0) {
            wchar_t buffer[300] = {};
            // Titles are cut at 299 characters before they are matched, and an empty title is
            // never offered to `matches`.
            const int length = ::GetWindowTextW(window, buffer, 300);
            if (length > 0) {
                std::string title = Narrow(std::wstring_view(buffer, static_cast<size_t>(length)));
                if (matches(title)) return title;
            }
        }
        std::string found = SearchWindows(::GetWindow(window, GW_CHILD), matches);
        // An empty string means nothing matched in that subtree, so the search goes on with the
        // next sibling.
        if (!found.empty()) return found;
    }
    return {};
}

} // namespace

std::string Win32Host::FindWindowTitle(const std::function<bool(const std::string&)>& matches) {
    // The search starts at the desktop's first top-level window and follows the Z order from the
    // top.
    return SearchWindows(::GetWindow(::GetDesktopWindow(), GW_CHILD), matches);
}

double Win32Host::LocalNow() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // Unlike SecondsSinceMidnight, this drops the milliseconds.
    return DateSerial(now.wYear, now.wMonth, now.wDay) + TimeSerial(now.wHour, now.wMinute, now.wSecond);
}

void Win32Host::SetBusyMousePointer() { ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT)); }

void Win32Host::SetNormalMousePointer() { ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW)); }

// ExitProcess does not return and does not unwind the calling thread's stack, so no destructor of
// a local object runs.
void Win32Host::EndProcess(int exitCode) { ::ExitProcess(static_cast<UINT>(exitCode)); }

} // namespace nudge::win32
