// Date sections: day, week, month, quarter, year and time fields, the locale's pictures.

#include <algorithm>

#include "vars/format_sections.h"
#include "vars/number_text.h"

namespace nudge::format {
namespace {

// Values below 10 get a leading zero and larger ones are written in full: 7 gives "07", 123 gives
// "123".
std::string TwoDigits(int value) {
    std::string text;
    if (value < 10) text += '0';
    text += std::to_string(value);
    return text;
}

// The day serial of 1 January is subtracted from the date's day serial, plus one: 3 February gives
// 33 + 1 = 34.
int DayOfYear(const DateParts& parts) {
    return static_cast<int>(DateSerial(parts.year, parts.month, parts.day) - DateSerial(parts.year, 1, 1)) + 1;
}

// Weeks start on Sunday; week 1 is the one holding 1 January.
int WeekOfYear(const DateParts& parts) {
    const int firstWeekday = SplitDate(DateSerial(parts.year, 1, 1)).weekday;
    // The first day's weekday shifts the day count so that each week starts on weekday 1. If 1
    // January has weekday 3, then 5 January gives (4 + 2) / 7 + 1 = 1, and 6 January gives (5 + 2)
    // / 7 + 1 = 2.
    return (DayOfYear(parts) - 1 + firstWeekday - 1) / 7 + 1;
}

// Counts the copies of c from `at` on and returns 0 when `at` is past the end. Callers pass the
// character found at `at`, so the run is at least 1 and their loops always advance.
size_t RunLength(std::string_view text, size_t at, char c) {
    size_t n = 0;
    while (at + n < text.size() && text[at + n] == c) ++n;
    return n;
}

// A date with a picture of the Windows notation, as the locale's short and long date and time
// pictures are written.
std::string WritePicture(const DateParts& parts, std::string_view picture, const Locale& locale) {
    std::string out;
    // Hour 0 maps to 12, 13 to 1, and 12 stays 12, so midnight reads as 12 with the morning
    // designator.
    const int hour12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
    const std::string& designator = parts.hour < 12 ? locale.amDesignator : locale.pmDesignator;
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // The whole run of one letter is one field: "dddd" is the day name, not four days. The
        // notation is case-sensitive: "M" is the month and "m" the minute.
        const size_t n = RunLength(picture, i, c);
        switch (c) {
        case 'd':
            // weekday and month are 1-based here, so one is subtracted before indexing the
            // locale's name lists.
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
            // Runs of one or two give the last two digits of the year; three or more give the full
            // year ("yyy" writes 2026).
            if (n == 1) out += std::to_string(parts.year % 100);
            else if (n == 2) out += TwoDigits(parts.year % 100);
            else out += std::to_string(parts.year);
            break;
        case 'g':
            // An era run is skipped, so "gg" writes nothing.
            break;  // era: none in the Gregorian calendar's everyday pictures
        case 'h':
            // For h, H, m and s, runs longer than two still give two digits.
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
            // A single "t" writes only the first character of the designator ("A" from "AM"). An
            // empty designator writes nothing.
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
                // A quote that is never closed takes the rest of the picture as text.
                if (close == std::string_view::npos) {
                    out.append(picture.substr(j));
                    j = picture.size();
                    break;
                }
                out.append(picture.substr(j, close - j));
                // A doubled quote inside quoted text writes one quote, and the text goes on.
                if (close + 1 < picture.size() && picture[close + 1] == '\'') {
                    out += '\'';
                    j = close + 2;
                } else {
                    j = close + 1;
                    break;
                }
            }
            // i is already past the closing quote, so continue skips the `i += n` that other
            // fields use.
            i = j;
            continue;
        }
        default:
            // Any other run, such as "/", "." or ",", is copied as written; the locale's
            // separators are not put in here.
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

std::string WriteGeneral(const DateParts& parts, const Locale& locale) {
    // 30 December 1899 is day serial zero in OLE Automation's calendar, so a date on that day
    // counts as no date at all.
    const bool hasDate = !(parts.year == 1899 && parts.month == 12 && parts.day == 30);
    const bool hasTime = parts.hour != 0 || parts.minute != 0 || parts.second != 0;
    std::string out;
    if (hasDate) out = WritePicture(parts, locale.shortDatePattern, locale);
    // The time is written when it is not midnight, or when there is no date. A serial of zero
    // therefore still writes something (the time picture alone), and a midnight date writes only
    // the short date.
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
    // Neighbouring literal pieces are joined into one token, so the minute/month pass below sees
    // them as a single gap.
    auto literal = [&](std::string text) {
        if (!tokens.empty() && tokens.back().kind == DateToken::kLiteral) tokens.back().text += text;
        else tokens.push_back({DateToken::kLiteral, 0, std::move(text)});
    };
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        const char l = Lower(c);
        size_t n = 0;
        // Only these letters form runs, matched in any case; every other character is one token or
        // handed to TakeLiteral.
        if (l == 'd' || l == 'w' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's') {
            while (i + n < section.size() && Lower(section[i + n]) == l) ++n;
        }
        const int count = static_cast<int>(n);
        switch (l) {
        case 'd':
            // Day runs above six act like six: "ddddddd" writes the long date picture.
            tokens.push_back({DateToken::kDay, std::min(count, 6), {}});
            i += n;
            continue;
        case 'w':
            // "w" is the weekday number, and "ww" or any longer run is the week of the year.
            tokens.push_back({count == 1 ? DateToken::kWeekday : DateToken::kWeek, 0, {}});
            i += n;
            continue;
        case 'm':
            // Runs of three or more m are month names, capped at four. One or two stay ambiguous
            // until the pass below.
            tokens.push_back({count <= 2 ? DateToken::kMonthOrMinute : DateToken::kMonth, std::min(count, 4), {}});
            i += n;
            continue;
        case 'y':
            // Year runs split from the left: "yyyy" is a four-digit year, "yyy" a two-digit year
            // followed by the day of the year, and "yyyyy" a four-digit year followed by the day
            // of the year.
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
            // Fewer than five t are not a field and fall through to literal text.
            if (MatchesNoCase(section, i, "ttttt")) {
                tokens.push_back({DateToken::kLongTime, 0, {}});
                i += 5;
                continue;
            }
            break;
        case 'a':
            if (MatchesNoCase(section, i, "am/pm")) {
                // The designator pair keeps the case it was written in, which WriteDateSection
                // copies into the output.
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
        // TakeLiteral appends the literal's text and returns the index to continue from.
        i = TakeLiteral(section, i, text);
        literal(std::move(text));
    }

    // "m" and "mm" are minutes when the field before them is an hour (whatever text or
    // separators stand between), else the month: "hh:mm" is a time, "mm:ss" and "ss:mm" show
    // the month, as OLE Automation decides.
    DateToken::Kind previous = DateToken::kLiteral;
    for (DateToken& token : tokens) {
        if (token.kind == DateToken::kLiteral || token.kind == DateToken::kDateSeparator || token.kind == DateToken::kTimeSeparator) continue;
        // previous is updated after each token is resolved, so in "h:m:m" the first m is a minute.
        // The second follows that minute, not an hour, and becomes the month.
        if (token.kind == DateToken::kMonthOrMinute) token.kind = previous == DateToken::kHour ? DateToken::kMinute : DateToken::kMonth;
        previous = token.kind;
    }
    return tokens;
}

} // namespace

std::string WriteDateSection(double serial, std::string_view section, const Locale& locale) {
    const std::vector<DateToken> tokens = TokenizeDate(section);
    const DateParts parts = SplitDate(serial);
    // Any designator anywhere in the section turns every hour field to 12 hours: 13:05 gives "1:05
    // PM" under "h:nn AM/PM", but "13:05" under "h:nn".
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
            // Day counts: 1–2 give digits, 3 the abbreviated day name, 4 the full day name, 5 the
            // short date picture and 6 the long date picture.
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
        // TokenizeDate resolves every such token before returning, so this case writes nothing.
        case DateToken::kMonthOrMinute: break;  // resolved while reading the format
        // Months map to quarters three at a time: August gives (8 − 1) / 3 + 1 = 3.
        case DateToken::kQuarter: out += std::to_string((parts.month - 1) / 3 + 1); break;
        case DateToken::kDayOfYear: out += std::to_string(DayOfYear(parts)); break;
        case DateToken::kYear2: out += TwoDigits(parts.year % 100); break;
        case DateToken::kYear4: out += std::to_string(parts.year); break;
        case DateToken::kHour: out += number(hour, token.count); break;
        case DateToken::kSecond: out += number(parts.second, token.count); break;
        case DateToken::kGeneral: out += WriteGeneral(parts, locale); break;
        case DateToken::kLongTime: out += WritePicture(parts, locale.timePattern, locale); break;
        case DateToken::kDesignator: {
            // Written as in the format: "AM/PM" gives "AM", "am/pm" "am", "A/P" "A".
            const std::string& pair = token.text;
            // A five-character pair gives "AM"/"PM" from positions 0 and 3; "a/p" gives 'a' or 'p'
            // from positions 0 and 2.
            if (pair.size() == 5) out += morning ? pair.substr(0, 2) : pair.substr(3, 2);
            else out += morning ? pair.substr(0, 1) : pair.substr(2, 1);
            break;
        }
        case DateToken::kLocaleDesignator: {
            const std::string& designator = morning ? locale.amDesignator : locale.pmDesignator;
            // An empty locale designator falls back to "AM" or "PM".
            out += designator.empty() ? (morning ? "AM" : "PM") : designator;
            break;
        }
        }
    }
    return out;
}

// The serial is split into its parts and written with a picture in the Windows notation, such as
// the locale's date and time pictures.
std::string WriteDatePicture(double serial, std::string_view picture, const Locale& locale) {
    return WritePicture(SplitDate(serial), picture, locale);
}

// The short date picture and/or the time picture, as decided by WriteGeneral.
std::string WriteGeneralDate(double serial, const Locale& locale) { return WriteGeneral(SplitDate(serial), locale); }

} // namespace nudge::format
