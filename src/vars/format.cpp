#include "vars/format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/text.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"

namespace nudge {
namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits

// A non-negative number written out: integer digits without leading zeros ("" for values below
// one) and exactly the requested number of fraction digits.
struct FixedDigits {
    std::string integer;
    std::string fraction;
    bool IsZero() const {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Adds one unit at the last digit of an all-digit string; true when the carry runs out of the
// front ("999" becomes "000").
bool IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// The value rounded half away from zero at a number of decimals (0..15), on its exact binary
// value: fixed digits are printed with 8 more decimals; only when those show a tie ("5000...")
// does the full expansion (at most 1074 decimals for a double) decide.
FixedDigits RoundAtDecimals(double magnitude, int decimals) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals + 8);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t point = text.find('.');
    FixedDigits out;
    out.integer = std::string(text.substr(0, point));
    std::string_view rest = text.substr(point + 1);
    out.fraction = std::string(rest.substr(0, static_cast<size_t>(decimals)));
    rest.remove_prefix(static_cast<size_t>(decimals));
    bool up = rest[0] >= '5';
    if (rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos) {
        std::vector<char> exact(1500);
        const auto full = std::to_chars(exact.data(), exact.data() + exact.size(), magnitude, std::chars_format::fixed, 1100);
        const std::string_view all(exact.data(), static_cast<size_t>(full.ptr - exact.data()));
        up = all[all.find('.') + 1 + static_cast<size_t>(decimals)] >= '5';
    }
    if (up) {
        std::string digits = out.integer + out.fraction;
        if (IncrementDigits(digits)) digits.insert(digits.begin(), '1');
        out.integer = digits.substr(0, digits.size() - out.fraction.size());
        out.fraction = digits.substr(out.integer.size());
    }
    if (out.integer == "0") out.integer.clear();
    return out;
}

// The digits a format shows. A double holds 15 significant decimal digits: the value is rounded
// to those first and then to the format's decimals, so "0.0" writes 0.15 (0.1499999...) as "0,2"
// and "0.00" writes 1.005 as "1,01". When the format asks for decimals beyond the 15th
// significant digit (".###############" on values of 1 and more), the value is rounded once, at
// the format's decimals, so that no digit the double holds is lost. At most 15 decimals come
// from the value; further ones are zeros.
FixedDigits ToFixed(double magnitude, int decimals) {
    const int fromValue = std::min(decimals, 15);
    FixedDigits out;
    if (magnitude >= kPowersOfTen[15 - fromValue]) {
        out = RoundAtDecimals(magnitude, fromValue);
        out.fraction.resize(static_cast<size_t>(decimals), '0');
        return out;
    }
    const SignificantDigits d = RoundSignificant(magnitude, 15);
    std::string fraction;
    if (d.count != 0) {
        if (d.exponent >= 0) {
            for (int i = 0; i <= d.exponent; ++i) out.integer += i < d.count ? d.digits[i] : '0';
            if (d.count > d.exponent + 1) fraction.assign(d.digits + d.exponent + 1, static_cast<size_t>(d.count - d.exponent - 1));
        } else {
            fraction.assign(static_cast<size_t>(-d.exponent - 1), '0');
            fraction.append(d.digits, static_cast<size_t>(d.count));
        }
    }
    if (fraction.size() > static_cast<size_t>(decimals)) {
        const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
        fraction.resize(static_cast<size_t>(decimals));
        if (up) {
            std::string all = out.integer + fraction;
            if (IncrementDigits(all)) all.insert(all.begin(), '1');
            out.integer = all.substr(0, all.size() - fraction.size());
            fraction = all.substr(out.integer.size());
        }
    }
    fraction.resize(static_cast<size_t>(decimals), '0');
    out.fraction = std::move(fraction);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Format text

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesNoCase(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[at + i]) != word[i]) return false;
    }
    return true;
}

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
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    ForEachActive(format, [&](size_t i, char c) {
        if (c != ';') return;
        sections.push_back(format.substr(start, i - start));
        start = i + 1;
    });
    sections.push_back(format.substr(start));
    if (sections.size() > 4) sections.resize(4);
    return sections;
}

enum class SectionKind { kNumber, kDate, kText, kLiteral };

bool IsDateLetterAt(std::string_view section, size_t i) {
    switch (Lower(section[i])) {
    case 'd': case 'w': case 'm': case 'q': case 'y': case 'h': case 'n': case 's': case 'c':
        return true;
    case 't':
        return MatchesNoCase(section, i, "ttttt");
    case 'a':
        return MatchesNoCase(section, i, "am/pm") || MatchesNoCase(section, i, "a/p") || MatchesNoCase(section, i, "ampm");
    default:
        return false;
    }
}

