#include "core/execute.h"

#include <exception>
#include <string>

#include "core/end_program.h"
#include "core/events.h"
#include "core/runtime.h"

namespace nudge {
namespace {

// Runs one handler with its errors contained: a failing step ends the handler, never the loop.
// Only the program's own end passes through.
Flow Dispatch(Runtime& rt, ExecutionFrame& frame, CommandCode code, const Statement& st, std::string& text) {
    CommandContext ctx{rt, frame, text, code, &st};
    try {
        return rt.commands.Find(code)(ctx);
    } catch (const ProgramEnded&) {
        throw;
    } catch (const ScriptError& e) {
        rt.errorPending = true;
        rt.errorText = e.what;
        return Flow::Next;
    } catch (...) {
        rt.errorPending = true;
        rt.errorText.clear();
        return Flow::Next;
    }
}

// Commands 24 and 49 stop the run when they return with an error still pending.
bool StopsOnPendingError(CommandCode code) { return code == 24 || code == 49; }

} // namespace

void PumpNow(Runtime& rt) {
    rt.lastPumpTick = rt.host.TickMs();
    rt.host.PumpMessages();
}

void PumpIfDue(Runtime& rt) {
    if (rt.host.TickMs() - rt.lastPumpTick >= kPumpIntervalMs) PumpNow(rt);
}

void ExecuteStatements(Runtime& rt, int start, int16_t& mode) {
    if (rt.statements.empty()) return;

    if (mode == run_mode::kFresh) {
        rt.ResetRunWideValues();
        rt.host.LoadHiddenForm();
    } else if (run_mode::IsHandler(mode)) {
        rt.runState.inHandlerRun = true;
    }

    const uint32_t generation = rt.runGeneration;
    ExecutionFrame frame{start, static_cast<int>(rt.statements.size()) - 1, mode, 0, 0, {}, 0};
    // The text handed to the handlers; one buffer for the whole run, so that statements do not
    // each allocate their own copy.
    std::string text;

    while (frame.current <= frame.last) {
        const bool mainRun = mode == run_mode::kFresh || mode == run_mode::kResumed;
        if (mainRun) rt.values.currentStatement = frame.current;
        rt.errorPending = false;
        rt.errorText.clear();
        frame.optionPosition = 0;

        // Copy what the handler needs: command 53 may grow or shrink the table meanwhile.
        Flow flow = Flow::Next;
        if (frame.current >= 0 && frame.current < static_cast<int>(rt.statements.size())) {
            const Statement& st = rt.statements[frame.current];
            const CommandCode code = st.code;
            if (code != 1 && !st.Disabled()) {
                if (!rt.statementText) text.assign(st.text);
                if (!rt.statementText || rt.statementText->Prepare(rt, st, text)) {
                    if (rt.trace.On()) rt.trace.Record(frame.current, code, text);
                    flow = Dispatch(rt, frame, code, st, text);
                }
                if (flow == Flow::Next && rt.errorPending && StopsOnPendingError(code)) flow = Flow::Stop;
            }
        }

        // Replaced by a fresh run: this run stops where it is, without the steps of a run's end.
        if (RunReplaced(rt, generation)) return;
        if (flow == Flow::Stop) break;
        if (flow == Flow::Suspend) return;
        if (flow == Flow::Repeat) {
            PumpIfDue(rt);
            if (RunReplaced(rt, generation)) return;
            if (rt.values.abort) break;
            continue;
        }

        PumpIfDue(rt);
        if (RunReplaced(rt, generation)) return;
        if (rt.values.abort) break;
        if (frame.current == static_cast<int>(rt.statements.size()) - 1) EndProgram(rt, 0);
        ++frame.current;
    }

    if (run_mode::IsMacro(mode)) return;
    if (run_mode::IsHandler(mode)) {
        rt.runState.inHandlerRun = false;
        return;
    }
    rt.host.UnloadStatusWindow();
    UnloadDialogWindows(rt);
    EndProgram(rt, 0);
}

} // namespace nudge
