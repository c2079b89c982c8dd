/*
 * Splits a format text into at most four sections, reads literal pieces, finds date and time
 * fields, and decides what kind of section a text is. ForEachActive skips quoted and escaped
 * characters, so SplitSections and Classify act only on unquoted ones. Classify uses
 * DateFieldLengthAt, which uses MatchesNoCase.
 */
#include "vars/format_sections.h"

namespace nudge::format {

bool MatchesNoCase(std::string_view text, size_t at, std::string_view word) {
    // The remaining length is checked first, so the loop never reads past the end; `at` equal to
    // the size matches only an empty word.
    if (at > text.size() || text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[at + i]) != word[i]) return false;
    }
    return true;
}

std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    ForEachActive(format, [&](size_t i, char c) {
        // After four sections are found, the rest of the format is dropped: "a;b;c;d;e" gives a,
        // b, c and d, and an empty format gives one empty section.
        if (c != ';' || sections.size() == 4) return;
        sections.push_back(format.substr(start, i - start));
        start = i + 1;
    });
    if (sections.size() < 4) sections.push_back(format.substr(start));
    return sections;
}

size_t TakeLiteral(std::string_view section, size_t i, std::string& out) {
    if (section[i] == '\\') {
        // A lone "\" at the end stands for nothing.
        if (i + 1 < section.size()) out += section[i + 1];
        return i + 2;
    }
    if (section[i] == '"') {
        // An unbalanced quote runs to the end of the section.
        const size_t close = section.find('"', i + 1);
        const size_t end = close == std::string_view::npos ? section.size() : close;
        out.append(section.substr(i + 1, end - i - 1));
        return end + 1;
    }
    out += section[i];
    return i + 1;
}

size_t DateFieldLengthAt(std::string_view section, size_t i) {
    switch (Lower(section[i])) {
    case 'd': case 'w': case 'm': case 'q': case 'y': case 'h': case 'n': case 's': case 'c':
        return 1;
    case 't':
        return MatchesNoCase(section, i, "ttttt") ? 5 : 0;
    case 'a':
        if (MatchesNoCase(section, i, "am/pm")) return 5;
        if (MatchesNoCase(section, i, "ampm")) return 4;
        if (MatchesNoCase(section, i, "a/p")) return 3;
        return 0;
    default:
        return 0;
    }
}

SectionKind Classify(std::string_view section) {
    bool digits = false, date = false, text = false;
    ForEachActive(section, [&](size_t i, char c) {
        // The flags only record what is present; the order of the returns below decides the kind,
        // so "dd 0" is a number section.
        if (c == '0' || c == '#') digits = true;
        else if (DateFieldLengthAt(section, i) != 0) date = true;
        else if (c == '@' || c == '&' || c == '<' || c == '>' || c == '!') text = true;
    });
    if (digits) return SectionKind::kNumber;
    if (date) return SectionKind::kDate;
    if (text) return SectionKind::kText;
    return SectionKind::kLiteral;
}

} // namespace nudge::format
