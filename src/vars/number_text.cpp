#include "vars/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/text.h"

namespace nudge {
namespace {

// ---------------------------------------------------------------------------------------------
// Digits

// Digits of the scientific form "d.ddd...e+XX" that to_chars wrote, without the point.
struct ScientificText {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

ScientificText Scientific(double magnitude, int precision, char* buffer, size_t size) {
    ScientificText out;
    const auto result = std::to_chars(buffer, buffer + size, magnitude, std::chars_format::scientific, precision);
    const char* p = buffer;
    const char* end = result.ptr;
    out.digits[out.count++] = *p++;
    if (p < end && *p == '.') ++p;
    while (p < end && *p != 'e') {
        if (out.count < 24) out.digits[out.count] = *p;
        ++out.count;
        ++p;
    }
    if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, out.exponent);
    return out;
}

// Whether rounding to `significant` digits goes up, decided on the exact decimal expansion of the
// value (a double has at most 767 significant decimal digits): only for values that lie within
// the last of 21 printed digits of a tie.
bool ExactRoundsUp(double magnitude, int significant) {
    char buffer[800];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 780);
    // buffer: d . d d d ... ; the digit at index `significant` of the digit sequence.
    const char* digit = buffer + (significant == 0 ? 0 : significant + 1);
    return digit < result.ptr && *digit >= '5';
}

std::string ExponentText(int exponent) {
    std::string text = exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
}

// The general number form shared by doubles and singles: plain digits while the decimal exponent
// lies in [-5, maxPlainExponent], exponent form outside ("1E+15", "1,5E-05"). This is the rule of
// C's %G conversion, which VarBstrFromR8 follows: 0.0001 stays "0,0001", 0.00001 is "1E-05".
std::string WriteGeneral(double value, int significant, int maxPlainExponent, char decimalSeparator) {
    if (!std::isfinite(value)) return "0";
    const SignificantDigits d = RoundSignificant(std::fabs(value), significant);
    if (d.count == 0) return "0";
    std::string text;
    if (value < 0) text += '-';
    if (d.exponent > maxPlainExponent || d.exponent < -5 + 1) {
        text += d.digits[0];
        if (d.count > 1) {
            text += decimalSeparator;
            text.append(d.digits + 1, static_cast<size_t>(d.count - 1));
        }
        text += ExponentText(d.exponent);
        return text;
    }
    if (d.exponent < 0) {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<size_t>(-d.exponent - 1), '0');
        text.append(d.digits, static_cast<size_t>(d.count));
        return text;
    }
    const int integerDigits = d.exponent + 1;
    for (int i = 0; i < integerDigits; ++i) text += i < d.count ? d.digits[i] : '0';
    if (d.count > integerDigits) {
        text += decimalSeparator;
        text.append(d.digits + integerDigits, static_cast<size_t>(d.count - integerDigits));
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Calendar

// Day 0 of the serial count, 30 December 1899, counted from 1 January 1970.
constexpr long long kSerialEpoch = -25569;

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1 January 1970 in the proleptic Gregorian calendar (month 1..12).
long long DaysFromCivil(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = FloorDiv(year, 400);
    const long long yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;  // March = 0
    const long long dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, long long& year, int& month, int& day) {
    days += 719468;
    const long long era = FloorDiv(days, 146097);
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsLeapYear(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(long long year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A date and a time of day as one serial: before day 0 the time counts away from zero.
double Combine(double date, double time) { return date < 0 ? date - time : date + time; }

// ---------------------------------------------------------------------------------------------
// Reading dates

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct DateToken {
    enum Kind { kNumber, kWord, kTimeSeparator } kind;
    long long value = 0;
    int digits = 0;
    std::string_view text;
};

bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || u >= 0xC0 || u == 0x8A || u == 0x8C ||
           u == 0x8E || u == 0x9A || u == 0x9C || u == 0x9E || u == 0x9F;
}

bool StartsWithAt(std::string_view text, size_t at, std::string_view part) {
    return !part.empty() && text.substr(at, part.size()) == part;
}

// Splits the text into numbers, words and time separators; date separators, white space and
// commas behind a word only separate. False for characters that have no place in a date.
bool Tokenize(std::string_view text, const Locale& locale, std::vector<DateToken>& tokens) {
    size_t i = 0;
    bool sawWord = false;
    while (i < text.size()) {
        const char c = text[i];
        if (IsDigit(c)) {
            const size_t start = i;
            long long value = 0;
            while (i < text.size() && IsDigit(text[i])) {
                if (i - start >= 9) return false;
                value = value * 10 + (text[i] - '0');
                ++i;
            }
            tokens.push_back({DateToken::kNumber, value, static_cast<int>(i - start), text.substr(start, i - start)});
        } else if (IsWordChar(c)) {
            const size_t start = i;
            while (i < text.size() && IsWordChar(text[i])) ++i;
            tokens.push_back({DateToken::kWord, 0, 0, text.substr(start, i - start)});
            sawWord = true;
        } else if (c == ':' || StartsWithAt(text, i, locale.timeSeparator)) {
            tokens.push_back({DateToken::kTimeSeparator, 0, 0, {}});
            i += c == ':' ? 1 : locale.timeSeparator.size();
        } else if (StartsWithAt(text, i, locale.dateSeparator)) {
            i += locale.dateSeparator.size();
        } else if (c == '.' || c == '/' || c == '-' || c == ' ' || c == '\t') {
            ++i;
        } else if (c == ',' && sawWord) {
            ++i;  // "Donnerstag, 24. Dezember 2026", "December 24, 2026"; "1,5" is no date
        } else {
            return false;
        }
    }
    return true;
}

// 1..12 for a month name or abbreviation of the locale, else 0.
int MonthFromName(std::string_view word, const Locale& locale) {
    for (int m = 0; m < 12; ++m) {
        if (EqualsNoCase(word, locale.monthNames[m]) || EqualsNoCase(word, locale.monthAbbreviations[m])) return m + 1;
    }
    return 0;
}

bool IsDayName(std::string_view word, const Locale& locale) {
    for (int d = 0; d < 7; ++d) {
        if (EqualsNoCase(word, locale.dayNames[d]) || EqualsNoCase(word, locale.dayAbbreviations[d])) return true;
    }
    return false;
}

// 1 for a morning designator, 2 for an afternoon one, else 0.
int DesignatorFromWord(std::string_view word, const Locale& locale) {
    if (EqualsNoCase(word, "AM") || (!locale.amDesignator.empty() && EqualsNoCase(word, locale.amDesignator))) return 1;
    if (EqualsNoCase(word, "PM") || (!locale.pmDesignator.empty() && EqualsNoCase(word, locale.pmDesignator))) return 2;
    return 0;
}

// The order of day, month and year in the short date picture, as 'd', 'M', 'y'.
std::string DateOrder(const Locale& locale) {
    std::string order;
    bool quoted = false;
    for (const char c : locale.shortDatePattern) {
        if (c == '\'') quoted = !quoted;
        if (quoted) continue;
        const char kind = c == 'd' ? 'd' : c == 'M' ? 'M' : (c == 'y' || c == 'Y') ? 'y' : 0;
        if (kind != 0 && order.find(kind) == std::string::npos) order += kind;
    }
    return order.size() == 3 ? order : "dMy";
}

// Two-digit years: 00..29 are 2000..2029, 30..99 are 1930..1999.
long long FullYear(const DateToken& token) {
    if (token.digits > 2) return token.value;
    return token.value < 30 ? 2000 + token.value : 1900 + token.value;
}

bool ValidDate(long long year, int month, long long day) {
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// A number that can only be a year: more than two digits or more than 31.
bool LooksLikeYear(const DateToken& token) { return token.digits > 2 || token.value > 31; }

// Stands for the current year of the system clock, looked up only when a date needs it.
constexpr int kYearOfTheClock = -1;

int CurrentYear() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local != nullptr ? local->tm_year + 1900 : 2000;
}

bool AssembleDate(const std::vector<DateToken>& numbers, int namedMonth, const Locale& locale, int currentYear,
                  long long& year, int& month, long long& day) {
    if (currentYear == kYearOfTheClock) currentYear = CurrentYear();
    if (namedMonth != 0) {
        month = namedMonth;
        if (numbers.size() == 1) {
            if (LooksLikeYear(numbers[0])) {
                year = FullYear(numbers[0]);
                day = 1;
            } else {
                year = currentYear;
                day = numbers[0].value;
            }
        } else if (numbers.size() == 2) {
            const bool yearFirst = LooksLikeYear(numbers[0]) && !LooksLikeYear(numbers[1]);
            day = numbers[yearFirst ? 1 : 0].value;
            year = FullYear(numbers[yearFirst ? 0 : 1]);
        } else {
            return false;
        }
        return ValidDate(year, month, day);
    }
    if (numbers.size() == 3) {
        std::string order = DateOrder(locale);
        if (numbers[0].digits > 2) order = "yMd";  // 2026-12-24 whatever the locale
        for (size_t i = 0; i < 3; ++i) {
            if (order[i] == 'd') day = numbers[i].value;
            if (order[i] == 'M') month = numbers[i].value <= 12 ? static_cast<int>(numbers[i].value) : 0;
            if (order[i] == 'y') year = FullYear(numbers[i]);
        }
        return ValidDate(year, month, day);
    }
    if (numbers.size() == 2) {
        const std::string order = DateOrder(locale);
        if (LooksLikeYear(numbers[0]) || LooksLikeYear(numbers[1])) {
            // Month and year: "12.2026", "2026-12".
            const bool yearFirst = LooksLikeYear(numbers[0]);
            const long long m = numbers[yearFirst ? 1 : 0].value;
            month = m <= 12 ? static_cast<int>(m) : 0;
            year = FullYear(numbers[yearFirst ? 0 : 1]);
            day = 1;
        } else {
            // Day and month in the locale's order, in the current year: "24.12."
            const bool monthFirst = order.find('M') < order.find('d');
            const long long m = numbers[monthFirst ? 0 : 1].value;
            month = m <= 12 ? static_cast<int>(m) : 0;
            day = numbers[monthFirst ? 1 : 0].value;
            year = currentYear;
        }
        return ValidDate(year, month, day);
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------

SignificantDigits RoundSignificant(double magnitude, int significant) {
    SignificantDigits out{};
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return out;
    if (significant < 1) significant = 1;
    if (significant > 17) significant = 17;

    // 21 digits, correctly rounded from the exact value. Rounding them again at `significant`
    // is exact unless they end in 5 followed only by zeros, where the exact value decides.
    char buffer[40];
    const ScientificText text = Scientific(magnitude, 20, buffer, sizeof buffer);
    bool up = text.digits[significant] >= '5';
    if (text.digits[significant] == '5') {
        bool onlyZeros = true;
        for (int i = significant + 1; i < 21; ++i) onlyZeros = onlyZeros && text.digits[i] == '0';
        if (onlyZeros) up = ExactRoundsUp(magnitude, significant);
    }
    std::memcpy(out.digits, text.digits, static_cast<size_t>(significant));
    out.count = significant;
    out.exponent = text.exponent;
    if (up) {
        int i = significant - 1;
        while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
        if (i >= 0) {
            ++out.digits[i];
        } else {
            out.digits[0] = '1';
            ++out.exponent;
        }
    }
    while (out.count > 0 && out.digits[out.count - 1] == '0') --out.count;
    return out;
}

// True for a whole number below 10^15 in magnitude, the numbers written digit by digit. Tested
// by converting to an integer and back, which needs no call into the maths library.
bool IsWholeBelow1e15(double value) {
    return std::fabs(value) < 1e15 && static_cast<double>(static_cast<long long>(value)) == value;
}

std::string WriteDouble(double value, const Locale& locale) {
    // Whole numbers below 10^15 are written as they are: the common case of counters.
    if (IsWholeBelow1e15(value)) {
        const auto whole = static_cast<long long>(value);
        return std::to_string(whole == 0 ? 0 : whole);
    }
    return WriteGeneral(value, 15, 14, locale.decimalSeparator);
}

void WriteDoubleTo(double value, const Locale& locale, std::string& out) {
    if (IsWholeBelow1e15(value)) {
        // The digits backwards into a buffer, two at a time: no temporary text.
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        auto whole = static_cast<long long>(value);
        char digits[24];
        char* p = digits + sizeof digits;
        const bool negative = whole < 0;
        unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(whole)
                                                : static_cast<unsigned long long>(whole);
        while (magnitude >= 100) {
            const auto pair = static_cast<size_t>(magnitude % 100) * 2;
            magnitude /= 100;
            *--p = kPairs[pair + 1];
            *--p = kPairs[pair];
        }
        if (magnitude >= 10) {
            const auto pair = static_cast<size_t>(magnitude) * 2;
            *--p = kPairs[pair + 1];
            *--p = kPairs[pair];
        } else {
            *--p = static_cast<char>('0' + magnitude);
        }
        if (negative) *--p = '-';
        out.assign(p, static_cast<size_t>(digits + sizeof digits - p));
        return;
    }
    out = WriteDouble(value, locale);
}

std::string WriteSingle(float value, const Locale& locale) {
    return WriteGeneral(static_cast<double>(value), 7, 6, locale.decimalSeparator);
}

std::string WriteTruth(bool value, const Locale& locale) { return value ? locale.trueWord : locale.falseWord; }

double DateSerial(int year, int month, int day) {
    const long long monthIndex = static_cast<long long>(month) - 1;
    const long long y = year + FloorDiv(monthIndex, 12);
    const int m = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
    return static_cast<double>(DaysFromCivil(y, m, 1) - kSerialEpoch + (static_cast<long long>(day) - 1));
}

double TimeSerial(int hour, int minute, int second) {
    return (static_cast<double>(hour) * 3600.0 + static_cast<double>(minute) * 60.0 + second) / 86400.0;
}

DateParts SplitDate(double serial) {
    if (!std::isfinite(serial)) serial = 0;
    if (serial > 1e9) serial = 1e9;
    if (serial < -1e9) serial = -1e9;
    // The whole part is the day; the fraction, on either side of day 0, the time of that day.
    const double whole = std::trunc(serial);
    long long day = static_cast<long long>(whole);
    long long seconds = std::llround(std::fabs(serial - whole) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    DateParts parts{};
    long long year = 0;
    CivilFromDays(day + kSerialEpoch, year, parts.month, parts.day);
    parts.year = static_cast<int>(year);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    // Day 0 was a Saturday.
    parts.weekday = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
    return parts;
}

bool IsDateSerial(double serial) { return serial >= -657434.0 && serial < 2958466.0; }

bool ReadDate(std::string_view text, const Locale& locale, double& serial) {
    return ReadDate(text, locale, serial, kYearOfTheClock);
}

bool ReadDate(std::string_view text, const Locale& locale, double& serial, int currentYear) {
    std::vector<DateToken> tokens;
    if (!Tokenize(text, locale, tokens) || tokens.empty()) return false;

    std::vector<DateToken> dateNumbers;
    int namedMonth = 0;
    int time[3] = {0, 0, 0};
    int timeCount = 0;
    int designator = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& token = tokens[i];
        if (token.kind == DateToken::kNumber) {
            const bool startsTime = i + 1 < tokens.size() && tokens[i + 1].kind == DateToken::kTimeSeparator;
            if (!startsTime) {
                if (dateNumbers.size() == 3) return false;
                dateNumbers.push_back(token);
                continue;
            }
            if (timeCount != 0) return false;
            // hours : minutes [: seconds]
            size_t j = i;
            while (true) {
                if (tokens[j].kind != DateToken::kNumber || timeCount == 3 || tokens[j].digits > 2) return false;
                time[timeCount++] = static_cast<int>(tokens[j].value);
                if (j + 1 < tokens.size() && tokens[j + 1].kind == DateToken::kTimeSeparator) {
                    if (j + 2 >= tokens.size()) return false;
                    j += 2;
                } else {
                    break;
                }
            }
            i = j;
        } else if (token.kind == DateToken::kWord) {
            if (const int month = MonthFromName(token.text, locale); month != 0) {
                if (namedMonth != 0) return false;
                namedMonth = month;
            } else if (const int d = DesignatorFromWord(token.text, locale); d != 0) {
                if (designator != 0 || timeCount == 0) return false;
                designator = d;
            } else if (!IsDayName(token.text, locale)) {
                return false;
            }
        } else {
            return false;  // a time separator without a number before it
        }
    }

    double timeOfDay = 0;
    if (timeCount != 0) {
        int hour = time[0];
        if (designator != 0) {
            if (hour > 12) return false;
            if (designator == 1 && hour == 12) hour = 0;
            if (designator == 2 && hour < 12) hour += 12;
        }
        if (hour > 23 || time[1] > 59 || time[2] > 59) return false;
        timeOfDay = TimeSerial(hour, time[1], time[2]);
    }

    double date = 0;
    if (!dateNumbers.empty() || namedMonth != 0) {
        long long year = 0;
        long long day = 0;
        int month = 0;
        if (!AssembleDate(dateNumbers, namedMonth, locale, currentYear, year, month, day)) return false;
        date = DateSerial(static_cast<int>(year), month, static_cast<int>(day));
    } else if (timeCount == 0) {
        return false;
    }
    serial = Combine(date, timeOfDay);
    return true;
}

} // namespace nudge
