#include "system/programs.h"

#include "core/end_program.h"
#include "core/execute.h"
#include "core/runtime.h"
#include "services/locate_file.h"
#include "vars/params.h"

namespace nudge {
namespace {

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Waits for the program to end; window messages run every slice, so the script's events and
// timers keep running. The abort flag of the run ends the wait early.
void WaitForProgram(Runtime& rt, RunningProgram& program) {
    for (;;) {
        PumpNow(rt);
        if (rt.values.abort) return;
        if (program.Wait(kProgramWaitSliceMs) != RunningProgram::WaitResult::kRunning) return;
    }
}

// What the loop does with the answer of the failure message: Abort ends the program, Retry
// runs the statement again, Ignore goes on.
Flow FlowOfAnswer(Runtime& rt, int answer) {
    if (answer == mb::kAnswerAbort) EndProgram(rt, 0);
    if (answer == mb::kAnswerRetry) return Flow::Repeat;
    return Flow::Next;
}

// Command 4: "command line|options". The command line is a program, in double quotes when it
// holds blanks, and its arguments behind a blank.
Flow RunProgramCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string program = ctx.text;
    const std::string options = SplitAtSeparator(program, "|");
    const std::string arguments = SplitAtSeparatorQuoted(program, ' ');
    program = LocateFile(rt, StripEnclosingQuotes(program));
    const std::string commandLine = RebuildCommandLine(program, arguments);
    const int show = ShowCommandOf(options);
    ProgramAccess& programs = rt.host.Programs();

    if (HasOption(options, 'D')) {
        programs.OpenDocument(program, show);
        return Flow::Next;
    }

    ProgramStart start = programs.Start(commandLine, show);
    if (!start.program && !start.fileNotFound) {
        // A file that cannot be started itself (a document) is started through the program
        // associated with it, which gets the whole command line.
        const std::string associated = programs.AssociatedProgram(program);
        if (!associated.empty()) start = programs.Start(RebuildCommandLine(associated, commandLine), show);
    }

    if (start.program) {
        if (HasOption(options, 'W')) WaitForProgram(rt, *start.program);
        return Flow::Next;
    }
    if (!rt.values.errorMessages) return Flow::Next;
    rt.host.SetNormalMousePointer();
    const int answer = rt.host.ShowMessage(commandLine + "\r\n" + start.errorText, "Fehler bei der Ausf\xFChrung!",
                                           mb::kAbortRetryIgnore | mb::kIconStop);
    return FlowOfAnswer(rt, answer);
}

} // namespace

int ShowCommandOf(const std::string& options) {
    const bool activate = HasOption(options, 'F');
    if (HasOption(options, 'I')) return activate ? show_command::kMinimizedActive : show_command::kMinimizedInactive;
    if (HasOption(options, 'A')) return show_command::kMaximized;
    return activate ? show_command::kNormal : show_command::kNormalInactive;
}

std::string RebuildCommandLine(const std::string& program, const std::string& arguments) {
    return TrimBlanks("\"" + program + "\" " + arguments);
}

void RegisterProgramCommands(CommandTable& table) { table.Register(4, &RunProgramCommand); }

} // namespace nudge
