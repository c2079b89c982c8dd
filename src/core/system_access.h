// Other programs as the system commands see them: starting processes and documents, and the
// top-level windows of any program. Texts are Windows-1252 script text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/system_info.h"  // ScreenMetrics

namespace nudge {

// Show-command values of a started program's window; the platform's (SW_...), because the
// commands pass them on as they are.
namespace show_command {
inline constexpr int kMinimizedActive = 2;     // SW_SHOWMINIMIZED
inline constexpr int kMaximized = 3;           // SW_SHOWMAXIMIZED
inline constexpr int kNormalInactive = 4;      // SW_SHOWNOACTIVATE
inline constexpr int kNormal = 5;              // SW_SHOW
inline constexpr int kMinimizedInactive = 6;   // SW_MINIMIZE
} // namespace show_command

// A process the runtime started.
class RunningProgram {
public:
    enum class WaitResult { kEnded, kRunning, kFailed };
    virtual ~RunningProgram() = default;
    // Waits up to `milliseconds` for the process to end.
    virtual WaitResult Wait(int milliseconds) = 0;
};

struct ProgramStart {
    std::unique_ptr<RunningProgram> program;  // nullptr when nothing started
    bool fileNotFound = false;                // the program file (or its path) does not exist
    std::string errorText;                    // the platform's description of the failure
};

class ProgramAccess {
public:
    virtual ~ProgramAccess() = default;
    // Starts a command line (the program, quoted when it holds blanks, then its arguments) as
    // a new process whose window takes the show command.
    virtual ProgramStart Start(const std::string& commandLine, int showCommand) = 0;
    // Opens a file with the shell's default verb (ShellExecute), without waiting for anything.
    virtual void OpenDocument(const std::string& path, int showCommand) = 0;
    // The program associated with a file (FindExecutable); empty when there is none.
    virtual std::string AssociatedProgram(const std::string& file) = 0;
};

// Ending the session and suspending the machine (command 21). Each call reaches the system at
// once: a test host records them instead.
namespace exit_windows {
inline constexpr unsigned kLogOff = 0;    // EWX_LOGOFF
inline constexpr unsigned kShutDown = 1;  // EWX_SHUTDOWN
inline constexpr unsigned kReboot = 2;    // EWX_REBOOT
} // namespace exit_windows

class ShutdownAccess {
public:
    virtual ~ShutdownAccess() = default;
    // Enables the shutdown privilege of the own process; a failure is not reported.
    virtual void EnableShutdownPrivilege() = 0;
    // Asks the system to end the session with these flags (exit_windows::); false with the
    // system's description of the failure in `errorText` when it refused.
    virtual bool EndSession(unsigned flags, std::string& errorText) = 0;
    // Standby (or hibernation); returns once the machine is awake again, false when it could
    // not suspend.
    virtual bool Suspend(bool hibernate) = 0;
};

// SetWindowPos flags; the platform's values (SWP_...).
namespace swp {
inline constexpr unsigned kNoSize = 0x01;
inline constexpr unsigned kNoMove = 0x02;
inline constexpr unsigned kNoZOrder = 0x04;
inline constexpr unsigned kNoActivate = 0x10;
inline constexpr unsigned kShowWindow = 0x40;
} // namespace swp

// A top-level window of any program; 0 is none.
using WindowId = uintptr_t;

struct WindowBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};


class WindowAccess {
public:
    virtual ~WindowAccess() = default;
    virtual WindowId Foreground() = 0;
    // The top-level window with exactly this title (FindWindow without a class); 0 when none.
    virtual WindowId FindTopLevel(const std::string& title) = 0;
    // The window's rectangle on the screen; nullopt when the window is gone.
    virtual std::optional<WindowBounds> Bounds(WindowId window) = 0;
    virtual void SetPosition(WindowId window, int left, int top, int width, int height, unsigned flags) = 0;
    virtual void SetTitle(WindowId window, const std::string& title) = 0;
    // Asks the window to close, as its system menu's Close does (WM_SYSCOMMAND, SC_CLOSE).
    virtual void RequestClose(WindowId window) = 0;
    // Makes the window the foreground window and restores it to its normal state.
    virtual void Activate(WindowId window) = 0;
    virtual ScreenMetrics Screen() = 0;
};

} // namespace nudge
