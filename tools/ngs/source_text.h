// The readable source of a script: UTF-8, one line per script line in the file's order, with
// marks for what plain text cannot show. The marks use characters Windows-1252 lacks, so they
// never collide with script text:
//   "⟦@⟧ " / "⟦³⟧ " in front   the line is stored scrambled with that marker
//   "␍" at the end            the line ends with a lone CR instead of CR LF
//   "⟦ohne Zeilenende⟧"       at the end of the last line: the file ends without a line end
//   "␀".."␟" (U+2400-241F)    a control character (not the TAB) inside a line, "␊" a lone LF
//   "⟦UTF-8⟧" as first line    the script is stored as UTF-8 behind a byte-order mark
//   an empty line             the empty line that ends the script text (embedded files follow)
//   "⟦Anhang⟧ NAME" after it   the bytes behind the empty line come unchanged from file NAME
//                             (written when they are not exactly the files of the ":" lines)
#pragma once

#include <string>
#include <string_view>

#include "ngs/script_image.h"

namespace nudge::author {

inline constexpr std::string_view kMarkUtf8 = "\u27E6UTF-8\u27E7";
inline constexpr std::string_view kMarkReflect = "\u27E6@\u27E7 ";
inline constexpr std::string_view kMarkRotate = "\u27E6\u00B3\u27E7 ";
inline constexpr std::string_view kMarkLoneCr = "\u240D";
inline constexpr std::string_view kMarkNoLineEnd = "\u27E6ohne Zeilenende\u27E7";
inline constexpr std::string_view kMarkRawArea = "\u27E6Anhang\u27E7 ";

// The source of a script image. `rawAreaFile` (UTF-8) names the file that holds the bytes behind
// the empty line; empty when they are the ":" lines' files.
std::string WriteSource(const ScriptImage& image, const std::string& rawAreaFile);

struct ParsedSource {
    ScriptImage image;          // everything but the area
    std::string rawAreaFile;    // "⟦Anhang⟧" file (UTF-8), or empty
    int rawAreaLine = 0;        // its source line
    int firstScriptLine = 1;    // the source line of image.lines[0]
};

// Reads a source. On a fault returns false with the source line (1 = first) and a German
// message.
bool ReadSource(std::string_view text, ParsedSource& out, int& faultLine, std::string& fault);

} // namespace nudge::author
