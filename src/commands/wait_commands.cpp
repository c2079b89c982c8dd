#include "commands/wait_commands.h"

#include <cmath>
#include <cstdint>

#include "core/events.h"
#include "core/execute.h"
#include "core/labels.h"
#include "core/runtime.h"
#include "core/text.h"
#include "core/wildcard.h"
#include "services/window_titles.h"
#include "vars/evaluate.h"
#include "vars/expand_text.h"
#include "vars/number_text.h"
#include "vars/params.h"

namespace nudge {
namespace {

constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;

// Shift state as scripts write it: 1 Shift, 2 Ctrl, 4 Alt, added.
int16_t CurrentShiftState(Host& host) {
    int16_t state = 0;
    if (host.AsyncKeyState(kVkShift) < 0) state += 1;
    if (host.AsyncKeyState(kVkControl) < 0) state += 2;
    if (host.AsyncKeyState(kVkMenu) < 0) state += 4;
    return state;
}

bool ShiftStateAccepted(Host& host, int16_t required) {
    return required < 0 || required == CurrentShiftState(host);
}

// A value rounded to an integer the way the runtime rounds (half to even), kept within the
// 32-bit range.
long long RoundedInteger(double value) {
    if (!std::isfinite(value)) return 0;
    const double r = std::nearbyint(value);
    if (r < INT32_MIN) return INT32_MIN;
    if (r > INT32_MAX) return INT32_MAX;
    return static_cast<long long>(r);
}

// The wait that the wait timer resumes: its statement and its condition (empty for a pause).
void SetPendingWait(Runtime& rt, int statement, const std::string& condition) {
    rt.wait.statement = statement;
    rt.wait.condition = condition;
}

// The first key that is down, Shift, Ctrl and Alt (both generic and left codes) left out.
bool AnyKeyDown(Host& host) {
    for (int vk = 8; vk <= 255; ++vk) {
        if (vk == 16 || vk == 17 || vk == 18 || vk == 160 || vk == 162 || vk == 164) continue;
        if (host.AsyncKeyState(vk) < 0) return true;
    }
    return false;
}

// How long the wait of a macro function sleeps at most before it looks again; window messages
// wake it earlier.
constexpr int kInPlaceSliceMs = 1000;

// A wait inside a macro function holds the run where it is: the function's statements stay in
// the table only while it runs, so the run cannot be left and resumed later like the others.
// Window messages run meanwhile, so events and timers go on. The condition is tested every
// `intervalMs` (an endless wait has none); the abort flag, a fresh run or the program's end
// stop the wait.
Flow WaitInPlace(Runtime& rt, const std::string& condition, int intervalMs) {
    const uint32_t generation = rt.runGeneration;
    uint64_t due = rt.host.TickMs() + static_cast<uint64_t>(intervalMs < 0 ? 0 : intervalMs);
    for (;;) {
        const uint64_t now = rt.host.TickMs();
        if (intervalMs >= 0 && now >= due) {
            if (condition.empty() || TestWaitCondition(rt, condition)) return Flow::Next;
            due = now + static_cast<uint64_t>(intervalMs);
        }
        const int slice = intervalMs < 0 ? kInPlaceSliceMs : static_cast<int>(due - now);
        const bool goOn = rt.host.WaitForMessages(slice);
        rt.lastPumpTick = rt.host.TickMs();
        if (!goOn || rt.values.abort || rt.freshStart || rt.runGeneration != generation) return Flow::Next;
    }
}

// Command 31: a pause, an endless wait, or a wait for conditions.
Flow Wait(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    // A copy: handlers that run while the wait holds may grow the table.
    const std::string raw = rt.statements[ctx.frame.current].text;
    const char first = ctx.text.empty() ? '\0' : ctx.text[0];
    const bool inMacro = run_mode::IsMacro(ctx.frame.mode);

    double duration = 0;
    std::string condition;
    if (first == 'P') {
        Option option;
        int position = 0;
        NextOption(ctx.text, position, option);
        duration = static_cast<float>(Evaluate(rt, option.value));
    } else if (first == 'E') {
        if (rt.runState.inHandlerRun) {
            rt.host.ShowMessage("Endlos warten in Unterprogramm ung\xFCltig (\"Zur\xFC" "ck\" verwenden!)!", "Fehler!",
                                mb::kIconStop);
            rt.values.abort = true;
            return Flow::Next;
        }
        if (inMacro) return WaitInPlace(rt, {}, -1);
        // An endless wait sets no timer, so it leaves the wait statement alone: a handler that
        // interrupted this run before it got here may be pausing, and its timer must resume it.
        return Flow::Suspend;
    } else if (first == 'Q') {
        condition = raw;
        // Consumes the key presses made before the wait: only later ones count.
        TestWaitCondition(rt, condition);
        duration = 0.01;
    } else {
        condition = raw;
        duration = 0.9;
    }

    // A negative pause does not wait, like a pause of 0.
    if (!(duration > 0)) {
        if (!inMacro) SetPendingWait(rt, ctx.frame.current, condition);
        return Flow::Next;
    }
    if (TestWaitCondition(rt, condition)) {
        if (!inMacro) SetPendingWait(rt, ctx.frame.current, condition);
        return Flow::Next;
    }

    const double seconds = duration > kMaxPauseSeconds ? kMaxPauseSeconds : duration;
    const int milliseconds = static_cast<int>(RoundedInteger(seconds * 1000));
    if (inMacro) return WaitInPlace(rt, condition, milliseconds);

    SetPendingWait(rt, ctx.frame.current, condition);
    rt.host.StartWaitTimer(milliseconds);
    if (!rt.wait.condition.empty()) WaitTick(rt);

    if (rt.runState.inHandlerRun) {
        // The handler's final return pops n - 1, so the run it interrupted goes on with
        // statement n; RaiseEvent pops the -1 when this handler run returns to it now.
        const int n = PopCall(rt);
        PushCall(rt, n - 1);
        PushCall(rt, -1);
        rt.runState.inHandlerRun = false;
    }
    return Flow::Suspend;
}

} // namespace

bool TestWaitCondition(Runtime& rt, const std::string& text) {
    const std::string expanded = ExpandText(rt, text);
    Host& host = rt.host;
    int16_t requiredShift = 0;
    bool absence = false;
    Option option;
    int position = 0;
    while (NextOption(expanded, position, option)) {
        switch (option.letter) {
        case 'A':
            if (EvaluateValue(rt, option.value, 0) != 0) return true;
            break;
        case 'L':
            absence = true;
            break;
        case 'C': {
            const std::string pattern = UpperCase(option.value);
            if (absence) {
                if (FindWindowByTitle(rt, pattern).empty()) return true;
            } else if (MatchesPattern(UpperCase(host.ForegroundWindowTitle()), pattern)) {
                return true;
            }
            break;
        }
        case 'D': {
            const double now = host.LocalNow();
            double date = 0;
            if (ReadDate(option.value, rt.locale, date, SplitDate(now).year) && std::floor(now) >= std::floor(date)) {
                rt.values.abort = true;
                return true;
            }
            break;
        }
        case 'T': {
            const double now = host.LocalNow();
            double time = 0;
            if (ReadDate(option.value, rt.locale, time) &&
                static_cast<float>(now - std::floor(now)) > static_cast<float>(time)) {
                return true;
            }
            break;
        }
        case 'Q': {
            const long long value = RoundedInteger(Evaluate(rt, option.value));
            requiredShift = static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
            break;
        }
        case 'K': {
            const int key = static_cast<int>(RoundedInteger(Evaluate(rt, option.value)) & 0xFF);
            const bool pressed = (host.AsyncKeyState(key) & 1) != 0;
            if (pressed && ShiftStateAccepted(host, requiredShift)) return true;
            break;
        }
        case 'Y':
            if (AnyKeyDown(host) && ShiftStateAccepted(host, requiredShift)) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

void WaitTick(Runtime& rt) {
    if (!rt.wait.condition.empty() && !TestWaitCondition(rt, rt.wait.condition)) return;
    rt.host.StopWaitTimer();
    int16_t mode = run_mode::kResumed;
    ExecuteStatements(rt, rt.wait.statement + 1, mode);
}

void StartIntervalJump(Runtime& rt, const std::string& rawText) {
    rt.interval.text = rawText;
    rt.interval.on = true;
    const int ms = rt.interval.milliseconds;
    // An interval of 0 or less switches the timer off, as it does for the timer of a form.
    if (ms <= 0) {
        rt.host.StopIntervalTimer();
        return;
    }
    rt.host.StartIntervalTimer(ms > kMaxIntervalMs ? kMaxIntervalMs : ms);
}

void IntervalTick(Runtime& rt) {
    // A tick that was already on its way when the jump switched its timer off does nothing.
    if (!rt.interval.on || rt.interval.text.empty()) return;
    std::string rest = rt.interval.text;
    const std::string label = TakeField(rest, "|");
    const std::string options = TakeOptions(rest);
    ExpandText(rt, rest);
    if (EvaluateValue(rt, rest, -1) == 0) return;
    if (!HasOption(options, 'S')) {
        rt.host.StopIntervalTimer();
        rt.interval.on = false;
    }
    RaiseEvent(rt, label, EventKind::Droppable);
}

void RegisterWaitCommands(CommandTable& table) { table.Register(31, &Wait); }

} // namespace nudge
