// The pieces of the format language that the number, date and text writers share: reading a
// format text (sections, quoted and escaped text, which letters mean something) and the three
// section writers. Internal to format*.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/locale.h"

namespace nudge::format {

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `word` (lower case) stands at `at`, in any case.
bool MatchesNoCase(std::string_view text, size_t at, std::string_view word);

// Calls visit(position, character) for every character that is not escaped or quoted: the
// characters that may carry a meaning.
template <typename Visit>
void ForEachActive(std::string_view section, Visit visit) {
    bool quoted = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quoted) {
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\') {
            ++i;
        } else {
            visit(i, c);
        }
    }
}

// Sections separated by ";" outside quotes and escapes; at most four are used.
std::vector<std::string_view> SplitSections(std::string_view format);

// Reads one piece of literal text at i (an escape, a quoted run or a plain character) and
// appends it; returns the position after it.
size_t TakeLiteral(std::string_view section, size_t i, std::string& out);

// The length of the date or time field that starts at i ("ttttt", "AM/PM", "a/p", "AMPM" or a
// single letter of d w m q y h n s c), 0 when none does.
size_t DateFieldLengthAt(std::string_view section, size_t i);

enum class SectionKind { kNumber, kDate, kText, kLiteral };

// Digit placeholders make a number section, whatever letters it also holds; otherwise date and
// time letters make a date section, "@ & < > !" a text section; the rest is literal text only.
SectionKind Classify(std::string_view section);

// A non-negative number written with a number section. nullopt when "%" makes the value too
// large for a double.
std::optional<std::string> WriteNumberSection(double magnitude, std::string_view section, const Locale& locale);

// A date serial (in the calendar's range) written with a date section.
std::string WriteDateSection(double serial, std::string_view section, const Locale& locale);
// A date serial written with a picture of the Windows notation (the locale's own pictures).
std::string WriteDatePicture(double serial, std::string_view picture, const Locale& locale);
// The general date form: the short date when there is a day, the long time when there is a
// time of day, the time alone for day 0 at midnight.
std::string WriteGeneralDate(double serial, const Locale& locale);

// A text written with a text section.
std::string WriteTextSection(std::string_view text, std::string_view section);

} // namespace nudge::format
