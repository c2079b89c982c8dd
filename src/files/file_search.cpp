#include "files/file_search.h"

#include <string>

#include "core/events.h"
#include "core/execute.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "files/listing.h"
#include "vars/number_reading.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

struct Search {
    std::string variable;
    std::string label;        // L: run per match; empty: stop at the first
    bool thisLevelOnly = false;  // U
    bool showDirectories = false;  // S
    uint32_t mask = listmask::kHiddenSystem;  // V adds directories
};

// Searches one directory for `pattern`'s name part, then (unless told otherwise) each of its
// subdirectories, depth first. True when a search without a label found its match.
bool SearchLevel(Runtime& rt, const Search& search, const std::string& pattern) {
    FileSystem& files = rt.host.Files();
    const DirectoryAndName parts = SplitDirectoryAndName(pattern);
    const std::string directory = EnsureTrailingBackslash(parts.directory);
    if (search.showDirectories) rt.host.SetStatusLine(directory);
    SetVariable(rt, search.variable, std::string());

    if (!search.label.empty()) {
        // The level's list is complete before the label first runs, so the label may list or
        // search on its own.
        for (const DirectoryEntry& entry : ListMatchingEntries(files, directory + parts.name, search.mask)) {
            SetVariable(rt, search.variable, directory + entry.name);
            RaiseEvent(rt, search.label, EventKind::Immediate);
            if (LeadingNumber(GetVariable(rt, kSearchCancelVariable)) != 0) rt.values.abort = true;
            if (rt.values.abort) break;
        }
    } else {
        std::string first;
        files.ListEntries(directory + parts.name, [&](const DirectoryEntry& entry) {
            if (!ListedUnderMask(entry.attributes, search.mask)) return true;
            first = entry.name;
            return false;
        });
        if (!first.empty()) {
            SetVariable(rt, search.variable, directory + first);
            return true;
        }
    }
    if (rt.values.abort || search.thisLevelOnly) return false;

    for (const std::string& sub : ListSubdirectories(files, directory)) {
        if (SearchLevel(rt, search, directory + sub + "\\" + parts.name) && search.label.empty()) return true;
        PumpNow(rt);
        if (rt.values.abort) break;
    }
    return false;
}

// Command 35: "variable=pattern|options".
Flow FileSearchCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    SetVariable(rt, kSearchCancelVariable, 0.0);
    std::string pattern = ctx.text;
    Search search;
    search.variable = TakeResultVariable(pattern);
    const std::string options = TakeOptions(pattern);
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'L': search.label = option.value; break;
        case 'U': search.thisLevelOnly = true; break;
        case 'V': search.mask = listmask::kEverything; break;
        case 'S': search.showDirectories = true; break;
        default: break;
        }
    }
    SearchLevel(rt, search, pattern);
    return Flow::Next;
}

} // namespace

void RegisterFileSearchCommands(CommandTable& table) { table.Register(35, &FileSearchCommand); }

} // namespace nudge
