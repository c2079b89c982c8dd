// The platform for the interpreter inside nudge.exe.
#pragma once

#include "platform/win32/windows_api.h"

#include "core/host.h"
#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/forms/status_window.h"
#include "platform/win32/hidden_form.h"
#include "platform/win32/win32_automation.h"
#include "platform/win32/win32_common_dialogs.h"
#include "platform/win32/script/win32_script_languages.h"
#include "platform/win32/win32_dde.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_fonts.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_media.h"
#include "platform/win32/win32_printer.h"
#include "platform/win32/win32_profiles.h"
#include "platform/win32/win32_programs.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_serial.h"
#include "platform/win32/win32_shutdown.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_taskbar.h"

namespace nudge {
class Runtime;
}

namespace nudge::win32 {

// Owns one object for each platform service and hands it out by reference, so a reference stays
// good for as long as the host lives. The members are built in the order they are declared and
// destroyed in reverse, and the constructor's callbacks and the comments below depend on that
// order.
class Win32Host final : public Host {
public:
    // The instance is kept for loading the hidden form and the input and group forms; it is also
    // passed to the status window, the dialogs and the common dialogs.
    explicit Win32Host(HINSTANCE instance);
    // The runtime whose timers this host drives.
    void Attach(Runtime& rt);

    FileSystem& Files() override { return files_; }
    SystemInfo& System() override { return system_; }
    std::string EnvironmentVariable(const std::string& name) override;
    Locale UserLocale() override;
    double SecondsSinceMidnight() override;
    double TwipsPerPixelX() override;
    // GetSysColor returns a COLORREF, with red in the lowest byte.
    uint32_t SystemColour(int index) override { return ::GetSysColor(index); }
    std::string OemToAnsi(std::string_view text) override;
    int ShowMessage(const std::string& text, const std::string& caption, unsigned style) override;
    // Milliseconds since the system started, in 64 bits, so the count does not wrap the way the
    // 32-bit counter does.
    uint64_t TickMs() override { return ::GetTickCount64(); }
    void PumpMessages() override;
    bool WaitForMessages(int milliseconds) override;
    void LoadHiddenForm() override;
    void ArmDeferredTimer() override;
    void StopTimers() override;
    void SetBusyMousePointer() override;
    void UnloadStatusWindow() override { statusWindow_.Unload(); }
    void ShowStatusWindow(const StatusDisplay& display) override { statusWindow_.Show(display); }
    void SetStatusLine(const std::string& text) override { statusWindow_.SetStatusLine(text); }
    std::optional<std::string> AskForText(const std::string& prompt, const std::string& value,
                                          const std::string& caption, bool hidden) override;
    std::optional<std::string> ChooseGroup(const std::string& application, const std::vector<std::string>& groups,
                                           const std::string& proposed) override;
    void UnloadDialogWindows() override { dialogs_.UnloadAll(); }
    DialogAccess& Dialogs() override { return dialogs_; }
    PrinterAccess& Printer() override { return printer_; }
    MediaAccess& Media() override { return media_; }
    AutomationAccess& Automation() override { return automation_; }
    InputAccess& Input() override { return input_; }
    CommonDialogAccess& CommonDialogs() override { return commonDialogs_; }
    DdeAccess& Dde() override { return dde_; }
    ScriptLanguageAccess& ScriptLanguages() override { return scriptLanguages_; }
    FontAccess& Fonts() override { return fonts_; }
    SerialAccess& SerialPorts() override { return serial_; }
    TaskbarAccess& Taskbar() override { return taskbar_; }
    void SetNormalMousePointer() override;
    void StartWaitTimer(int milliseconds) override;
    void StopWaitTimer() override;
    void StartIntervalTimer(int milliseconds) override;
    void StopIntervalTimer() override;
    std::string ForegroundWindowTitle() override;
    std::string FindWindowTitle(const std::function<bool(const std::string&)>& matches) override;
    // The high bit of the result is set while the key is down, and the cast keeps the sign, so a
    // key that is down reads as negative.
    int16_t AsyncKeyState(int virtualKey) override { return static_cast<int16_t>(::GetAsyncKeyState(virtualKey)); }
    double LocalNow() override;
    RegistryAccess& Registry() override { return registry_; }
    ProfileAccess& Profiles() override { return profiles_; }
    ProgramAccess& Programs() override { return programs_; }
    ShutdownAccess& Shutdown() override { return shutdown_; }
    WindowAccess& Windows() override { return windows_; }
    // Matches ExitProcess, which never returns.
    [[noreturn]] void EndProcess(int exitCode) override;

    // Null until the hidden form has been loaded, which is why the timer stops check it first.
    HWND HiddenWindow() const { return hiddenForm_.Handle(); }

private:
    HINSTANCE instance_;
    // Null until Attach runs; each callback that reaches the runtime checks it first.
    Runtime* runtime_ = nullptr;
    Win32Files files_;
    Win32System system_;
    // Loaded on demand by LoadHiddenForm, by starting a timer and by the taskbar. Its window
    // carries the three timers, the DDE server and the taskbar's notifications.
    HiddenForm hiddenForm_;
    // Its transactions run from the hidden window's messages.
    Win32Dde dde_;
    // Built with a cancel callback that goes to the runtime once Attach has run.
    forms::StatusWindow statusWindow_;
    Win32Registry registry_;
    Win32Profiles profiles_;
    Win32Programs programs_;
    Win32Shutdown shutdown_;
    Win32Windows windows_;
    // Built before the printer and handed the printer's address by the constructor.
    dialog::Win32Dialogs dialogs_;
    // After the dialogs: it reads their TempPic, and option D prints through it.
    Win32Printer printer_;
    Win32Media media_;
    // Its pump runs this host's PumpMessages while it waits for the program's own windows to take
    // keys.
    Win32Input input_;
    Win32Fonts fonts_;
    Win32Serial serial_;
    // After the dialogs, whose TempPic gives its icon.
    Win32Taskbar taskbar_;
    // After the printer: the font dialog lists the printer's fonts through its context.
    Win32CommonDialogs commonDialogs_;
    // Message boxes of script code get the active window, or else the hidden form, as their owner.
    Win32ScriptLanguages scriptLanguages_;
    // Last, so that the object is released before anything it might call back into goes.
    Win32Automation automation_;
};

} // namespace nudge::win32
