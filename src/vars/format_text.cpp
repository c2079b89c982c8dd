// Text sections: "@" (a character or a space), "&" (a character or nothing), "<" and ">" (case),
// "!" (fill from the left).

#include "core/text.h"
#include "vars/format_sections.h"

namespace nudge::format {

std::string WriteTextSection(std::string_view text, std::string_view section) {
    size_t placeholders = 0;
    bool fromLeft = false, lower = false, upper = false;
    ForEachActive(section, [&](size_t, char c) {
        if (c == '@' || c == '&') ++placeholders;
        else if (c == '!') fromLeft = true;
        else if (c == '<') lower = true;
        else if (c == '>') upper = true;
    });
    // "<" and ">" in the same format cancel each other.
    const std::string value = lower && !upper ? LowerCase(text) : upper && !lower ? UpperCase(text) : std::string(text);

    // A text that fits is placed at the right end of the placeholders (at the left with "!"),
    // the placeholders without a character writing a space ("@") or nothing ("&"). A longer text
    // gives one character to each placeholder from the left, and the rest follows at the end.
    const size_t length = value.size();
    const size_t blanks = length < placeholders ? placeholders - length : 0;
    const size_t firstFilled = fromLeft ? 0 : blanks;  // placeholder number of the first character
    std::string out;
    out.reserve(section.size() + length);
    size_t index = 0;  // placeholder number, left to right
    size_t taken = 0;  // characters written so far
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '@' || c == '&') {
            if (index >= firstFilled && taken < length) out += value[taken++];
            else if (c == '@') out += ' ';
            ++index;
            ++i;
        } else if (c == '!' || c == '<' || c == '>') {
            ++i;
        } else {
            i = TakeLiteral(section, i, out);
        }
    }
    out.append(value, taken, std::string::npos);
    return out;
}

} // namespace nudge::format
