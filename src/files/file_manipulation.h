// Command 16: deletes, renames or moves the files and directories matching one path, or sets and
// clears their read-only, hidden, system and archive attributes.
#pragma once

#include <cstdint>
#include <string>

#include "core/command_table.h"

namespace nudge {

// The attribute changes an option text asks for. A letter that sets a bit cancels an earlier
// clear of it; a letter that clears a bit always adds it to the clear mask, so «RX» changes
// nothing while «XR» sets read-only and then clears it.
struct AttributeChange {
    uint32_t set = 0;
    uint32_t clear = 0;
};

struct ManipulationRequest {
    bool remove = false;     // L
    bool askFirst = false;   // Q
    std::string newName;     // N
    AttributeChange change;  // R H S A (optionally "+"), X Y Z W
};

ManipulationRequest ParseManipulationOptions(const std::string& options);

void RegisterFileManipulationCommands(CommandTable& table);

} // namespace nudge
