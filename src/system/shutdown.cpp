#include "system/shutdown.h"

#include "core/end_program.h"
#include "core/execute.h"
#include "core/host.h"
#include "core/runtime.h"
#include "services/error_messages.h"
#include "vars/params.h"

namespace nudge {
namespace {

constexpr const char* kHeading = "bei Windows beenden";

unsigned ExitFlagsOf(ShutdownKind kind) {
    switch (kind) {
    case ShutdownKind::kLogOff: return exit_windows::kLogOff;
    case ShutdownKind::kReboot: return exit_windows::kReboot;
    default: return exit_windows::kShutDown;
    }
}

// Carries the operation out. Once the system took the request (or the machine woke up again)
// the program ends, announcing it to the script; a refusal is reported and the script goes on.
void ShutDownWindows(Runtime& rt, ShutdownKind kind) {
    ShutdownAccess& system = rt.host.Shutdown();
    if (kind == ShutdownKind::kStandby || kind == ShutdownKind::kHibernate) {
        if (system.Suspend(kind == ShutdownKind::kHibernate)) EndProgram(rt, 1);
        ShowErrorMessage(rt, "Standby/Ruhezustand nicht m\xF6glich", kHeading, 0);
        return;
    }
    // Logging off needs no privilege; shutting down and restarting do. The runtime is 64-bit,
    // so it always runs on the NT family, which has privileges.
    if (kind != ShutdownKind::kLogOff) system.EnableShutdownPrivilege();
    std::string errorText;
    if (system.EndSession(ExitFlagsOf(kind), errorText)) EndProgram(rt, 1);
    // A refused request (no privilege, a policy) is not taken for a shutdown: the script hears
    // of it and goes on.
    rt.errorPending = true;
    rt.errorText = errorText;
    ShowErrorMessage(rt, "Windows wurde nicht beendet.", kHeading, 0);
}

// Command 21: "question|options". A question is asked first with OK and Cancel; only OK goes
// on.
Flow ShutdownCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string question = ctx.text;
    const std::string options = TakeOptions(question);
    if (!question.empty()) {
        // The box shows the normal pointer (the host restores the previous one afterwards).
        rt.host.SetNormalMousePointer();
        if (rt.host.ShowMessage(question, "Wirklich?", mb::kOkCancel | mb::kIconStop) != mb::kAnswerOk) {
            return Flow::Next;
        }
    }
    ShutDownWindows(rt, ShutdownKindOf(options));
    return Flow::Next;
}

} // namespace

ShutdownKind ShutdownKindOf(const std::string& options) {
    ShutdownKind kind = ShutdownKind::kShutDown;
    if (HasOption(options, 'R')) kind = ShutdownKind::kLogOff;
    if (HasOption(options, 'B')) kind = ShutdownKind::kReboot;
    if (HasOption(options, 'S')) kind = ShutdownKind::kStandby;
    if (HasOption(options, 'H')) kind = ShutdownKind::kHibernate;
    return kind;
}

void RegisterShutdownCommand(CommandTable& table) { table.Register(21, &ShutdownCommand); }

} // namespace nudge
