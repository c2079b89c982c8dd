/*
 * Whole-string case mapping, case-blind comparison and space trimming over Windows-1252 bytes,
 * each byte mapped through the tables that UpperChar and LowerChar read.
 */
#include "core/text.h"

#include <array>

namespace nudge {

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperChar(c);
    return out;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerChar(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    }
    return true;
}

std::string Trim(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    // When the text is empty or all spaces, the result is empty. For "  ab " first is 2 and last
    // is 3, which gives "ab".
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace nudge
