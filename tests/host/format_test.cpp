#include "vars/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "common/format_conformance.h"
#include "vars/number_text.h"

namespace nudge {
namespace {

// German uses a comma for decimals and a dot for thousands, and English the reverse. Most cases
// run under both, so a separator swap shows up in one pair of expectations.
const Locale kGerman = Locale::German();
const Locale kEnglish = Locale::English();

// A result or "<none>" when the format cannot be applied.
std::string Shown(const std::optional<std::string>& result) { return result ? *result : "<none>"; }

TEST(FormatConformance, WritesWhatWindowsWritesUnderGermanSettings) {
    for (const conformance::FormatRow& row : conformance::kFormatRows) {
        const bool text = row.input == conformance::FormatRow::kText;
        testing::Message where;
        if (text) where << '"' << row.text << '"';
        else where << row.value;
        SCOPED_TRACE(where << " with \"" << row.format << '"');
        const std::optional<std::string> result =
            text ? FormatValue(row.text, row.format, kGerman) : FormatNumber(row.value, row.format, kGerman);
        EXPECT_EQ(Shown(result), row.expected != nullptr ? row.expected : "<none>");
    }
}

TEST(FormatNumber, WritesDigitPlaceholdersSeparatorsAndLiterals) {
    struct Case {
        double value;
        std::string format;
        std::string german;
        std::string english;
    };
    // Trailing commas divide by 1000 each: 1234567 with "#,##0," becomes 1234.567, rounds to 1235
    // and gets a thousands separator, giving "1.235" in German. E+ always writes the exponent's
    // sign, while E- writes only a minus, so 12345 under "0.00E-00" gives "1,23E04". Two integer
    // placeholders before E keep two integer digits in the mantissa: "12,3E+3".
    const Case cases[] = {
        {7, "000", "007", "007"},
        {7, "0.00", "7,00", "7.00"},
        {1234567, "0", "1234567", "1234567"},
        {1e20, "0", "100000000000000000000", "100000000000000000000"},
        // Half away from zero, on the 15 digits the double holds.
        {2.5, "0", "3", "3"},
        {-2.5, "0", "-3", "-3"},
        {0.15, "0.0", "0,2", "0.2"},
        {1.005, "0.00", "1,01", "1.01"},
        {0.125, "0.00", "0,13", "0.13"},
        {9.995, "0.00", "10,00", "10.00"},
        // "#" writes no zeros; the decimal separator stays even without decimals.
        {0, "#", "", ""},
        {0, "#.##", ",", "."},
        {0.5, "#.##", ",5", ".5"},
        {0.5, "0.##", "0,5", "0.5"},
        {2, "0.##", "2,", "2."},
        {1.5, "0.#0", "1,50", "1.50"},
        {12.345, ".##", "12,35", "12.35"},
        {5, "0#", "05", "05"},
        // Thousands separators, and commas that scale by 1000.
        {1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
        {123, "#,##0", "123", "123"},
        {0, "#,##0", "0", "0"},
        {-1234, "#,##0", "-1.234", "-1,234"},
        {1234567, "#,##0,", "1.235", "1,235"},
        {1234567890, "0,,", "1235", "1235"},
        {1234567890, "#,##0,,", "1.235", "1,235"},
        // Percent and exponents.
        {0.256, "0%", "26%", "26%"},
        {0.256, "0.0%", "25,6%", "25.6%"},
        {12345, "0.00E+00", "1,23E+04", "1.23E+04"},
        {12345, "0.00E-00", "1,23E04", "1.23E04"},
        {0.00012345, "0.00E-00", "1,23E-04", "1.23E-04"},
        {0.00012345, "0.00e+0", "1,23e-4", "1.23e-4"},
        {0, "0.00E+00", "0,00E+00", "0.00E+00"},
        {99999, "0.0E+0", "1,0E+5", "1.0E+5"},
        {12345, "00.0E+0", "12,3E+3", "12.3E+3"},
        {6000000, ".0000E+00", ",6000E+07", ".6000E+07"},
        // Literal text: escapes, quotes, characters without meaning.
        {5, "\\$0", "$5", "$5"},
        {-5, "\\$0", "-$5", "-$5"},
        {5, "0 \"St\xFC" "ck\"", "5 St\xFC" "ck", "5 St\xFC" "ck"},
        {5, "0 St\xFC" "ck", "5 St\xFC" "ck", "5 St\xFC" "ck"},
        {5, "0\"%\"", "5%", "5%"},
        {1234567890, "(000) 000-0000", "(123) 456-7890", "(123) 456-7890"},
        {1234, "00-00", "12-34", "12-34"},
    };
    // The same format string runs under both locales, so only the separators may differ between
    // the two expectations.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.format);
        EXPECT_EQ(Shown(FormatNumber(c.value, c.format, kGerman)), c.german);
        EXPECT_EQ(Shown(FormatNumber(c.value, c.format, kEnglish)), c.english);
    }
}

// Sections are separated by semicolons: positive, negative and zero. The negative section supplies
// its own sign text, so -5 with "0;(0)" gives "(5)" without a minus. The section is chosen from
// the value before rounding: -0.4 stays in the negative section and gives "(0)", while -0.0 counts
// as zero.
TEST(FormatNumber, ChoosesTheSectionBySign) {
    struct Case {
        double value;
        std::string format;
        std::string expected;
    };
    const Case cases[] = {
        {5, "0;(0)", "5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0)", "0"},
        {0, "0;(0);\"null\"", "null"},
        {-5, "0;(0);\"null\"", "(5)"},
        {0, "0.0;(0);\\N\\u\\l\\l", "Null"},
        // An empty section borrows the first one, with a minus sign for negative values.
        {-5, "0;;\"null\"", "-5"},
        {0, "0;(0);", "0"},
        {-5, "0;", "-5"},
        // A negative value that rounds to zero keeps its section and its sign.
        {-0.4, "0", "-0"},
        {-0.004, "0.00", "-0,00"},
        {-0.4, "0;(0)", "(0)"},
        {-0.0, "0;(0);\"null\"", "null"},
        // Sections of literal text only.
        {-3, "\"plus\";\"minus\";\"null\"", "minus"},
        {3, "\"plus\";\"minus\";\"null\"", "plus"},
        // A quoted or escaped semicolon does not separate sections.
        {5, "0\";\"0", "0;5"},
        {5, "0\\;", "5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.format);
        EXPECT_EQ(Shown(FormatNumber(c.value, c.format, kGerman)), c.expected);
    }
}

// Named formats match in any case. The currency symbol, its placement and the negative form come
// from the locale. True/False writes False for 0 and True for -1.
TEST(FormatNumber, KnowsTheNamedNumberFormats) {
    struct Case {
        double value;
        std::string format;
        std::string german;
        std::string english;
    };
    const Case cases[] = {
        {1234.5, "General Number", "1234,5", "1234.5"},
        {1e20, "general number", "1E+20", "1E+20"},
        {1234.5, "Fixed", "1234,50", "1234.50"},
        {-0.125, "FIXED", "-0,13", "-0.13"},
        {1234.5, "Standard", "1.234,50", "1,234.50"},
        {0.125, "Percent", "12,50%", "12.50%"},
        {1234.5, "Scientific", "1,23E+03", "1.23E+03"},
        {1234.5, "Currency", "1.234,50 \x80", "$1,234.50"},
        {-1234.5, "Currency", "-1.234,50 \x80", "($1,234.50)"},
        {0, "True/False", "Falsch", "False"},
        {-1, "True/False", "Wahr", "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.format);
        EXPECT_EQ(Shown(FormatNumber(c.value, c.format, kGerman)), c.german);
        EXPECT_EQ(Shown(FormatNumber(c.value, c.format, kEnglish)), c.english);
    }
    // An empty format writes the value as a general number.
    EXPECT_EQ(Shown(FormatNumber(1.5, "", kGerman)), "1,5");
    // NaN and infinity give no result. 1e308 with "%" would be multiplied by 100 past the largest
    // double, so it gives none as well.
    EXPECT_EQ(Shown(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "0", kGerman)), "<none>");
    EXPECT_EQ(Shown(FormatNumber(std::numeric_limits<double>::infinity(), "0", kGerman)), "<none>");
    EXPECT_EQ(Shown(FormatNumber(1e308, "0%", kGerman)), "<none>");
}

// Worked numbers for "w ww q y": Thursday is weekday 5 when Sunday is 1, December is in quarter 4,
// and 24 December 2026 is day 334 + 24 = 358 of a non-leap year.
TEST(FormatNumber, WritesDatesAndTimes) {
    // Thursday, 24 December 2026, 14:05:09
    const double serial = DateSerial(2026, 12, 24) + TimeSerial(14, 5, 9);
    struct Case {
        std::string format;
        std::string german;
        std::string english;
    };
    const Case cases[] = {
        {"dd.mm.yyyy", "24.12.2026", "24.12.2026"},
        {"d.m.yy", "24.12.26", "24.12.26"},
        {"dd/mm/yyyy", "24.12.2026", "24/12/2026"},
        {"yyyy-mm-dd", "2026-12-24", "2026-12-24"},
        {"dddd, d. mmmm yyyy", "Donnerstag, 24. Dezember 2026", "Thursday, 24. December 2026"},
        {"ddd d mmm", "Do 24 Dez", "Thu 24 Dec"},
        {"DD.MM.YYYY", "24.12.2026", "24.12.2026"},
        // "m" right after an hour is the minute, anywhere else the month.
        {"hh:mm:ss", "14:05:09", "14:05:09"},
        {"hh:nn", "14:05", "14:05"},
        {"h:n:s", "14:5:9", "14:5:9"},
        {"mm:ss", "12:09", "12:09"},
        {"hh \\U\\h\\r mm", "14 Uhr 05", "14 Uhr 05"},
        {"ss:mm", "09:12", "09:12"},
        {"h \\U\\h\\r m", "14 Uhr 5", "14 Uhr 5"},
        {"hh:nn AM/PM", "02:05 PM", "02:05 PM"},
        {"h:nn am/pm", "2:05 pm", "2:05 pm"},
        {"h A/P", "2 P", "2 P"},
        {"h AMPM", "2 PM", "2 PM"},
        // The locale's own pictures.
        {"ddddd", "24.12.2026", "12/24/2026"},
        {"dddddd", "Donnerstag, 24. Dezember 2026", "Thursday, December 24, 2026"},
        {"ttttt", "14:05:09", "2:05:09 PM"},
        {"c", "24.12.2026 14:05:09", "12/24/2026 2:05:09 PM"},
        // Weekday (Sunday 1), week of the year (the one with 1 January is week 1), quarter,
        // day of the year.
        {"w ww q y", "5 52 4 358", "5 52 4 358"},
        {"\"Tag\" d", "Tag 24", "Tag 24"},
        {"Short Date", "24.12.2026", "12/24/2026"},
        {"long date", "Donnerstag, 24. Dezember 2026", "Thursday, December 24, 2026"},
        {"Medium Date", "24-Dez-26", "24-Dec-26"},
        {"Short Time", "14:05", "14:05"},
        {"Medium Time", "02:05 PM", "02:05 PM"},
        {"Long Time", "14:05:09", "2:05:09 PM"},
        {"General Date", "24.12.2026 14:05:09", "12/24/2026 2:05:09 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Shown(FormatNumber(serial, c.format, kGerman)), c.german);
        EXPECT_EQ(Shown(FormatNumber(serial, c.format, kEnglish)), c.english);
    }
}

// Serial 0 is 30.12.1899, and whole numbers count days from it. A negative serial's fraction is
// still added forward as a time: -1.25 is day -1 (29.12.1899) at 0.25 of a day, 06:00. "c" leaves
// out the date for a serial with no whole part and the time for one with no fraction, but 0 alone
// writes 00:00:00. Weeks start on Sunday: 1.1.2026 is a Thursday, so Saturday the 3rd is still
// week 1 and Sunday the 4th begins week 2. 0.99999 of a day is 86399.1 seconds, which gives
// 23:59:59 and not the next day. Serials 2958465 and -657434 are the ends of the range, and one
// beyond either gives none.
TEST(FormatNumber, WritesDatesAcrossTheWholeRange) {
    struct Case {
        double serial;
        std::string format;
        std::string expected;  // German
    };
    const Case cases[] = {
        {0, "dd.mm.yyyy hh:nn:ss", "30.12.1899 00:00:00"},
        {1, "dddd dd.mm.yyyy", "Sonntag 31.12.1899"},
        {-1, "dddd dd.mm.yyyy", "Freitag 29.12.1899"},
        {-1.25, "dd.mm.yyyy hh:nn", "29.12.1899 06:00"},
        {0.5, "c", "12:00:00"},
        {0, "c", "00:00:00"},
        {46380, "c", "24.12.2026"},
        {DateSerial(2024, 2, 29), "dddd, d. mmmm yyyy", "Donnerstag, 29. Februar 2024"},
        {DateSerial(2024, 12, 31), "y", "366"},
        {DateSerial(2023, 12, 31), "y ww", "365 53"},
        {DateSerial(2026, 1, 3), "ww", "1"},
        {DateSerial(2026, 1, 4), "ww", "2"},
        {DateSerial(2026, 3, 3), "mmmm", "M\xE4rz"},
        {TimeSerial(0, 30, 0), "hh:nn AM/PM", "12:30 AM"},
        {TimeSerial(12, 30, 0), "h:nn a/p", "12:30 p"},
        {2958465, "dd.mm.yyyy", "31.12.9999"},
        {2958465.99999, "dd.mm.yyyy hh:nn:ss", "31.12.9999 23:59:59"},
        {-657434, "d.m.yyyy", "1.1.100"},
        // No date outside the calendar's range.
        {2958466, "dd.mm.yyyy", "<none>"},
        {-657435, "dd.mm.yyyy", "<none>"},
        {1e10, "Short Date", "<none>"},
        {1e10, "c", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.serial << " with " << c.format);
        EXPECT_EQ(Shown(FormatNumber(c.serial, c.format, kGerman)), c.expected);
    }
}

TEST(FormatValue, DecidesBetweenNumberDateAndText) {
    struct Case {
        std::string value;
        std::string format;
        std::string german;
        std::string english;
    };
    const Case cases[] = {
        {"7", "000", "007", "007"},
        {"7", "0.00", "7,00", "7.00"},
        {"2,5", "0.00", "2,50", "25.00"},
        {"2.5", "0.00", "25,00", "2.50"},  // read as VarR8FromStr reads it
        {"-1234,5", "#,##0.00", "-1.234,50", "-12,345.00"},
        {"1.234.567", "0", "1234567", "<none>"},
        {"1e3", "0", "1000", "1000"},
        // A date format reads a date first, a number format a number first (the thousands
        // separators may stand anywhere).
        {"24.12.2026", "yyyy-mm-dd", "2026-12-24", "<none>"},
        {"24.12.2026", "0", "24122026", "<none>"},
        {"2026-12-24", "0", "46380", "46380"},
        {"39697,11", "hh:nn", "02:38", "<none>"},
        {"2.5.2026", "dd.mm.yy", "02.05.26", "05.02.26"},
        {"24.12.", "mmmm", "Dezember", "<none>"},
        {"2026-12-24", "dddd", "Donnerstag", "Thursday"},
        {"12/24/2026", "dd.mm.yyyy", "<none>", "24.12.2026"},
        {"14:30", "hh \\U\\h\\r nn", "14 Uhr 30", "14 Uhr 30"},
        {"24.12.2026 14:30", "Short Time", "14:30", "<none>"},
        // Text with the text format characters; "<" and ">" together cancel.
        {"abc", ">", "ABC", "ABC"},
        {"TeStInG", "<&>&", "TeStInG", "TeStInG"},
        {"TeStInG", ">&<&", "TeStInG", "TeStInG"},
        {"Stra\xDF" "e", ">", "STRA\xDF" "E", "STRA\xDF" "E"},
        {"\xC4rger", "<", "\xE4rger", "\xE4rger"},
        {"abc", "@@@@@", "  abc", "  abc"},
        {"abc", "!@@@@@", "abc  ", "abc  "},
        {"abc", "&&&&&", "abc", "abc"},
        {"abcdef", "@@", "abcdef", "abcdef"},
        {"abcdef", "!@@", "abcdef", "abcdef"},
        {"abc", "(@@@)", "(abc)", "(abc)"},
        {"abc", "\"Name: \"@", "Name: abc", "Name: abc"},
        {"abc", "\"Name: \"", "Name: abc", "Name: abc"},
        {"", "@;\"leer\"", "leer", "leer"},
        {"abc", "@;\"leer\"", "abc", "abc"},
        // Number and date formats do not apply to text.
        {"abc", "0.00", "<none>", "<none>"},
        {"abc", "dd.mm.yyyy", "<none>", "<none>"},
        // A text format takes a number as the text it is.
        {"123", "@@@@@", "  123", "  123"},
        {"0123", "@", "0123", "0123"},
        {"x", "", "x", "x"},
    };
    // The same value and format run under both locales, because reading the value also depends on
    // the locale's separators.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " with " + c.format);
        EXPECT_EQ(Shown(FormatValue(c.value, c.format, kGerman)), c.german);
        EXPECT_EQ(Shown(FormatValue(c.value, c.format, kEnglish)), c.english);
    }
}

// Every case formats the same German date string, which a number format reads as 24122026.
// "YES/NO" gives "Ja" because that value is not zero.
TEST(FormatValue, LeavesTheValueUnchangedForAFormatNameItDoesNotKnow) {
    struct Case {
        std::string format;
        std::string expected;
    };
    const Case cases[] = {
        // Letters and spaces only, with letters that mean nothing: a name, not a picture.
        {"Euro", "<none>"},
        {"Long Number", "<none>"},
        {"Hallo", "<none>"},
        {"yes/nein", "<none>"},
        // Names in any case; pictures of letters that all mean something.
        {"YES/NO", "Ja"},
        {"mmmm yyyy", "Dezember 2026"},
        {"dddd", "Donnerstag"},
        // Other characters make a picture in which meaningless letters are literal text.
        {"Tag: d", "Tag: 24"},
        {"0 Euro", "24122026 Euro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Shown(FormatValue("24.12.2026", c.format, kGerman)), c.expected);
    }
}

// Formats and values no script should hold still give a result or leave the value unchanged.
TEST(FormatValue, GivesAResultOrTheUnchangedValueForBadInput) {
    // Ten thousand "0" placeholders give 9999 leading zeros and then the 7, with no cap on the
    // width.
    const std::string zeros(10000, '0');
    // The first section and 99 copies of ";\x" make 100 sections. -7 takes the second, which is
    // the literal x alone, and the other 98 are never read.
    const std::string hundredSections = [] {
        std::string format = "0.0";
        for (int i = 0; i < 99; ++i) format += ";\\x";
        return format;
    }();
    // 7 days after 30.12.1899 is 6.1.1900. It has no time part, so each "c" writes only that date,
    // and nothing separates the copies.
    std::string tenThousandDates;  // day 7 at midnight, the general date once per "c"
    for (int i = 0; i < 10000; ++i) tenThousandDates += "06.01.1900";
    struct Case {
        std::string value;
        std::string format;
        std::string expected;
    };
    // Each of the 10000 commas after "0" divides 7 by 1000, leaving 0. Ten thousand "%" multiply 7
    // past the double range and give none, while 0 stays 0 and the signs are written. An unclosed
    // quote runs to the end, a trailing backslash writes nothing, and "e+" with no digit writes
    // one exponent digit. 1E-400 reads as 0. Years 99 and 10000 and serials 3000000 and -700000
    // lie outside the calendar range.
    const Case cases[] = {
        {"7", zeros, std::string(9999, '0') + "7"},
        {"7", std::string(10000, '#') + "." + std::string(10000, '#'), "7,"},
        {"7", "0" + std::string(10000, ','), "0"},
        {"7", "0" + std::string(10000, '%'), "<none>"},
        {"0", "0" + std::string(10000, '%'), "0" + std::string(10000, '%')},
        {"7", std::string(10000, 'c'), tenThousandDates},
        {"-7", hundredSections, "x"},
        {"7", "0\"abc", "7abc"},
        {"7", "\"abc", "abc"},
        {"7", "0\\", "7"},
        {"7", "0e+", "7e+0"},
        {"7", "e+", "e+"},
        {"1E+308", "0", "1" + std::string(308, '0')},
        {"-1E+308", "0.00E+00", "-1,00E+308"},
        {"1E+308", "0%", "<none>"},
        {"1E+309", "0", "<none>"},
        {"1E-400", "0.00", "0,00"},
        {"nan", "0", "<none>"},
        {"-inf", "0", "<none>"},
        {"31.12.9999", "dd.mm.yyyy", "31.12.9999"},
        {"1.1.10000 12:00", "dd.mm.yyyy", "<none>"},
        {"1.1.0099 12:00", "dd.mm.yyyy", "<none>"},
        {"3000000", "dd.mm.yyyy", "<none>"},
        {"-700000", "Short Date", "<none>"},
        {std::string(10000, 'x'), "@", std::string(10000, 'x')},
    };
    // Traces are cut to 20 characters so the 10000-character values do not flood the failure
    // output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 20) + " with " + c.format.substr(0, 20));
        EXPECT_EQ(Shown(FormatValue(c.value, c.format, kGerman)), c.expected);
    }
}

// The bool chooses between ".###############" and "0.###############". Minus zero and NaN both
// write as zero, with no minus. -4e-16 rounds to zero at 15 decimals and loses its sign.
// 1.0000152587890625 is exactly 1 + 2^-16, so its 16th decimal is an exact tie at 5, which rounds
// up to ...063. The double nearest 123456789012345678 is 123456789012345680, and that is written
// digit for digit.
TEST(WriteDecimals15, WritesTheEvaluatorsTwoFormats) {
    struct Case {
        double value;
        std::string withoutLeadingZero;  // ".###############"
        std::string withLeadingZero;     // "0.###############"
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {2, "2,", "2,"},
        {-2, "-2,", "-2,"},
        {0.5, ",5", "0,5"},
        {-0.5, "-,5", "-0,5"},
        {0, ",", "0,"},
        {-0.0, ",", "0,"},
        {12.25, "12,25", "12,25"},
        {1.0 / 3, ",333333333333333", "0,333333333333333"},
        {2.0 / 3, ",666666666666667", "0,666666666666667"},
        {0.1 + 0.2, ",3", "0,3"},
        {0.9999999999999999, "1,", "1,"},
        // Up to 15 decimals of what the double holds, even beyond 15 significant digits.
        {10.1 + 0.2, "10,299999999999999", "10,299999999999999"},
        {1234.5678901234567, "1234,567890123456664", "1234,567890123456664"},
        {123456.789, "123456,789000000004307", "123456,789000000004307"},
        // The rest rounds, half away from zero (exact ties included).
        {1.0000152587890625, "1,000015258789063", "1,000015258789063"},
        {-1.0000152587890625, "-1,000015258789063", "-1,000015258789063"},
        {0.0000152587890625, ",000015258789063", "0,000015258789063"},
        {0.0000123456789012345, ",000012345678901", "0,000012345678901"},
        {6e-16, ",000000000000001", "0,000000000000001"},
        {4e-16, ",", "0,"},
        {-4e-16, ",", "0,"},
        {0.0000000000000005, ",000000000000001", "0,000000000000001"},
        // Large values keep all their integer digits.
        {1e15, "1000000000000000,", "1000000000000000,"},
        {-1e20, "-100000000000000000000,", "-100000000000000000000,"},
        {123456789012345678.0, "123456789012345680,", "123456789012345680,"},
        {999999999999999.0, "999999999999999,", "999999999999999,"},
        {1e15 + 0.5, "1000000000000000,5", "1000000000000000,5"},
        {nan, ",", "0,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withLeadingZero);
        EXPECT_EQ(WriteDecimals15(c.value, kGerman, false), c.withoutLeadingZero);
        EXPECT_EQ(WriteDecimals15(c.value, kGerman, true), c.withLeadingZero);
    }
    // Under English settings, the same writer uses a dot for the decimal separator.
    EXPECT_EQ(WriteDecimals15(2.5, kEnglish, false), "2.5");
    EXPECT_EQ(WriteDecimals15(-0.25, kEnglish, true), "-0.25");
}

} // namespace
} // namespace nudge
