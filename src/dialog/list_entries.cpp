#include "dialog/list_entries.h"

#include <algorithm>

#include "core/text.h"

namespace nudge {

std::vector<std::string> SplitEntries(std::string_view text) {
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) break;
        entries.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    entries.emplace_back(text.substr(start));
    return entries;
}

std::vector<EntryPlace> SortedPlaces(const std::vector<std::string>& existing, const std::vector<std::string>& added) {
    // std::string compares its characters as unsigned char: by character code.
    std::vector<std::string> keys;
    keys.reserve(existing.size());
    for (const std::string& text : existing) keys.push_back(UpperCase(text));

    struct Added {
        size_t before;  // existing entries that stay in front of it
        std::string key;
        size_t entry;
    };
    std::vector<Added> order;
    order.reserve(added.size());
    for (size_t i = 0; i < added.size(); ++i) {
        std::string key = UpperCase(added[i]);
        const size_t before = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), key) - keys.begin());
        order.push_back(Added{before, std::move(key), i});
    }
    // Added entries between the same two existing ones stand in their own sorted order, and an
    // entry equal to one added earlier goes behind it: a stable sort.
    std::stable_sort(order.begin(), order.end(), [](const Added& a, const Added& b) {
        return a.before != b.before ? a.before < b.before : a.key < b.key;
    });
    std::vector<EntryPlace> places;
    places.reserve(order.size());
    for (size_t rank = 0; rank < order.size(); ++rank) {
        places.push_back(EntryPlace{static_cast<int>(order[rank].before + rank), order[rank].entry});
    }
    return places;
}

} // namespace nudge
