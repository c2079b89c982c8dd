// The narrow interface through which the portable interpreter reaches the platform. The Win32
// layer implements it for nudge.exe; unit tests give the interpreter a fake one.
//
// Paths and texts are Windows-1252 script text with Windows path rules ("\" separators,
// drive letters, case-insensitive names).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "core/automation_access.h"
#include "core/common_dialog_access.h"
#include "core/dde_access.h"
#include "core/dialog_access.h"
#include "core/drawing_access.h"
#include "core/file_system.h"
#include "core/font_access.h"
#include "core/input_access.h"
#include "core/locale.h"
#include "core/media_access.h"
#include "core/script_languages.h"
#include "core/serial_access.h"
#include "core/settings_access.h"
#include "core/system_access.h"
#include "core/taskbar_access.h"

namespace nudge {

// Message box styles and answers; the values are the platform's (MB_ / ID constants), because
// scripts write them as numbers.
namespace mb {
inline constexpr unsigned kOk = 0x00;
inline constexpr unsigned kOkCancel = 0x01;
inline constexpr unsigned kAbortRetryIgnore = 0x02;
inline constexpr unsigned kYesNoCancel = 0x03;
inline constexpr unsigned kYesNo = 0x04;
inline constexpr unsigned kIconStop = 0x10;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconExclamation = 0x30;
inline constexpr unsigned kIconInformation = 0x40;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerAbort = 3;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerIgnore = 5;
inline constexpr int kAnswerNo = 7;
inline constexpr int kAnswerYes = 6;
} // namespace mb

// What command 41 puts into the status window; the window is loaded (and centred) first when
// it is not.
struct StatusDisplay {
    std::string mainText;                 // empty keeps the text the window shows
    std::string statusLine;               // the status line; its text is centred when not empty
    std::optional<int> percent;           // 0..100: the width of the bar, when it changes
    std::optional<double> leftTwips;      // a new left edge on the screen, when it moves
    std::optional<double> topTwips;       // a new top edge on the screen, when it moves
    bool disableCancel = false;
};

class SystemInfo;

class Host {
public:
    virtual ~Host() = default;

    virtual FileSystem& Files() = 0;
    // Questions about the machine, the screen and the user's desktop (system_info.h).
    virtual SystemInfo& System() = 0;
    virtual std::string EnvironmentVariable(const std::string& name) = 0;
    virtual Locale UserLocale() = 0;
    // Seconds since midnight, local time, with milliseconds.
    virtual double SecondsSinceMidnight() = 0;
    // Twips per pixel of the screen, horizontally (15 at 96 dots per inch).
    virtual double TwipsPerPixelX() = 0;
    // A system colour (GetSysColor) as 0x00BBGGRR.
    virtual uint32_t SystemColour(int index) = 0;
    // Text from the user's OEM code page (850 on German systems) into Windows-1252.
    virtual std::string OemToAnsi(std::string_view text) = 0;

    // A modal message box with the platform's look; returns the answer (mb::kAnswer*).
    virtual int ShowMessage(const std::string& text, const std::string& caption,
                            unsigned style) = 0;

    // A millisecond tick counter that is cheap to read (it is read after every statement).
    virtual uint64_t TickMs() = 0;
    // Lets every pending window message run (events, timers, painting).
    virtual void PumpMessages() = 0;
    // Sleeps until a window message arrives or `milliseconds` pass, then lets the pending
    // messages run. False when the program has been asked to end, so a waiting loop stops.
    virtual bool WaitForMessages(int milliseconds) = 0;

    // Arms the one-shot timer that calls RunDeferred the next time window messages run.
    virtual void ArmDeferredTimer() = 0;
    // Switches off the wait timer and the interval timer.
    virtual void StopTimers() = 0;
    // The hourglass while the runtime is busy (after a question box).
    virtual void SetBusyMousePointer() = 0;

