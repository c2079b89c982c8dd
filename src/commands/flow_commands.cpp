// The commands that move the execution loop: labels, jumps, subroutines, blocks, loops, the
// condition command with actions, and the error-message switch.
#include "commands/flow_commands.h"

#include <optional>

#include "commands/jump_condition.h"
#include "commands/wait_commands.h"
#include "core/end_program.h"
#include "core/labels.h"
#include "core/runtime.h"
#include "core/text.h"
#include "vars/evaluate.h"
#include "vars/expand_text.h"
#include "vars/params.h"
#include "vars/prepared_statement.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// Continue after statement n.
void ContinueAfter(ExecutionFrame& frame, int n) { frame.current = n; }

// A block whose end (18) is missing reaches to the end of the script: continue after the last
// statement, which ends the run, instead of testing the same condition again and again.
void ContinueAfterScript(Runtime& rt, ExecutionFrame& frame) {
    frame.current = static_cast<int>(rt.statements.size()) - 1;
}

void LabelMissing(Runtime& rt, const char* what, const std::string& label) {
    rt.host.SetNormalMousePointer();
    rt.host.ShowMessage(std::string(what) + "\r\n" + label + "\r\nMarke nicht gefunden!", "Ung\xFCltiges Sprungziel!",
                        mb::kIconStop);
}

// The common front of jumps and calls: the label, then the jump condition behind the first
// "|". Gives the flow to return when the command ends here (the run stopped, an interval jump
// was requested, the condition is false), or nothing when the target is to be taken.
std::optional<Flow> TestJumpTarget(CommandContext& ctx, std::string& label, bool checkIntervalAtOnce) {
    Runtime& rt = ctx.rt;
    label = ctx.text;
    const std::string condition = SplitAtSeparator(label, "|");
    const int16_t r = TestJumpCondition(rt, condition);
    if (rt.values.abort) return Flow::Stop;
    if (r == kIntervalRequest) {
        StartIntervalJump(rt, rt.statements[ctx.frame.current].text);
        if (checkIntervalAtOnce) IntervalTick(rt);
        return Flow::Next;
    }
    if (r != kConditionTrue) return Flow::Next;
    return std::nullopt;
}

// Command 6: jump to a label, optionally under a condition.
Flow Jump(CommandContext& ctx) {
    std::string label;
    if (auto done = TestJumpTarget(ctx, label, true)) return *done;
    const int n = FindLabel(ctx.rt, label);
    if (n < 0) {
        LabelMissing(ctx.rt, "Sprungmarke", label);
        return Flow::Stop;
    }
    ContinueAfter(ctx.frame, n);
    return Flow::Next;
}

// Command 44: call a subroutine; in handler and macro runs the mode counts the open calls.
Flow Call(CommandContext& ctx) {
    std::string label;
    if (auto done = TestJumpTarget(ctx, label, false)) return *done;
    PushCall(ctx.rt, ctx.frame.current);
    if (ctx.rt.values.abort) return Flow::Stop;
    const int n = FindLabel(ctx.rt, label);
    if (n < 0) {
        LabelMissing(ctx.rt, "Unterprogramm", label);
        return Flow::Stop;
    }
    if (ctx.frame.mode <= run_mode::kHandler) ctx.frame.mode = static_cast<int16_t>(ctx.frame.mode - 2);
    ContinueAfter(ctx.frame, n);
    return Flow::Next;
}

// Command 45: return from a subroutine ("Zurück"); at the base of a handler or macro run it
// ends that run.
Flow Return(CommandContext& ctx) {
    int16_t& mode = ctx.frame.mode;
    if (mode <= run_mode::kHandler) {
        if (mode == run_mode::kHandler || mode == run_mode::kMacro) return Flow::Stop;
        mode = static_cast<int16_t>(mode + 2);
    }
    const int n = PopCall(ctx.rt);
    if (n < 0) {
        ctx.rt.host.ShowMessage("'Zur\xFC" "ck' ohne Aufruf!", "Aufruf fehlt!", mb::kIconStop);
        return Flow::Stop;
    }
    ContinueAfter(ctx.frame, n);
    return Flow::Next;
}

// Command 5: a chain of actions, each behind an optional condition B.
Flow ConditionWithActions(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    bool holds = true;
    Option option;
    int& position = ctx.frame.optionPosition;
    position = 0;
    while (NextOption(ctx.text, position, option)) {
        switch (option.letter) {
        case 'B':
            holds = EvaluateValue(rt, option.value, 0) != 0;
            if (!holds) return Flow::Next;
            break;
        case 'M':
            rt.host.SetNormalMousePointer();
            rt.host.ShowMessage(option.value, "Abbruch", mb::kIconExclamation);
            break;
        case 'S':
            if (!holds) return Flow::Next;
            FindLoopEnd(rt, ctx.frame.current);
            return Flow::Next;
        case 'L':
            if (holds) SkipBlock(rt, ctx.frame.current, false);
            return Flow::Next;
        case 'C':
            if (!holds) return Flow::Next;
            EndProgram(rt, 0);
        default:
            break;
        }
    }
    return Flow::Next;
}

