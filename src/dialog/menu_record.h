// The menu bar of one dialog window as command 50 builds it: its top menus, its entries in the
// order they were made (entry k is the k-th, 1 first) and the entries that open submenus. Each
// window keeps its own record, emptied when the window loads, so two windows never mix their
// entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_access.h"

namespace nudge {

// The largest entry number: choices come back as 16-bit command numbers.
inline constexpr int kMaxMenuEntries = 32767;

struct MenuEntry {
    std::string name;      // the name a choice raises the label with
    int topMenu = 0;       // position of its top menu (1 first); 0 inside a submenu
    MenuPlace place;       // where it is shown
    MenuEntryLook look;
    bool opensSubmenu = false;
};

struct MenuRecord {
    bool barShown = false;
    std::vector<std::string> topMenuTitles;  // by position: title of top menu p at p - 1
    std::vector<MenuEntry> entries;          // entry k at k - 1
    // Entries made with option S, in the order they were made: the entry numbers.
    std::vector<int> submenuEntries;

    int TopMenuCount() const { return static_cast<int>(topMenuTitles.size()); }
    int EntryCount() const { return static_cast<int>(entries.size()); }
    MenuEntry& Entry(int k) { return entries[static_cast<size_t>(k - 1)]; }
};

// Where an entry of command 50 goes: the top-menu number j and, when the menu names a submenu,
// that submenu's entry.
struct MenuTarget {
    int topMenu = 0;
    int submenuOf = 0;
};

// The menu text of command 50 read as a place. A number of one or two characters above 0 is a
// top menu's position (above the count + 1 it means the next new top menu); otherwise a top
// menu's title (letter case ignored), else the next new top menu, unless a submenu has that
// name, which then is the target (j = 0). Nothing when the number rounds to 0 (".5").
std::optional<MenuTarget> FindMenuTarget(const MenuRecord& record, std::string_view menu, double leadingNumber);

// The entry that command 50 changes instead of making a new one: the first whose name equals
// `name` (letter case ignored) and, when a menu was given, whose top-menu number is j. 0 when
// none matches, and always for an empty name.
int FindMenuEntry(const MenuRecord& record, std::string_view name, bool menuGiven, int topMenu);

// The name a choice of the entry raises its label with: its name up to the first "|".
std::string ChosenEntryName(const MenuEntry& entry);

// The entries of command 54's text, one per piece between carriage return and line feed pairs:
// an empty piece or "-" is a separator; a leading ">" ticks, then "@" greys, then ">" ticks
// again. A text that ends with the pair has no entry after it; an empty text has none.
std::vector<MenuEntryLook> PopupEntries(std::string_view text);

} // namespace nudge
