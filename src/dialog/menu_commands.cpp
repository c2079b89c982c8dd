// Command 50: "menu|caption|name|options" adds an entry to the current dialog window's menu bar
// or changes the entry of that name. Command 54: "entries|options" shows a context menu at the
// mouse position and raises a label with the number of the chosen entry.
#include "core/events.h"
#include "core/runtime.h"
#include "dialog/dialog_commands.h"
#include "dialog/dialog_model.h"
#include "dialog/menu_record.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

struct EntryOptions {
    bool checked = false;
    bool grayed = false;
    bool opensSubmenu = false;
};

EntryOptions ReadEntryOptions(Runtime& rt, const std::string& options) {
    EntryOptions read;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'C': read.checked = EvaluateValue(rt, option.value, 0) != 0; break;
        case 'D': read.grayed = EvaluateValue(rt, option.value, 0) != 0; break;
        case 'S': read.opensSubmenu = true; break;
        default: break;
        }
    }
    return read;
}

// Tick and grey as an entry can show them: a separator and an entry that opens a submenu
// show neither.
MenuEntryLook LookOf(const MenuEntry& entry, const EntryOptions& options) {
    MenuEntryLook look = entry.look;
    const bool plain = !look.separator && !entry.opensSubmenu;
    look.checked = plain && options.checked;
    look.grayed = plain && options.grayed;
    return look;
}

Flow MenuBarCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    DialogAccess& dialogs = rt.host.Dialogs();
    std::string text = ctx.text;
    const std::string menu = TakeField(text, "|");
    std::string caption = TakeField(text, "|");
    const std::string options = TakeOptions(text);
    const std::string& name = text;
    const EntryOptions read = ReadEntryOptions(rt, options);

    const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
    const DialogWindowId id = window->id;
    MenuRecord& record = window->menu;
    if (!record.barShown) {
        record = MenuRecord{};
        dialogs.ShowMenuBar(id);
        record.barShown = true;
    }
    if (caption == "-") caption.clear();

    const std::optional<MenuTarget> target = FindMenuTarget(record, menu, LeadingNumber(menu));
    if (!target) throw ScriptError{};

    if (const int k = FindMenuEntry(record, name, !menu.empty(), target->topMenu); k > 0) {
        // An existing entry keeps its caption when none is given and loses tick and grey unless
        // they are given again.
        MenuEntry& entry = record.Entry(k);
        if (!caption.empty()) entry.look.caption = caption;
        entry.look = LookOf(entry, read);
        dialogs.ChangeMenuEntry(id, k, entry.look);
        return Flow::Next;
    }

    if (record.EntryCount() >= kMaxMenuEntries) throw ScriptError{};
    const int k = record.EntryCount() + 1;
    MenuEntry entry;
    entry.name = name.empty() ? std::to_string(k) : name;
    entry.topMenu = target->topMenu;
    entry.opensSubmenu = read.opensSubmenu;
    entry.look.caption = caption;
    // An empty caption (or "-") makes a separator; an entry that opens a submenu stays one.
    entry.look.separator = caption.empty() && !read.opensSubmenu;
    entry.look = LookOf(entry, read);
    if (target->submenuOf != 0) {
        entry.place = MenuPlace{0, target->submenuOf};
    } else {
        if (target->topMenu > record.TopMenuCount()) {
            dialogs.AddTopMenu(id, menu);
            record.topMenuTitles.push_back(menu);
        }
        entry.place = MenuPlace{target->topMenu, 0};
    }
    record.entries.push_back(entry);
    if (entry.opensSubmenu) record.submenuEntries.push_back(k);
    dialogs.AddMenuEntry(id, entry.place, k, entry.look, entry.opensSubmenu);
    return Flow::Next;
}

Flow PopupMenuCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string text = ctx.text;
    const std::string options = TakeOptions(text);
    std::string name;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        if (option.letter == 'I') name = option.value;
    }

    const std::vector<MenuEntryLook> entries = PopupEntries(text);
    rt.values.lastPopupChoice = 0;
    int choice = 0;
    if (!entries.empty()) {
        // A window that cannot be loaded shows no menu; the label still runs, with 0.
        std::shared_ptr<DialogWindow> window;
        try {
            window = CurrentLoadedWindow(rt);
        } catch (const ScriptError&) {
        }
        if (window) choice = rt.host.Dialogs().ShowPopupMenu(window->id, entries);
    }
    // An answer that names no entry counts as no choice.
    if (choice < 0 || choice > static_cast<int>(entries.size())) choice = 0;
    rt.values.lastPopupChoice = static_cast<int16_t>(choice);

    const std::string number = std::to_string(rt.values.lastPopupChoice);
    RaiseEvent(rt, name.empty() ? "PopupMen\xFC_" + number : "PopupMen\xFC_" + name + "_" + number,
               EventKind::Queued);
    return Flow::Next;
}

} // namespace

std::vector<MenuEntryLook> PopupEntries(std::string_view text) {
    std::vector<MenuEntryLook> entries;
    size_t start = 0;
    while (start <= text.size() && entries.size() < static_cast<size_t>(kMaxMenuEntries)) {
        const size_t end = text.find("\r\n", start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const bool last = end == std::string_view::npos;
        // A text that ends with the pair has no entry after it.
        if (last && piece.empty()) break;
        MenuEntryLook look;
        if (piece.empty()) piece = "-";
        if (!piece.empty() && piece.front() == '>') {
            look.checked = true;
            piece.remove_prefix(1);
        }
        if (!piece.empty() && piece.front() == '@') {
            look.grayed = true;
            piece.remove_prefix(1);
        }
        if (!piece.empty() && piece.front() == '>') {
            look.checked = true;
            piece.remove_prefix(1);
        }
        look.caption = std::string(piece);
        // A caption of a single "-" shows a separator line, as a menu item's caption does.
        look.separator = look.caption == "-";
        if (look.separator) look.checked = look.grayed = false;
        entries.push_back(std::move(look));
        if (last) break;
        start = end + 2;
    }
    return entries;
}

void RegisterMenuCommands(CommandTable& table) {
    table.Register(50, &MenuBarCommand);
    table.Register(54, &PopupMenuCommand);
}

} // namespace nudge
