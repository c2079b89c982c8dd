// The format language's entry points: named formats, the choice of a section by the value's
// sign, and how a value given as text is read. The sections themselves are written in
// format_number.cpp, format_date.cpp and format_text.cpp.

#include "vars/format.h"

#include <cmath>
#include <cstring>

#include "vars/format_sections.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"

namespace nudge {
namespace {

using format::SectionKind;

std::string WriteCurrency(double value, const Locale& locale) {
    std::string pattern = "#,##0";
    if (locale.currencyDigits > 0) pattern += '.' + std::string(static_cast<size_t>(locale.currencyDigits), '0');
    const std::string number = format::WriteNumberSection(std::fabs(value), pattern, locale).value_or("");
    static const char* const kPositive[] = {"$n", "n$", "$ n", "n $"};
    static const char* const kNegative[] = {"($n)", "-$n", "$-n", "$n-", "(n$)", "-n$", "n-$", "n$-",
                                            "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};
    const int positiveIndex = locale.currencyPositivePattern >= 0 && locale.currencyPositivePattern < 4 ? locale.currencyPositivePattern : 0;
    const int negativeIndex = locale.currencyNegativePattern >= 0 && locale.currencyNegativePattern < 16 ? locale.currencyNegativePattern : 1;
    std::string out;
    for (const char* p = value < 0 ? kNegative[negativeIndex] : kPositive[positiveIndex]; *p != 0; ++p) {
        if (*p == '$') out += locale.currencySymbol;
        else if (*p == 'n') out += number;
        else out += *p;
    }
    return out;
}

enum class Named {
    kNone, kGeneralNumber, kCurrency, kTrueFalse, kYesNo, kOnOff,
    kGeneralDate, kDatePicture, kDateFormat, kNumberFormat
};

// The named formats, case-insensitive: which kind, and the picture or format text they stand for.
Named LookUpNamed(std::string_view format, const Locale& locale, std::string& text) {
    struct Entry {
        const char* name;
        Named kind;
        const char* format;
    };
    static const Entry kEntries[] = {
        {"general number", Named::kGeneralNumber, ""},
        {"currency", Named::kCurrency, ""},
        {"fixed", Named::kNumberFormat, "0.00"},
        {"standard", Named::kNumberFormat, "#,##0.00"},
        {"percent", Named::kNumberFormat, "0.00%"},
        {"scientific", Named::kNumberFormat, "0.00E+00"},
        {"true/false", Named::kTrueFalse, ""},
        {"yes/no", Named::kYesNo, ""},
        {"on/off", Named::kOnOff, ""},
        {"general date", Named::kGeneralDate, ""},
        {"long date", Named::kDatePicture, "L"},
        {"short date", Named::kDatePicture, "S"},
        {"long time", Named::kDatePicture, "T"},
        {"medium date", Named::kDateFormat, "dd-mmm-yy"},
        {"medium time", Named::kDateFormat, "hh:nn AM/PM"},
        {"short time", Named::kDateFormat, "hh:nn"},
    };
    for (const Entry& entry : kEntries) {
        if (format.size() == std::strlen(entry.name) && format::MatchesNoCase(format, 0, entry.name)) {
            text = entry.format;
            if (entry.kind == Named::kDatePicture) {
                text = text == "L" ? locale.longDatePattern : text == "S" ? locale.shortDatePattern : locale.timePattern;
            }
            return entry.kind;
        }
    }
    return Named::kNone;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A format made only of letters, spaces and "/" that holds a letter without a meaning ("Euro",
// "Long Number") is the name of a format this language does not have, not a picture: it fails
// like any format that cannot be applied, instead of writing its letters around date fields.
bool IsUnknownName(std::string_view format, const Locale& locale) {
    for (const char c : format) {
        if (!IsLetter(c) && c != ' ' && c != '/') return false;
    }
    std::string named;
    if (LookUpNamed(format, locale, named) != Named::kNone) return false;
    for (size_t i = 0; i < format.size();) {
        if (format[i] == ' ' || format[i] == '/') {
            ++i;
            continue;
        }
        const size_t field = format::DateFieldLengthAt(format, i);
        if (field == 0) return true;
        i += field;
    }
    return false;
}

// What a format asks for, which decides how a value given as text is read.
SectionKind KindOf(std::string_view format, const Locale& locale) {
    std::string named;
    switch (LookUpNamed(format, locale, named)) {
    case Named::kNone: return format::Classify(format::SplitSections(format)[0]);
    case Named::kGeneralDate:
    case Named::kDatePicture:
    case Named::kDateFormat: return SectionKind::kDate;
    default: return SectionKind::kNumber;
    }
}

std::optional<std::string> WriteSerial(double serial, std::string_view format, const Locale& locale,
                                       std::string (*write)(double, std::string_view, const Locale&)) {
    if (!IsDateSerial(serial)) return std::nullopt;
    return write(serial, format, locale);
}

} // namespace

std::optional<std::string> FormatNumber(double value, std::string_view format, const Locale& locale) {
    if (!std::isfinite(value)) return std::nullopt;
    if (format.empty()) return WriteDouble(value, locale);

    std::string named;
    switch (LookUpNamed(format, locale, named)) {
    case Named::kNone:
        if (IsUnknownName(format, locale)) return std::nullopt;
        break;
    case Named::kGeneralNumber: return WriteDouble(value, locale);
    case Named::kCurrency: return WriteCurrency(value, locale);
    case Named::kTrueFalse: return value != 0 ? locale.trueWord : locale.falseWord;
    case Named::kYesNo: return value != 0 ? locale.yesWord : locale.noWord;
    case Named::kOnOff: return value != 0 ? locale.onWord : locale.offWord;
    case Named::kGeneralDate:
        if (!IsDateSerial(value)) return std::nullopt;
        return format::WriteGeneralDate(value, locale);
    case Named::kDatePicture: return WriteSerial(value, named, locale, format::WriteDatePicture);
    case Named::kDateFormat: return WriteSerial(value, named, locale, format::WriteDateSection);
    case Named::kNumberFormat: format = named; break;
    }

    // positive;negative;zero(;null): an empty section borrows the first, and a negative value
    // written with the first section gets a minus sign in front, also when it rounds to zero
    // ("-0,00").
    const std::vector<std::string_view> sections = format::SplitSections(format);
    std::string_view section = sections[0];
    bool minus = false;
    if (value < 0) {
        if (sections.size() >= 2 && !sections[1].empty()) section = sections[1];
        else minus = true;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }

    switch (format::Classify(section)) {
    case SectionKind::kNumber: {
        std::optional<std::string> out = format::WriteNumberSection(std::fabs(value), section, locale);
        if (out && minus) out->insert(0, "-");
        return out;
    }
    case SectionKind::kDate:
        return WriteSerial(value, section, locale, format::WriteDateSection);
    case SectionKind::kText:
        return format::WriteTextSection(WriteDouble(value, locale), section);
    case SectionKind::kLiteral: {
        std::string out;
        for (size_t i = 0; i < section.size();) i = format::TakeLiteral(section, i, out);
        return out;
    }
    }
    return std::nullopt;
}

// A value given as text is read the way the format asks for: under a date format as a date
// first and a number (a day serial) second, under a number format as a number first and a date
// second, so "24.12.2026" is 24 December 2026 under "dd.mm.yyyy" but 24122026 under "0" (the
// user's thousands separators may stand anywhere in a number). A text format takes the text as
// it is.
std::optional<std::string> FormatValue(std::string_view value, std::string_view format, const Locale& locale) {
    if (format.empty()) return std::string(value);
    if (IsUnknownName(format, locale)) return std::nullopt;

    const SectionKind kind = KindOf(format, locale);
    double number = 0;
    if (kind == SectionKind::kDate) {
        if (ReadDate(value, locale, number) || ParseLocaleNumber(value, locale, number)) return FormatNumber(number, format, locale);
        return std::nullopt;
    }
    if (kind != SectionKind::kText) {
        if (ParseLocaleNumber(value, locale, number) || ReadDate(value, locale, number)) return FormatNumber(number, format, locale);
        if (kind == SectionKind::kNumber) return std::nullopt;
    }

    // Text: the first section for a text with characters, the second for an empty one.
    const std::vector<std::string_view> sections = format::SplitSections(format);
    std::string_view section = sections[0];
    if (value.empty() && sections.size() >= 2 && !sections[1].empty()) section = sections[1];
    const SectionKind sectionKind = format::Classify(section);
    if (sectionKind == SectionKind::kNumber || sectionKind == SectionKind::kDate) return std::nullopt;
    return format::WriteTextSection(value, section);
}

} // namespace nudge