// Digit placeholders make a number section, whatever letters it also holds; otherwise date and
// time letters make a date section, "@ & < > !" a text section; the rest is literal text only.
SectionKind Classify(std::string_view section) {
    bool digits = false, date = false, text = false;
    ForEachActive(section, [&](size_t i, char c) {
        if (c == '0' || c == '#') digits = true;
        else if (IsDateLetterAt(section, i)) date = true;
        else if (c == '@' || c == '&' || c == '<' || c == '>' || c == '!') text = true;
    });
    if (digits) return SectionKind::kNumber;
    if (date) return SectionKind::kDate;
    if (text) return SectionKind::kText;
    return SectionKind::kLiteral;
}

// Reads one character of literal text at i (an escape, a quoted run or a plain character) and
// appends it; returns the position after it.
size_t TakeLiteral(std::string_view section, size_t i, std::string& out) {
    if (section[i] == '\\') {
        if (i + 1 < section.size()) out += section[i + 1];
        return i + 2;
    }
    if (section[i] == '"') {
        const size_t close = section.find('"', i + 1);
        const size_t end = close == std::string_view::npos ? section.size() : close;
        out.append(section.substr(i + 1, end - i - 1));
        return end + 1;
    }
    out += section[i];
    return i + 1;
}

// ---------------------------------------------------------------------------------------------
// Number sections

struct NumberToken {
    enum Kind { kLiteral, kDigit, kPoint, kComma, kPercent, kExponent } kind;
    char placeholder = 0;  // '0' or '#'
    std::string text;      // literal text; "E+" / "e-" etc.
};

std::vector<NumberToken> TokenizeNumber(std::string_view section) {
    std::vector<NumberToken> tokens;
    bool sawPoint = false;
    bool sawExponent = false;
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            tokens.push_back({NumberToken::kDigit, c, {}});
            ++i;
        } else if (c == '.' && !sawPoint && !sawExponent) {
            tokens.push_back({NumberToken::kPoint, 0, {}});
            sawPoint = true;
            ++i;
        } else if (c == ',' && !sawExponent) {
            tokens.push_back({NumberToken::kComma, 0, {}});
            ++i;
        } else if (c == '%') {
            tokens.push_back({NumberToken::kPercent, 0, {}});
            ++i;
        } else if ((c == 'E' || c == 'e') && !sawExponent && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            tokens.push_back({NumberToken::kExponent, 0, std::string(section.substr(i, 2))});
            sawExponent = true;
            i += 2;
        } else {
            std::string text;
            i = TakeLiteral(section, i, text);
            if (!tokens.empty() && tokens.back().kind == NumberToken::kLiteral) tokens.back().text += text;
            else tokens.push_back({NumberToken::kLiteral, 0, std::move(text)});
        }
    }
    return tokens;
}

// Hands out a digit string to a run of placeholders from the right: the leftmost placeholder takes
// every digit that is left over; where digits run out, "0" writes a zero and "#" nothing.
struct DigitRun {
    std::vector<std::string> perPlaceholder;
    size_t total = 0;
};

DigitRun Distribute(const std::string& digits, const std::vector<char>& placeholders) {
    DigitRun run;
    const long long n = static_cast<long long>(placeholders.size());
    const long long offset = n - static_cast<long long>(digits.size());
    run.perPlaceholder.resize(placeholders.size());
    for (long long i = 0; i < n; ++i) {
        std::string& out = run.perPlaceholder[static_cast<size_t>(i)];
        if (i == 0 && offset < 0) {
            out = digits.substr(0, static_cast<size_t>(1 - offset));
        } else if (i - offset >= 0) {
            out = digits[static_cast<size_t>(i - offset)];
        } else if (placeholders[static_cast<size_t>(i)] == '0') {
            out = "0";
        }
        run.total += out.size();
    }
    return run;
}

struct NumberLayout {
    std::vector<char> integerPlaceholders, fractionPlaceholders, exponentPlaceholders;
    bool grouping = false;
    int scaleThousands = 0;
    int percents = 0;
    bool hasPoint = false;
    bool hasExponent = false;
    std::vector<bool> commaIsScale;  // per token index
};

