// A script file as its bytes lay it out: the lines of its text (unscrambled, each with the
// marker it was scrambled with and the line end it had), the empty line that ends the text,
// and the bytes behind it. Reading a file into this picture and writing it back gives the same
// bytes for every file the loader reads; the author tool's subcommands all work on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/byte_reader.h"

namespace nudge::author {

struct ScriptLine {
    std::string text;         // Windows-1252, unscrambled, without its line end
    char scramble = 0;        // 0 for a plain line, else the marker: '@' or '\xB3'
    LineEnding ending = LineEnding::kCrLf;
};

struct ScriptImage {
    bool utf8 = false;               // stored as UTF-8 behind a byte-order mark
    std::vector<ScriptLine> lines;   // the script text: header, "°", ":" and statement lines
    bool hasTextEnd = false;         // an empty line ends the text...
    LineEnding textEnd = LineEnding::kCrLf;  // ...with this line end
    std::string area;                // the bytes behind the empty line (embedded files)
};

// Splits script bytes the way the loader reads them. Fails (with a German message in `error`)
// only for what the loader refuses too: a UTF-16 file, a UTF-8 file with a line that is not
// UTF-8 or holds a character Windows-1252 lacks.
bool ReadScriptImage(std::string_view bytes, ScriptImage& image, std::string& error);

// The bytes of a script. Lines are scrambled with their markers.
std::string WriteScriptImage(const ScriptImage& image);

// The names of the ":" lines, in order.
std::vector<std::string> EmbeddedNames(const ScriptImage& image);

// The embedded files of the area, one per name, when the area is exactly a 4-byte length and
// that many bytes for each name and nothing else; nothing otherwise (a cut-off area, bytes
// left over), and the area is then kept as it is.
std::optional<std::vector<std::string>> SplitEmbeddedArea(std::string_view area, size_t nameCount);

// The area for these files: each as its 4-byte little-endian length and its bytes.
std::string LengthPrefix(uint32_t length);

} // namespace nudge::author
