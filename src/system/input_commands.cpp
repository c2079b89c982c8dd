#include "system/input_commands.h"

#include "core/execute.h"
#include "core/host.h"
#include "core/runtime.h"
#include "system/key_sequence.h"
#include "system/mouse_action.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

// The options after S that command 37 reads at most.
constexpr int kMaxMouseOptions = 98;

// Command 20: "keys|options". The whole sequence is read before anything is sent, and goes to
// the system in one piece; a sequence that does not read sends nothing and reports nothing.
// W waits until the active window's program has taken the keys.
Flow SendKeysCommand(CommandContext& ctx) {
    std::string keys = ctx.text;
    const std::string options = TakeOptions(keys);
    const auto events = ParseKeySequence(keys);
    if (!events) return Flow::Next;
    InputAccess& input = ctx.rt.host.Input();
    if (!events->empty()) input.SendKeys(*events);
    if (HasOption(options, 'W')) input.WaitUntilKeysTaken();
    return Flow::Next;
}

// The shape of the first option's letter: A the default, B to Q the shapes in their order; a
// character up to "@" (a digit, a blank) also the default. Nothing for R and later.
std::optional<PointerShape> ShapeOfLetter(char letter) {
    const auto code = static_cast<unsigned char>(letter);
    if (code <= '@') return PointerShape::kDefault;
    const unsigned index = code - 'A';
    if (index > static_cast<unsigned>(PointerShape::kSizeAll)) return std::nullopt;
    return static_cast<PointerShape>(index);
}

// Command 37: an option text. The first option sets the pointer shape; a second option S moves
// the mouse (X, Y) and presses a button (T) with Shift (U) and Ctrl (V) held.
Flow MouseCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    const std::string& options = ctx.text;
    int position = 0;
    Option option;
    const bool hasFirst = NextOption(options, position, option);
    const auto shape = hasFirst ? ShapeOfLetter(option.letter) : PointerShape::kDefault;
    if (!shape) return Flow::Next;
    InputAccess& input = rt.host.Input();
    input.SetPointerShape(*shape);
    if (!hasFirst || !NextOption(options, position, option) || option.letter != 'S') return Flow::Next;

    const auto cursor = rt.host.System().CursorPosition();
    if (!cursor) return Flow::Next;
    const ScreenMetrics screen = rt.host.System().Screen();
    int x = cursor->x;
    int y = cursor->y;
    int action = 0;
    unsigned modifiers = 0;
    for (int read = 0; read < kMaxMouseOptions && NextOption(options, position, option); ++read) {
        switch (option.letter) {
        case 'X':
        case 'Y':
            // A position no coordinate can hold moves nothing and presses nothing.
            if (!ScreenPixel(Evaluate(rt, option.value), screen, option.letter == 'X', option.letter == 'X' ? x : y)) {
                return Flow::Next;
            }
            break;
        case 'T': {
            const auto code = RoundToInt16(Evaluate(rt, option.value));
            if (!code) return Flow::Next;
            action = *code;
            break;
        }
        case 'U': modifiers |= mouse_modifier::kShift; break;
        case 'V': modifiers |= mouse_modifier::kControl; break;
        default: break;
        }
    }
    input.MoveCursor(x, y);
    if (action != 0) SimulateMouseAction(rt, action, modifiers);
    return Flow::Next;
}

} // namespace

void RegisterInputCommands(CommandTable& table) {
    table.Register(20, &SendKeysCommand);
    table.Register(37, &MouseCommand);
}

} // namespace nudge