NumberLayout Analyse(const std::vector<NumberToken>& tokens) {
    NumberLayout layout;
    layout.commaIsScale.assign(tokens.size(), false);
    int part = 0;  // 0 integer, 1 fraction, 2 exponent
    for (size_t t = 0; t < tokens.size(); ++t) {
        const NumberToken& token = tokens[t];
        switch (token.kind) {
        case NumberToken::kDigit:
            (part == 0 ? layout.integerPlaceholders : part == 1 ? layout.fractionPlaceholders : layout.exponentPlaceholders)
                .push_back(token.placeholder);
            break;
        case NumberToken::kPoint:
            layout.hasPoint = true;
            part = 1;
            break;
        case NumberToken::kExponent:
            layout.hasExponent = true;
            part = 2;
            break;
        case NumberToken::kPercent:
            ++layout.percents;
            break;
        case NumberToken::kComma: {
            if (part != 0) break;
            // A comma after the last integer placeholder scales by 1000; one between placeholders
            // asks for thousands separators.
            bool digitBefore = false, digitAfter = false;
            for (size_t u = 0; u < t; ++u) digitBefore = digitBefore || tokens[u].kind == NumberToken::kDigit;
            for (size_t u = t + 1; u < tokens.size(); ++u) {
                if (tokens[u].kind == NumberToken::kPoint || tokens[u].kind == NumberToken::kExponent) break;
                digitAfter = digitAfter || tokens[u].kind == NumberToken::kDigit;
            }
            if (digitBefore && !digitAfter) {
                ++layout.scaleThousands;
                layout.commaIsScale[t] = true;
            } else if (digitBefore && digitAfter) {
                layout.grouping = true;
            }
            break;
        }
        case NumberToken::kLiteral:
            break;
        }
    }
    return layout;
}

