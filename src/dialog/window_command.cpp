// Command 39: "caption|options" selects, loads, places, styles, shows or unloads a dialog window.
#include <cmath>

#include "core/runtime.h"
#include "core/system_info.h"
#include "dialog/dialog_commands.h"
#include "dialog/dialog_model.h"
#include "dialog/gradient.h"
#include "dialog/pictures.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/params.h"

namespace nudge {
namespace {

// Chosen by V, O and K and painted only after Show; the last of these options wins, except that O
// only turns an earlier V.
enum class Background { None, VerticalGradient, HorizontalGradient, Tiles };
// IfHidden shows only a hidden window; C shows it in any case, and Q shows it and then runs it
// modally.
enum class Showing { IfHidden, Always, Modal };

constexpr int64_t kMaximiseBox = 0x10000;
constexpr int64_t kMinimiseBox = 0x20000;
constexpr int64_t kSizingBorder = 0x40000;
constexpr int64_t kBorder = 0x800000;

// The window the command works on: the main dialog window, or the first loaded window with
// that tag (letter case counts), or a new one with it.
std::shared_ptr<DialogWindow> SelectWindow(Runtime& rt, const std::string& options) {
    // Each call starts from the main window, so a command without G never keeps the window that an
    // earlier command selected.
    DialogState& state = DialogsOf(rt);
    state.current = state.main;
    int position = 0;
    Option option;
    // Only the first G counts: a non-empty value returns from the loop, and an empty one stops it
    // and keeps the main window.
    while (NextOption(options, position, option)) {
        if (option.letter != 'G') continue;
        if (option.value.empty()) break;
        for (const auto& window : state.loaded) {
            if (window->tag == option.value) {
                state.current = window;
                return window;
            }
        }
        // The new window becomes current but is not added to state.loaded here; the caller passes
        // it to EnsureLoaded next.
        auto window = std::make_shared<DialogWindow>();
        window->tag = option.value;
        state.current = window;
        return window;
    }
    return state.current;
}

// A length given in millimetres, in twips.
double Twips(Runtime& rt, const std::string& expression) {
    return Evaluate(rt, expression) * kTwipsPerMillimetre;
}

Flow WindowCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    DialogAccess& dialogs = rt.host.Dialogs();
    std::string caption = ctx.text;
    // TakeOptions removes the options from caption, so the caption text is what remains; an empty
    // caption keeps the window's current one.
    const std::string options = TakeOptions(caption);

    const std::shared_ptr<DialogWindow> window = SelectWindow(rt, options);
    EnsureLoaded(rt, window);
    const DialogWindowId id = window->id;
    // The box starts as the window's current outer box, so any size or position that no option
    // sets stays as it is.
    TwipsBox box = dialogs.WindowBox(id);
    if (!caption.empty()) dialogs.SetCaption(id, caption);
    // Topmost is reset on every call, and only T sets it again.
    dialogs.SetTopmost(id, false);

    const ScreenMetrics screen = rt.host.System().Screen();
    // The screen's size in twips, used to resolve negative X, Y, width and height and to centre
    // the window with Z.
    const double screenWidth = screen.widthPixels * screen.twipsPerPixelX;
    const double screenHeight = screen.heightPixels * screen.twipsPerPixelY;
    // A negative width or height reaches that far short of the screen's right (bottom) edge.
    auto resolveNegativeSize = [&] {
        // Example: on a screen 15360 twips wide, left 1000 and width -500 give 15360 - 500 - 1000
        // = 13860, so the right edge lands 500 twips short of the screen's edge.
        if (box.width < 0) box.width = screenWidth + box.width - box.left;
        if (box.height < 0) box.height = screenHeight + box.height - box.top;
    };