// Command 29: a block with a condition; a false condition moves on to the block's next
// alternative (17) or behind its end (18).
Flow IfBlock(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    ExecutionFrame& frame = ctx.frame;
    std::string text = ctx.text;
    const std::string lineBreak(1, kPilcrow);
    for (;;) {
        const int16_t r = TestJumpCondition(rt, text);
        if (rt.values.abort || r == kConditionTrue) break;
        const int before = frame.current;
        SkipBlock(rt, frame.current, true);
        if (frame.current == before) {
            ContinueAfterScript(rt, frame);
            break;
        }
        const Statement& reached = rt.statements[frame.current];
        if (reached.code != 17) break;
        if (frame.current >= static_cast<int>(rt.statements.size())) break;
        text = ReplaceAll(ExpandText(rt, reached.text), lineBreak, kCrLf);
    }
    if (rt.values.abort || frame.current >= static_cast<int>(rt.statements.size())) return Flow::Stop;
    return Flow::Next;
}

// Command 17 reached at the end of a branch: continue behind the block.
Flow Alternative(CommandContext& ctx) {
    const int before = ctx.frame.current;
    SkipBlock(ctx.rt, ctx.frame.current, false);
    if (ctx.frame.current == before) ContinueAfterScript(ctx.rt, ctx.frame);
    return Flow::Next;
}

// One option of the loop start; `counter` is the name Z gave so far.
void LoopOption(Runtime& rt, ExecutionFrame& frame, const Option& option, std::string& counter, float& step) {
    switch (option.letter) {
    case 'Z': counter = LoopCounterName(option.value); break;
    case 'S':
        if (!rt.runState.loopReentry) SetVariable(rt, counter, Evaluate(rt, option.value));
        break;
    case 'E': frame.loopEnd = static_cast<float>(Evaluate(rt, option.value)); break;
    case 'W': step = static_cast<float>(Evaluate(rt, option.value)); break;
    default: break;
    }
}

// Command 33: loop start with an optional counter (Z, S, E, W) and a while-condition. A
// statement without references has its options walked once, when it is prepared.
Flow LoopStart(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    ExecutionFrame& frame = ctx.frame;
    float step = 1;
    std::string counter;
    bool counted = false;
    float value = 0;
    const std::string* condition = &ctx.text;
    HeldPrepared prepared;
    if (ctx.statement != nullptr && ctx.statement->code == 33) prepared = PreparedOfRunningStatement(*ctx.statement);
    if (prepared && prepared->loopStart != nullptr && ctx.text == prepared->HandlerText()) {
        const PreparedLoopStart& loop = *prepared->loopStart;
        for (const Option& option : loop.options) LoopOption(rt, frame, option, counter, step);
        frame.optionPosition = -1;
        condition = &loop.condition;
        if (step != 0 && !counter.empty() && rt.runState.loopReentry) {
            value = AddToVariableInSlot(rt, loop.counterName, loop.counterSlot, step);
            counted = true;
        }
    } else {
        // Cut in place: the loop's buffer is ours for this statement.
        const std::string options = TakeOptions(ctx.text);
        Option option;
        frame.optionPosition = 0;
        while (NextOption(options, frame.optionPosition, option)) LoopOption(rt, frame, option, counter, step);
        if (step != 0 && !counter.empty() && rt.runState.loopReentry) {
            value = AddToVariable(rt, counter, step);
            counted = true;
        }
    }

    bool finished = counted && (step > 0 ? value > frame.loopEnd : value < frame.loopEnd);
    if (!condition->empty() && TestJumpCondition(rt, *condition + "|") == kConditionFalse) finished = true;
    if (finished) {
        FindLoopEnd(rt, frame.current);
    } else {
        rt.runState.loopReentry = false;
    }
    return Flow::Next;
}

// Command 34: loop end with an optional until-condition; jumps back to its loop start.
Flow LoopEnd(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    const bool done = !ctx.text.empty() && TestJumpCondition(rt, ctx.text + "|") == kConditionTrue;
    if (done) return Flow::Next;
    int counter = 0;
    for (int i = ctx.frame.current - 1; i >= 0; --i) {
        const Statement& st = rt.statements[i];
        if (st.Disabled()) continue;
        if (st.code == 34) ++counter;
        if (st.code != 33) continue;
        if (counter == 0) {
            ctx.frame.current = i - 1;
            rt.runState.loopReentry = true;
            return Flow::Next;
        }
        --counter;
    }
    return Flow::Next;
}

// Command 25: error messages on ("Ja") or off.
Flow ErrorMessageSwitch(CommandContext& ctx) {
    ctx.rt.values.errorMessages = ctx.text == "Ja";
    return Flow::Next;
}

} // namespace

void RegisterFlowCommands(CommandTable& table) {
    table.Register(5, &ConditionWithActions);
    table.Register(6, &Jump);
    table.Register(17, &Alternative);
    table.Register(25, &ErrorMessageSwitch);
    table.Register(29, &IfBlock);
    table.Register(33, &LoopStart);
    table.Register(34, &LoopEnd);
    table.Register(44, &Call);
    table.Register(45, &Return);
}

} // namespace nudge
