#include "dialog/menu_record.h"

#include <cmath>

#include "core/text.h"

namespace nudge {

std::optional<MenuTarget> FindMenuTarget(const MenuRecord& record, std::string_view menu, double leadingNumber) {
    const int next = record.TopMenuCount() + 1;
    if (menu.size() < 3 && leadingNumber > 0) {
        // Taken to a whole number as an integer variable takes it: rounded, halves to even.
        const double whole = std::nearbyint(leadingNumber);
        if (whole < 1) return std::nullopt;
        // A position past the next new top menu makes that next one: the bar has no gaps.
        return MenuTarget{whole > next ? next : static_cast<int>(whole), 0};
    }
    for (int p = 1; p < next; ++p) {
        if (EqualsNoCase(record.topMenuTitles[static_cast<size_t>(p - 1)], menu)) return MenuTarget{p, 0};
    }
    for (int k : record.submenuEntries) {
        if (EqualsNoCase(ChosenEntryName(record.entries[static_cast<size_t>(k - 1)]), menu)) return MenuTarget{0, k};
    }
    return MenuTarget{next, 0};
}

int FindMenuEntry(const MenuRecord& record, std::string_view name, bool menuGiven, int topMenu) {
    if (name.empty()) return 0;
    for (int k = 1; k <= record.EntryCount(); ++k) {
        const MenuEntry& entry = record.entries[static_cast<size_t>(k - 1)];
        if (!EqualsNoCase(ChosenEntryName(entry), name)) continue;
        if (menuGiven && entry.topMenu != topMenu) continue;
        return k;
    }
    return 0;
}

std::string ChosenEntryName(const MenuEntry& entry) { return entry.name.substr(0, entry.name.find('|')); }

} // namespace nudge
