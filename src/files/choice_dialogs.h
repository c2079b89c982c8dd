// Commands 24 and 49: the user chooses a file in the open or save dialog, or a font and its size
// in the font dialog; the choice goes into a script variable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/command_table.h"
#include "core/common_dialog_access.h"

namespace nudge {

class Runtime;

// The longest preset file name the file dialog takes (its name buffer less the ending zero); a
// longer one is dropped and the dialog opens with an empty name.
inline constexpr size_t kLongestPresetFileName = 32767;

// The script variable that holds the font size, read as the font dialog's start size and set to
// the chosen size.
inline constexpr const char* kFontSizeVariable = "Schriftgr\xF6\xDF" "e";

// The file-type list of option E: entries separated by "\", each «description=pattern» (both
// trimmed) or a pattern that is its own description. An entry without a pattern is left out (it
// would list no file), an empty description takes the pattern. An empty list gives
// "Alle Dateien" / "*.*".
std::vector<FileType> ParseFileTypes(const std::string& list);

struct FileDialogOptions {
    FileDialogRequest request;
    bool cancelClears = false;  // C: cancelling sets the variable to the empty text
};

// The options of command 24 (T, V, E, M, S, C, each value expanded once more) applied to the
// dialog's defaults; other letters are ignored.
FileDialogOptions ReadFileDialogOptions(Runtime& rt, const std::string& options);

// The font dialog's start size in tenths of a point: the variable Schriftgröße evaluated, or 10
// points when it is empty or not a size the dialog can start at.
int FontStartSize(Runtime& rt);

// Stores a dialog's answer; a variable that cannot take it (an unusable name) keeps its value
// and the script goes on.
void StoreQuietly(Runtime& rt, std::string_view name, std::string value);

// Commands 24 and 49.
void RegisterChoiceDialogCommands(CommandTable& table);

} // namespace nudge
