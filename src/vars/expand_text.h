// Substitution of references in parameter texts: "[Name]", "[Name Argument]", "[Name§Format]",
// "[%NAME%]", "[Name$]" (inserted verbatim), and the marks "^M", "^T", "^E".
#pragma once

#include <cstddef>
#include <string>

namespace nudge {

class Runtime;

// A value that refers to itself would expand for ever. What bounds the expansion is what the
// inserted values bring into the text, not its length: once the values inserted without "$"
// have brought more than kMaxRescannedReferences references or kMaxRescannedCharacters
// characters that are scanned again, the expansion stops and whatever is left stays as it
// stands. References written in the text itself are always expanded, however many.
inline constexpr size_t kMaxRescannedReferences = 20000;
inline constexpr size_t kMaxRescannedCharacters = 64u * 1024u * 1024u;

// Replaces the references of a text by their values, innermost first; a value inserted without
// "$" is scanned again, so "[Name[i]]" reads an indexed variable. Unknown variables give "",
// failing system names their own name, unmatched brackets stay. Fails (ScriptError with
// kOutOfMemoryText, the text as far as it got) only when the text would grow beyond the run's
// longest value.
void ExpandText(Runtime& rt, std::string& text);
std::string ExpandText(Runtime& rt, const std::string& text);

// Turns the "¶" marks of an expanded text into line breaks. A text that would grow beyond the
// run's longest value fails (ScriptError, kOutOfMemoryText) and stays as it was.
void ReplaceLineBreakMarks(Runtime& rt, std::string& text);

} // namespace nudge
