// Substitution of references in parameter texts: "[Name]", "[Name Argument]", "[Name§Format]",
// "[%NAME%]", "[Name$]" (inserted verbatim), and the marks "^M", "^T", "^E".
#pragma once

#include <cstddef>
#include <string>

namespace nudge {

class Runtime;

// A value that refers to itself would expand for ever. One expansion therefore replaces at
// most this many references, and stops once the text has grown beyond kMaxExpandedLength
// characters; whatever is left then stays as it stands.
inline constexpr int kMaxReferencesPerText = 20000;
inline constexpr size_t kMaxExpandedLength = 65536;

// Replaces the references of a text by their values, innermost first; a value inserted without
// "$" is scanned again, so "[Name[i]]" reads an indexed variable. Never fails: unknown
// variables give "", failing system names their own name, unmatched brackets stay.
void ExpandText(Runtime& rt, std::string& text);
std::string ExpandText(Runtime& rt, const std::string& text);

} // namespace nudge
