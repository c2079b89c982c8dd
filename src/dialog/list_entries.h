// The entries command 52 adds to a list or combo box: the entry text cut into entries, and the
// places of entries that go in sorted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nudge {

// The entry text cut at every CR LF pair. An empty text gives no entry; a text ending with the
// pair gives an empty last entry.
std::vector<std::string> SplitEntries(std::string_view text);

// Where the added entries go when each is inserted before the first entry that is greater,
// both compared in upper case (the German table) by character code, so that it follows every
// entry equal to it or smaller, those added before it included. The place among the existing
// entries is found by binary search on an upper-case copy of them. The answer is the order in
// which to insert: `entry` is an index into `added`, `index` where it goes once the entries
// before it in the answer are in; the indexes rise.
struct EntryPlace {
    int index = 0;
    size_t entry = 0;
};
std::vector<EntryPlace> SortedPlaces(const std::vector<std::string>& existing, const std::vector<std::string>& added);

} // namespace nudge
