#include "commands/status_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/end_program.h"
#include "core/events.h"
#include "core/runtime.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// Command 41: "main text|options". The window is shown (loaded first when needed); the options
// set the bar (P), move the window (X, Y, in millimetres), set the status line (F), disable the
// cancel button (N) or unload the window (U, which ends the walk).
Flow StatusCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string mainText = ctx.text;
    const std::string options = TakeOptions(mainText);
    StatusDisplay display;
    display.mainText = mainText;
    std::string line;  // the status line; a text of F wins over the percentage
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'P': {
            const int16_t percent = RoundToInt16(Evaluate(rt, option.value)).value_or(ctx.frame.statusPercent);
            if (line.empty()) line = std::to_string(percent) + " %";
            ctx.frame.statusPercent = percent;
            display.percent = std::clamp<int>(percent, 0, 100);
            break;
        }
        case 'X': display.leftTwips = Evaluate(rt, option.value) * kTwipsPerMillimetre; break;
        case 'Y': display.topTwips = Evaluate(rt, option.value) * kTwipsPerMillimetre; break;
        case 'F': line = option.value; break;
        case 'N': display.disableCancel = true; break;
        case 'U':
            rt.host.UnloadStatusWindow();
            return Flow::Next;
        default: break;
        }
    }
    display.statusLine = line;
    rt.host.ShowStatusWindow(display);
    return Flow::Next;
}

} // namespace

void SetStatusLine(Runtime& rt, const std::string& text) { rt.host.SetStatusLine(text); }

void PressStatusCancel(Runtime& rt, const std::function<void(bool)>& enableCancel) {
    SetVariable(rt, kStatusRefuseVariable, 0.0);
    enableCancel(false);
    RaiseEvent(rt, "Status_Abbruch", EventKind::Immediate);
    // The handler may have ended the program already; nothing is left to decide then.
    if (!rt.values.eventsEnabled) return;
    enableCancel(true);
    if (LeadingNumber(GetVariable(rt, kStatusRefuseVariable)) == 0) EndProgram(rt, 1);
    SetVariable(rt, kStatusRefuseVariable, 0.0);
}

void RegisterStatusCommands(CommandTable& table) { table.Register(41, &StatusCommand); }

} // namespace nudge
