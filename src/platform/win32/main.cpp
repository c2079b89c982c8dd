// nudge.exe: loads the script the command line names and runs it.
#include "platform/win32/windows_api.h"

#include "core/end_program.h"
#include "core/runtime.h"
#include "platform/win32/command_line.h"
#include "platform/win32/forms/form.h"
#include "platform/win32/win32_host.h"
#include "start/interpreter.h"
#include "start/startup.h"

namespace {

// Registers the handlers of the commands that live in the Win32 layer.
void RegisterWin32Commands(nudge::CommandTable& /*table*/) {}

// While a run waits, only window messages (events, timers, DDE) run script code.
[[noreturn]] void RunMessageLoop(nudge::Runtime& rt) {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (nudge::win32::forms::RouteDialogMessage(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    nudge::EndProgram(rt, 0);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    nudge::win32::Win32Host host(instance);
    nudge::Interpreter rt(host);
    host.Attach(rt);
    RegisterWin32Commands(rt.commands);
    rt.trace.Open(host.Files(), host.EnvironmentVariable("NUDGE_TRACE"));

    if (!nudge::StartFromCommandLine(rt, nudge::win32::CommandLineArguments())) return 1;
    RunMessageLoop(rt);
}