// Writes a non-negative number with a number section. zero tells whether every written digit is 0.
// nullopt when "%" makes the value too large for a double.
std::optional<std::string> WriteNumberSection(double magnitude, std::string_view section, const Locale& locale, bool& zero) {
    const std::vector<NumberToken> tokens = TokenizeNumber(section);
    const NumberLayout layout = Analyse(tokens);

    for (int i = 0; i < layout.percents; ++i) magnitude *= 100;
    for (int i = 0; i < layout.scaleThousands; ++i) magnitude /= 1000;
    if (!std::isfinite(magnitude)) return std::nullopt;

    const int integerCount = static_cast<int>(layout.integerPlaceholders.size());
    const int fractionCount = static_cast<int>(layout.fractionPlaceholders.size());
    FixedDigits digits;
    std::string exponentDigits;
    bool negativeExponent = false;
    if (layout.hasExponent) {
        const int significant = std::max(integerCount + fractionCount, 1);
        const SignificantDigits d = RoundSignificant(magnitude, 15);
        std::string mantissa(d.digits, static_cast<size_t>(d.count));
        int exponent = d.exponent;
        if (mantissa.size() > static_cast<size_t>(significant)) {
            const bool up = mantissa[static_cast<size_t>(significant)] >= '5';
            mantissa.resize(static_cast<size_t>(significant));
            if (up && IncrementDigits(mantissa)) {
                mantissa.insert(mantissa.begin(), '1');
                mantissa.pop_back();
                ++exponent;
            }
        }
        mantissa.resize(static_cast<size_t>(significant), '0');
        int shown = 0;
        if (d.count != 0) shown = integerCount > 0 ? exponent - (integerCount - 1) : exponent + 1;
        if (d.count == 0) {
            digits.integer.clear();
            digits.fraction.assign(static_cast<size_t>(fractionCount), '0');
        } else {
            digits.integer = mantissa.substr(0, static_cast<size_t>(integerCount));
            digits.fraction = mantissa.substr(static_cast<size_t>(integerCount), static_cast<size_t>(fractionCount));
        }
        negativeExponent = shown < 0;
        exponentDigits = std::to_string(shown < 0 ? -shown : shown);
        if (layout.exponentPlaceholders.empty()) exponentDigits.clear();
    } else {
        digits = ToFixed(magnitude, fractionCount);
    }
    zero = digits.IsZero();

    const DigitRun integerRun = Distribute(digits.integer, layout.integerPlaceholders);
    const DigitRun exponentRun = Distribute(exponentDigits, layout.exponentPlaceholders);
    size_t lastNonZero = digits.fraction.find_last_not_of('0');

    std::string out;
    size_t integerIndex = 0, fractionIndex = 0, exponentIndex = 0;
    size_t emitted = 0;
    int part = 0;
    auto emitInteger = [&](const std::string& chunk) {
        for (const char c : chunk) {
            out += c;
            ++emitted;
            const size_t fromRight = integerRun.total - emitted;
            if (layout.grouping && fromRight > 0 && fromRight % 3 == 0) out += locale.thousandsSeparator;
        }
    };
    for (size_t t = 0; t < tokens.size(); ++t) {
        const NumberToken& token = tokens[t];
        switch (token.kind) {
        case NumberToken::kLiteral:
            out += token.text;
            break;
        case NumberToken::kDigit:
            if (part == 0) {
                emitInteger(integerRun.perPlaceholder[integerIndex++]);
            } else if (part == 1) {
                const size_t j = fractionIndex++;
                if (token.placeholder == '0' || (lastNonZero != std::string::npos && j <= lastNonZero)) out += digits.fraction[j];
            } else {
                out += exponentRun.perPlaceholder[exponentIndex++];
            }
            break;
        case NumberToken::kPoint:
            // A format without integer placeholders still shows the integer digits.
            if (layout.integerPlaceholders.empty() && !digits.integer.empty()) out += digits.integer;
            out += locale.decimalSeparator;
            part = 1;
            break;
        case NumberToken::kComma:
            break;
        case NumberToken::kPercent:
            out += '%';
            break;
        case NumberToken::kExponent:
            out += token.text[0];
            if (token.text[1] == '+' || negativeExponent) out += negativeExponent ? '-' : '+';
            part = 2;
            break;
        }
    }
    if (!layout.hasPoint && layout.integerPlaceholders.empty() && !digits.integer.empty()) {
        // Only fraction-less formats without integer placeholders get here ("%" alone is no number
        // section, so this needs an exponent part): put the digits in front.
        out.insert(0, digits.integer);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Date sections

std::string TwoDigits(int value) {
    std::string text;
    if (value < 10) text += '0';
    text += std::to_string(value);
    return text;
}

int DayOfYear(const DateParts& parts) {
    return static_cast<int>(DateSerial(parts.year, parts.month, parts.day) - DateSerial(parts.year, 1, 1)) + 1;
}

// Weeks start on Sunday; week 1 is the one holding 1 January.
int WeekOfYear(const DateParts& parts) {
    const int firstWeekday = SplitDate(DateSerial(parts.year, 1, 1)).weekday;
    return (DayOfYear(parts) - 1 + firstWeekday - 1) / 7 + 1;
}

size_t RunLength(std::string_view text, size_t at, char c) {
    size_t n = 0;
    while (at + n < text.size() && text[at + n] == c) ++n;
    return n;
}

// A date with a picture of the Windows notation, as the locale's short and long date and time
// pictures are written.
std::string WritePicture(const DateParts& parts, std::string_view picture, const Locale& locale) {
    std::string out;
    const int hour12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
    const std::string& designator = parts.hour < 12 ? locale.amDesignator : locale.pmDesignator;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        const size_t n = RunLength(picture, i, c);
        switch (c) {
        case 'd':
            if (n == 1) out += std::to_string(parts.day);
            else if (n == 2) out += TwoDigits(parts.day);
            else if (n == 3) out += locale.dayAbbreviations[static_cast<size_t>(parts.weekday - 1)];
            else out += locale.dayNames[static_cast<size_t>(parts.weekday - 1)];
            break;
        case 'M':
            if (n == 1) out += std::to_string(parts.month);
            else if (n == 2) out += TwoDigits(parts.month);
            else if (n == 3) out += locale.monthAbbreviations[static_cast<size_t>(parts.month - 1)];
            else out += locale.monthNames[static_cast<size_t>(parts.month - 1)];
            break;
        case 'y':
            if (n == 1) out += std::to_string(parts.year % 100);
            else if (n == 2) out += TwoDigits(parts.year % 100);
            else out += std::to_string(parts.year);
            break;
        case 'g':
            break;  // era: none in the Gregorian calendar's everyday pictures
        case 'h':
            out += n == 1 ? std::to_string(hour12) : TwoDigits(hour12);
            break;
        case 'H':
            out += n == 1 ? std::to_string(parts.hour) : TwoDigits(parts.hour);
            break;
        case 'm':
            out += n == 1 ? std::to_string(parts.minute) : TwoDigits(parts.minute);
            break;
        case 's':
            out += n == 1 ? std::to_string(parts.second) : TwoDigits(parts.second);
            break;
        case 't':
            if (n == 1) out += designator.substr(0, 1);
            else out += designator;
            break;
        case '\'': {
            // Quoted text; two quotes stand for one.
            if (n >= 2 && n % 2 == 0) {
                out.append(n / 2, '\'');
                break;
            }
            size_t j = i + 1;
            for (;;) {
                const size_t close = picture.find('\'', j);
                if (close == std::string_view::npos) {
                    out.append(picture.substr(j));
                    j = picture.size();
                    break;
                }
                out.append(picture.substr(j, close - j));
                if (close + 1 < picture.size() && picture[close + 1] == '\'') {
                    out += '\'';
                    j = close + 2;
                } else {
                    j = close + 1;
                    break;
                }
            }
            i = j;
            continue;
        }
        default:
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

// The general date form: the short date when there is a day, the long time when there is a time
// of day, the time alone for day 0 at midnight.
std::string WriteGeneralDate(const DateParts& parts, const Locale& locale) {
    const bool hasDate = !(parts.year == 1899 && parts.month == 12 && parts.day == 30);
    const bool hasTime = parts.hour != 0 || parts.minute != 0 || parts.second != 0;
    std::string out;
    if (hasDate) out = WritePicture(parts, locale.shortDatePattern, locale);
    if (hasTime || !hasDate) {
        if (!out.empty()) out += ' ';
        out += WritePicture(parts, locale.timePattern, locale);
    }
    return out;
}

struct DateToken {
    enum Kind {
        kLiteral, kDateSeparator, kTimeSeparator, kDay, kWeekday, kWeek, kMonth, kMinute, kMonthOrMinute,
        kQuarter, kDayOfYear, kYear2, kYear4, kHour, kSecond, kGeneral, kLongTime, kDesignator, kLocaleDesignator
    } kind;
    int count = 0;     // 1 or 2 digits; 1..6 for days, 3/4 for month names
    std::string text;  // literal text; the designator pair as written ("AM/PM", "a/p")
};

std::vector<DateToken> TokenizeDate(std::string_view section) {
    std::vector<DateToken> tokens;
    auto literal = [&](std::string text) {
        if (!tokens.empty() && tokens.back().kind == DateToken::kLiteral) tokens.back().text += text;
        else tokens.push_back({DateToken::kLiteral, 0, std::move(text)});
    };
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        const char l = Lower(c);
        size_t n = 0;
        if (l == 'd' || l == 'w' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's') {
            while (i + n < section.size() && Lower(section[i + n]) == l) ++n;
        }
        const int count = static_cast<int>(n);
        switch (l) {
        case 'd':
            tokens.push_back({DateToken::kDay, std::min(count, 6), {}});
            i += n;
            continue;
        case 'w':
            tokens.push_back({count == 1 ? DateToken::kWeekday : DateToken::kWeek, 0, {}});
            i += n;
            continue;
        case 'm':
            tokens.push_back({count <= 2 ? DateToken::kMonthOrMinute : DateToken::kMonth, std::min(count, 4), {}});
            i += n;
            continue;
        case 'y':
            for (int left = count; left > 0;) {
                if (left >= 4) { tokens.push_back({DateToken::kYear4, 0, {}}); left -= 4; }
                else if (left >= 2) { tokens.push_back({DateToken::kYear2, 0, {}}); left -= 2; }
                else { tokens.push_back({DateToken::kDayOfYear, 0, {}}); left -= 1; }
            }
            i += n;
            continue;
        case 'h':
            tokens.push_back({DateToken::kHour, std::min(count, 2), {}});
            i += n;
            continue;
        case 'n':
            tokens.push_back({DateToken::kMinute, std::min(count, 2), {}});
            i += n;
            continue;
        case 's':
            tokens.push_back({DateToken::kSecond, std::min(count, 2), {}});
            i += n;
            continue;
        case 'q':
            tokens.push_back({DateToken::kQuarter, 0, {}});
            ++i;
            continue;
        case 'c':
            tokens.push_back({DateToken::kGeneral, 0, {}});
            ++i;
            continue;
        case 't':
            if (MatchesNoCase(section, i, "ttttt")) {
                tokens.push_back({DateToken::kLongTime, 0, {}});
                i += 5;
                continue;
            }
            break;
        case 'a':
            if (MatchesNoCase(section, i, "am/pm")) {
                tokens.push_back({DateToken::kDesignator, 0, std::string(section.substr(i, 5))});
                i += 5;
                continue;
            }
            if (MatchesNoCase(section, i, "a/p")) {
                tokens.push_back({DateToken::kDesignator, 0, std::string(section.substr(i, 3))});
                i += 3;
                continue;
            }
            if (MatchesNoCase(section, i, "ampm")) {
                tokens.push_back({DateToken::kLocaleDesignator, 0, {}});
                i += 4;
                continue;
            }
            break;
        case '/':
            tokens.push_back({DateToken::kDateSeparator, 0, {}});
            ++i;
            continue;
        case ':':
            tokens.push_back({DateToken::kTimeSeparator, 0, {}});
            ++i;
            continue;
        default:
            break;
        }
        std::string text;
        i = TakeLiteral(section, i, text);
        literal(std::move(text));
    }

    // "m" and "mm" are minutes right after an hour or right before seconds, else the month.
    auto isField = [](DateToken::Kind k) {
        return k != DateToken::kLiteral && k != DateToken::kDateSeparator && k != DateToken::kTimeSeparator;
    };
    DateToken::Kind previous = DateToken::kLiteral;
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (!isField(tokens[t].kind)) continue;
        if (tokens[t].kind == DateToken::kMonthOrMinute) {
            DateToken::Kind next = DateToken::kLiteral;
            for (size_t u = t + 1; u < tokens.size(); ++u) {
                if (isField(tokens[u].kind)) {
                    next = tokens[u].kind;
                    break;
                }
            }
            const bool minute = previous == DateToken::kHour || next == DateToken::kSecond;
            tokens[t].kind = minute ? DateToken::kMinute : DateToken::kMonth;
        }
        previous = tokens[t].kind;
    }
    return tokens;
}

std::string WriteDateSection(double serial, std::string_view section, const Locale& locale) {
    const std::vector<DateToken> tokens = TokenizeDate(section);
    const DateParts parts = SplitDate(serial);
    bool twelveHours = false;
    for (const DateToken& token : tokens) {
        twelveHours = twelveHours || token.kind == DateToken::kDesignator || token.kind == DateToken::kLocaleDesignator;
    }
    const int hour = twelveHours ? (parts.hour % 12 == 0 ? 12 : parts.hour % 12) : parts.hour;
    const bool morning = parts.hour < 12;
    auto number = [](int value, int count) { return count >= 2 ? TwoDigits(value) : std::to_string(value); };

    std::string out;
    for (const DateToken& token : tokens) {
        switch (token.kind) {
        case DateToken::kLiteral: out += token.text; break;
        case DateToken::kDateSeparator: out += locale.dateSeparator; break;
        case DateToken::kTimeSeparator: out += locale.timeSeparator; break;
        case DateToken::kDay:
            if (token.count <= 2) out += number(parts.day, token.count);
            else if (token.count == 3) out += locale.dayAbbreviations[static_cast<size_t>(parts.weekday - 1)];
            else if (token.count == 4) out += locale.dayNames[static_cast<size_t>(parts.weekday - 1)];
            else if (token.count == 5) out += WritePicture(parts, locale.shortDatePattern, locale);
            else out += WritePicture(parts, locale.longDatePattern, locale);
            break;
        case DateToken::kWeekday: out += std::to_string(parts.weekday); break;
        case DateToken::kWeek: out += std::to_string(WeekOfYear(parts)); break;
        case DateToken::kMonth:
            if (token.count <= 2) out += number(parts.month, token.count);
            else if (token.count == 3) out += locale.monthAbbreviations[static_cast<size_t>(parts.month - 1)];
            else out += locale.monthNames[static_cast<size_t>(parts.month - 1)];
            break;
        case DateToken::kMinute: out += number(parts.minute, token.count); break;
        case DateToken::kMonthOrMinute: break;  // resolved while reading the format
        case DateToken::kQuarter: out += std::to_string((parts.month - 1) / 3 + 1); break;
        case DateToken::kDayOfYear: out += std::to_string(DayOfYear(parts)); break;
        case DateToken::kYear2: out += TwoDigits(parts.year % 100); break;
        case DateToken::kYear4: out += std::to_string(parts.year); break;
        case DateToken::kHour: out += number(hour, token.count); break;
        case DateToken::kSecond: out += number(parts.second, token.count); break;
        case DateToken::kGeneral: out += WriteGeneralDate(parts, locale); break;
        case DateToken::kLongTime: out += WritePicture(parts, locale.timePattern, locale); break;
        case DateToken::kDesignator: {
            // Written as in the format: "AM/PM" gives "AM", "am/pm" "am", "A/P" "A".
            const std::string& pair = token.text;
            if (pair.size() == 5) out += morning ? pair.substr(0, 2) : pair.substr(3, 2);
            else out += morning ? pair.substr(0, 1) : pair.substr(2, 1);
            break;
        }
        case DateToken::kLocaleDesignator: {
            const std::string& designator = morning ? locale.amDesignator : locale.pmDesignator;
            out += designator.empty() ? (morning ? "AM" : "PM") : designator;
            break;
        }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Text sections

std::string WriteTextSection(std::string_view text, std::string_view section) {
    int placeholders = 0;
    bool leftToRight = false;
    int caseChange = 0;  // -1 lower, +1 upper
    ForEachActive(section, [&](size_t, char c) {
        if (c == '@' || c == '&') ++placeholders;
        else if (c == '!') leftToRight = true;
        else if (c == '<') caseChange = -1;
        else if (c == '>') caseChange = 1;
    });
    std::string value = caseChange < 0 ? LowerCase(text) : caseChange > 0 ? UpperCase(text) : std::string(text);
    const long long length = static_cast<long long>(value.size());
    const long long count = placeholders;

    std::string out;
    long long index = 0;  // placeholder number, left to right
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '@' || c == '&') {
            std::string chunk;
            if (leftToRight) {
                if (index < length) chunk = value[static_cast<size_t>(index)];
                if (index == count - 1 && length > count) chunk += value.substr(static_cast<size_t>(count));
            } else {
                const long long at = length - count + index;
                if (index == 0 && at > 0) chunk = value.substr(0, static_cast<size_t>(at + 1));
                else if (at >= 0) chunk = value[static_cast<size_t>(at)];
            }
            if (chunk.empty() && c == '@') chunk = " ";
            out += chunk;
            ++index;
            ++i;
        } else if (c == '!' || c == '<' || c == '>') {
            ++i;
        } else {
            i = TakeLiteral(section, i, out);
        }
    }
    if (count == 0) out += value;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Named formats

std::string WriteCurrency(double value, const Locale& locale) {
    std::string pattern = "#,##0";
    if (locale.currencyDigits > 0) pattern += '.' + std::string(static_cast<size_t>(locale.currencyDigits), '0');
    bool zero = false;
    const std::string number = WriteNumberSection(std::fabs(value), pattern, locale, zero).value_or("");
    static const char* const kPositive[] = {"$n", "n$", "$ n", "n $"};
    static const char* const kNegative[] = {"($n)", "-$n", "$-n", "$n-", "(n$)", "-n$", "n-$", "n$-",
                                            "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};
    const bool negative = value < 0 && !zero;
    const int positiveIndex = locale.currencyPositivePattern >= 0 && locale.currencyPositivePattern < 4 ? locale.currencyPositivePattern : 0;
    const int negativeIndex = locale.currencyNegativePattern >= 0 && locale.currencyNegativePattern < 16 ? locale.currencyNegativePattern : 1;
    std::string out;
    for (const char* p = negative ? kNegative[negativeIndex] : kPositive[positiveIndex]; *p != 0; ++p) {
        if (*p == '$') out += locale.currencySymbol;
        else if (*p == 'n') out += number;
        else out += *p;
    }
    return out;
}

enum class Named { kNone, kGeneralNumber, kCurrency, kTrueFalse, kGeneralDate, kDatePicture, kDateFormat, kNumberFormat };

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
        {"general date", Named::kGeneralDate, ""},
        {"long date", Named::kDatePicture, "L"},
        {"short date", Named::kDatePicture, "S"},
        {"long time", Named::kDatePicture, "T"},
        {"medium date", Named::kDateFormat, "dd-mmm-yy"},
        {"medium time", Named::kDateFormat, "hh:nn AM/PM"},
        {"short time", Named::kDateFormat, "hh:nn"},
    };
    for (const Entry& entry : kEntries) {
        if (format.size() == std::strlen(entry.name) && MatchesNoCase(format, 0, entry.name)) {
            text = entry.format;
            if (entry.kind == Named::kDatePicture) {
                text = text == "L" ? locale.longDatePattern : text == "S" ? locale.shortDatePattern : locale.timePattern;
            }
            return entry.kind;
        }
    }
    return Named::kNone;
}

std::optional<std::string> FormatSerialWithPicture(double serial, std::string_view picture, const Locale& locale) {
    if (!IsDateSerial(serial)) return std::nullopt;
    return WritePicture(SplitDate(serial), picture, locale);
}

// A text that reads as a number is still taken for a date when it has two or more thousands
// separators where no grouping puts them and reads as a date: under German settings
// "24.12.2026" and "24.12." are dates, "1.234.567" and "2.5" (25) numbers.
bool LooksLikeDateMoreThanNumber(std::string_view text, const Locale& locale) {
    const char separator = locale.thousandsSeparator;
    const size_t firstSeparator = text.find(separator);
    if (firstSeparator == std::string_view::npos || text.find(separator, firstSeparator + 1) == std::string_view::npos) return false;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t begin = 0;
    while (begin < text.size() && !isDigit(text[begin])) ++begin;
    size_t end = begin;
    while (end < text.size() && (isDigit(text[end]) || text[end] == separator)) ++end;
    if (text.find(separator, end) != std::string_view::npos) return true;
    size_t groupStart = begin;
    bool first = true;
    for (size_t i = begin; i <= end; ++i) {
        if (i < end && text[i] != separator) continue;
        const size_t length = i - groupStart;
        if (first ? (length < 1 || length > 3) : length != 3) return true;
        first = false;
        groupStart = i + 1;
    }
    return false;
}

// Largest double below which every integer value is written exactly by the integer path.
constexpr double kExactIntegerLimit = 1e15;

void AppendInteger(std::string& text, long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}


} // namespace

std::optional<std::string> FormatNumber(double value, std::string_view format, const Locale& locale) {
    if (!std::isfinite(value)) return std::nullopt;
    if (format.empty()) return WriteDouble(value, locale);

    std::string named;
    switch (LookUpNamed(format, locale, named)) {
    case Named::kNone: break;
    case Named::kGeneralNumber: return WriteDouble(value, locale);
    case Named::kCurrency: return WriteCurrency(value, locale);
    case Named::kTrueFalse: return WriteTruth(value != 0, locale);
    case Named::kGeneralDate:
        if (!IsDateSerial(value)) return std::nullopt;
        return WriteGeneralDate(SplitDate(value), locale);
    case Named::kDatePicture: return FormatSerialWithPicture(value, named, locale);
    case Named::kDateFormat:
        if (!IsDateSerial(value)) return std::nullopt;
        return WriteDateSection(value, named, locale);
    case Named::kNumberFormat: format = named; break;
    }

    // positive;negative;zero(;null): an empty section borrows the first, and a negative value
    // written with the first section gets a minus sign in front.
    const std::vector<std::string_view> sections = SplitSections(format);
    std::string_view section = sections[0];
    bool minus = false;
    if (value < 0) {
        if (sections.size() >= 2 && !sections[1].empty()) section = sections[1];
        else minus = true;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }

    switch (Classify(section)) {
    case SectionKind::kNumber: {
        bool zero = false;
        std::optional<std::string> out = WriteNumberSection(std::fabs(value), section, locale, zero);
        // A value that rounds to nothing but zeros is written without a sign.
        if (out && minus && !zero) out->insert(0, "-");
        return out;
    }
    case SectionKind::kDate:
        if (!IsDateSerial(value)) return std::nullopt;
        return WriteDateSection(value, section, locale);
    case SectionKind::kText:
        return WriteTextSection(WriteDouble(value, locale), section);
    case SectionKind::kLiteral: {
        std::string out;
        for (size_t i = 0; i < section.size();) i = TakeLiteral(section, i, out);
        return out;
    }
    }
    return std::nullopt;
}

std::optional<std::string> FormatValue(std::string_view value, std::string_view format, const Locale& locale) {
    if (format.empty()) return std::string(value);
    double number = 0;
    double serial = 0;
    if (ParseLocaleNumber(value, locale, number)) {
        if (LooksLikeDateMoreThanNumber(value, locale) && ReadDate(value, locale, serial)) return FormatNumber(serial, format, locale);
        return FormatNumber(number, format, locale);
    }
    if (ReadDate(value, locale, serial)) return FormatNumber(serial, format, locale);

    // Text: the first section for a text with characters, the second for an empty one.
    const std::vector<std::string_view> sections = SplitSections(format);
    std::string_view section = sections[0];
    if (value.empty() && sections.size() >= 2 && !sections[1].empty()) section = sections[1];
    const SectionKind kind = Classify(section);
    if (kind == SectionKind::kNumber || kind == SectionKind::kDate) return std::nullopt;
    return WriteTextSection(value, section);
}

std::string WriteDecimals15(double value, const Locale& locale, bool leadingZero) {
    std::string text;
    if (!std::isfinite(value)) value = 0;
    const double magnitude = std::fabs(value);

    // Whole numbers are most of what the evaluator writes: their digits need no rounding.
    if (magnitude < kExactIntegerLimit && magnitude == std::floor(magnitude)) {
        const auto whole = static_cast<long long>(magnitude);
        if (whole == 0) {
            if (leadingZero) text += '0';
        } else {
            if (value < 0) text += '-';
            AppendInteger(text, whole);
        }
        text += locale.decimalSeparator;
        return text;
    }

    const FixedDigits digits = ToFixed(magnitude, 15);
    const size_t fractionEnd = digits.fraction.find_last_not_of('0') + 1;  // npos + 1 == 0
    if (digits.integer.empty() && fractionEnd == 0) {
        // Rounds to zero: no sign.
        if (leadingZero) text += '0';
        text += locale.decimalSeparator;
        return text;
    }
    if (value < 0) text += '-';
    if (digits.integer.empty()) {
        if (leadingZero) text += '0';
    } else {
        text += digits.integer;
    }
    text += locale.decimalSeparator;
    text.append(digits.fraction, 0, fractionEnd);
    return text;
}

} // namespace nudge