    // The hidden window that carries the shared timers and DDE cells.
    virtual void LoadHiddenForm() = 0;
    virtual void UnloadStatusWindow() = 0;
    // Shows the modeless status window and writes into it.
    virtual void ShowStatusWindow(const StatusDisplay& display) = 0;
    // Writes the status line of the status window when it is loaded; nothing otherwise.
    virtual void SetStatusLine(const std::string& text) = 0;
    // The modal input window: the prompt, the entry preset with `value` (shown as "*" when
    // `hidden`), the caption. The entry when the user confirms; nullopt when the user cancels
    // (the cancel button, Escape, or closing the window).
    virtual std::optional<std::string> AskForText(const std::string& prompt, const std::string& value,
                                                  const std::string& caption, bool hidden) = 0;
    // The modal group choice "F_SelGroup": the application's name, the groups (the list keeps
    // them sorted), the typing field preset with `proposed` (and the entry equal to it, ignoring
    // case, selected). The typed or chosen group when the user confirms; nullopt when the user
    // cancels (the cancel button, Escape, or closing the window).
    virtual std::optional<std::string> ChooseGroup(const std::string& application,
                                                   const std::vector<std::string>& groups,
                                                   const std::string& proposed) = 0;
    virtual void UnloadDialogWindows() = 0;
    virtual void SetNormalMousePointer() = 0;

    // The wait timer and the interval timer of the hidden window; starting one that runs
    // replaces its interval. Their ticks call WaitTick and IntervalTick.
    virtual void StartWaitTimer(int milliseconds) = 0;
    virtual void StopWaitTimer() = 0;
    virtual void StartIntervalTimer(int milliseconds) = 0;
    virtual void StopIntervalTimer() = 0;

    // The title of the foreground window (at most 99 characters); empty when there is none.
    virtual std::string ForegroundWindowTitle() = 0;
    // Walks the windows from the desktop depth-first (each window before its children) and
    // gives the title (at most 299 characters) of the first visible window with a non-empty
    // title that `matches` accepts; empty when none does.
    virtual std::string FindWindowTitle(const std::function<bool(const std::string&)>& matches) = 0;
    // GetAsyncKeyState of a virtual-key code: negative while the key is down, lowest bit set
    // when it was pressed since the last query.
    virtual int16_t AsyncKeyState(int virtualKey) = 0;
    // The local date and time as a date serial (days since 30 December 1899).
    virtual double LocalNow() = 0;

    // The registry and INI files (commands 13, 26, 27, 28), other programs and their windows
    // (commands 4 and 30).
    virtual RegistryAccess& Registry() = 0;
    virtual ProfileAccess& Profiles() = 0;
    virtual ProgramAccess& Programs() = 0;
    // Shutdown, restart, log off and standby (command 21).
    virtual ShutdownAccess& Shutdown() = 0;
    virtual WindowAccess& Windows() = 0;
    // The script's dialog windows and their controls (commands 38, 39 and the ANZEIGE. names).
    virtual DialogAccess& Dialogs() = 0;
    // The current printer and its print job (commands 36, 15 with P, 51, 39 with D).
    virtual PrinterAccess& Printer() = 0;
    // Multimedia command strings (MULTIMEDIA, video and sound).
    virtual MediaAccess& Media() = 0;
    // The script's OLE object (OLEOBJEKT).
    virtual AutomationAccess& Automation() = 0;
    // The mouse as if the user moved and pressed it.
    virtual InputAccess& Input() = 0;
    // The platform's file and font dialogs (commands 24 and 49).
    virtual CommonDialogAccess& CommonDialogs() = 0;
    // The runtime's own DDE server (the hidden form's item L_DDE).
    virtual DdeAccess& Dde() = 0;
    // VBScript and JScript engines (command 53).
    virtual ScriptLanguageAccess& ScriptLanguages() = 0;
    // The serial ports (command 46).
    virtual SerialAccess& SerialPorts() = 0;
    // The system's font table (command 32).
    virtual FontAccess& Fonts() = 0;
    // The icon in the taskbar's notification area (command 56).
    virtual TaskbarAccess& Taskbar() = 0;

    // Ends the process at once; nothing behind the call runs.
    [[noreturn]] virtual void EndProcess(int exitCode) = 0;
};

} // namespace nudge