    std::optional<WindowState> wanted;
    std::optional<std::string> icon;
    Background background = Background::None;
    Showing showing = Showing::IfHidden;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'X': {
            const double left = Twips(rt, option.value);
            // A negative X counts from the screen's right edge: -1000 on a 15360-twip screen gives
            // 14360.
            box.left = left < 0 ? screenWidth + left : left;
            break;
        }
        case 'Y': {
            const double top = Twips(rt, option.value);
            box.top = top < 0 ? screenHeight + top : top;
            break;
        }
        case 'W': box.width = Twips(rt, option.value); break;
        case 'H': box.height = Twips(rt, option.value); break;
        // E treats the width and height given so far as the client area and adds the outer box's
        // surplus over the client box; negative sizes are resolved first, against the left and top
        // as they stand at this point.
        case 'E': {
            resolveNegativeSize();
            const TwipsBox outer = dialogs.WindowBox(id);
            const TwipsBox client = dialogs.ClientBox(id);
            box.width += outer.width - client.width;
            box.height += outer.height - client.height;
            break;
        }
        case 'Z':
            // Centring uses the width and height set by earlier options; a W or H given after Z
            // does not centre the window again.
            box.left = (screenWidth - box.width) / 2;
            box.top = (screenHeight - box.height) / 2;
            break;
        case 'M':
        case 'J': {
            const WindowState state = option.letter == 'M' ? WindowState::Maximised : WindowState::Minimised;
            // The state is set at once and kept in wanted; after the move below it is set again if
            // the window's state then differs.
            if (dialogs.State(id) != state) dialogs.SetState(id, state);
            wanted = state;
            break;
        }
        case 'A': dialogs.ChangeStyleBits(id, kMaximiseBox); break;
        case 'N': dialogs.ChangeStyleBits(id, kMinimiseBox); break;
        case 'S': dialogs.ChangeStyleBits(id, kSizingBorder); break;
        case 'F': dialogs.ChangeStyleBits(id, -kBorder); break;
        case 'T': dialogs.SetTopmost(id, true); break;
        case 'B': dialogs.SetBackColour(id, ParseColour(rt, option.value)); break;
        case 'R': dialogs.SetForeColour(id, ParseColour(rt, option.value)); break;
        case 'P':
            // A source that fails to load removes any background picture the window has.
            if (LoadPictureSource(rt, option.value)) {
                dialogs.SetBackgroundPictureFromTemp(id);
            } else {
                dialogs.RemoveBackgroundPicture(id);
            }
            break;
        case 'L': ClearWindowDrawing(rt, *window); break;
        case 'V': background = Background::VerticalGradient; break;
        case 'O':
            // Turns a gradient asked for before it; on its own (or after K) it changes nothing.
            if (background == Background::VerticalGradient) background = Background::HorizontalGradient;
            break;
        case 'K': background = Background::Tiles; break;
        case 'C': showing = Showing::Always; break;
        case 'Q': showing = Showing::Modal; break;
        case 'D':
            // A failed print raises a script error.
            if (!dialogs.PrintWindow(id)) throw ScriptError{};
            break;
        case 'I': icon = option.value; break;
        case 'U':
            // A close by command: no label runs and the program goes on.
            UnloadWindow(rt, *window);
            SelectFirstDialogWindow(rt);
            return Flow::Next;
        default: break;
        }
    }

    if (icon && *icon == "-") {
        dialogs.RemoveIcon(id);
    } else {
        LoadWindowIcon(rt, icon.value_or(std::string()));
        dialogs.SetIconFromTemp(id);
    }

    // Only a normal window is moved, so a maximised or minimised one keeps its box; a non-finite
    // value from the options, or a refused move, raises a script error.
    if (dialogs.State(id) == WindowState::Normal) {
        resolveNegativeSize();
        const bool finite = std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.width) &&
                            std::isfinite(box.height);
        if (!finite || !dialogs.MoveWindow(id, box)) throw ScriptError{};
    }
    if (wanted && dialogs.State(id) != *wanted) dialogs.SetState(id, *wanted);

    // Show, background painting and the modal run happen only when the window was hidden or C or Q
    // was given.
    if (!dialogs.Visible(id) || showing != Showing::IfHidden) {
        dialogs.Show(id);
        switch (background) {
        case Background::VerticalGradient: FillGradient(dialogs, id, GradientDirection::TopToBottom); break;
        case Background::HorizontalGradient: FillGradient(dialogs, id, GradientDirection::LeftToRight); break;
        case Background::Tiles: dialogs.TileBackgroundPicture(id); break;
        case Background::None: break;
        }
        // With Q the window is shown and painted first, then hidden and handed to RunModal.
        if (showing == Showing::Modal) {
            dialogs.Hide(id);
            dialogs.RunModal(id);
        }
    }
    return Flow::Next;
}

} // namespace

void RegisterWindowCommand(CommandTable& table) { table.Register(39, &WindowCommand); }

} // namespace nudge
