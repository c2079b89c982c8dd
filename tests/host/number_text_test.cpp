/*
 * Tests the conversions from values to text and the date arithmetic. WriteDouble and WriteSingle
 * write 15 and 7 significant digits with the locale's decimal separator, switching to an E
 * exponent outside a fixed range. RoundSignificant returns the rounded digits with the exponent of
 * the first one. DateSerial and TimeSerial count days and day fractions from 30 December 1899, and
 * SplitDate takes such a serial apart again. ReadDate turns German or English date and time texts
 * into a serial. The two locales are built once at file scope and shared by every test.
 */
#include "vars/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace nudge {
namespace {

const Locale kGerman = Locale::German();
const Locale kEnglish = Locale::English();

TEST(WriteDouble, WritesFifteenSignificantDigitsUnderTheLocale) {
    struct Case {
        double value;
        std::string german;
        std::string english;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fixed notation holds up to 15 integer digits, as 123456789012345 shows. 999999999999999.9
    // rounds to 16 digits and so becomes 1E+15. Below 0.0001 the exponent form starts: 0.000015
    // becomes 1,5E-05, with a signed exponent of at least two digits. Negative zero, NaN and both
    // infinities are all written as 0.
    const Case cases[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {3, "3", "3"},
        {-3, "-3", "-3"},
        {2.5, "2,5", "2.5"},
        {-0.5, "-0,5", "-0.5"},
        {1.0 / 3, "0,333333333333333", "0.333333333333333"},
        {-2.0 / 3, "-0,666666666666667", "-0.666666666666667"},
        {0.1 + 0.2, "0,3", "0.3"},
        {10.1 + 0.2, "10,3", "10.3"},
        {0.15, "0,15", "0.15"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {999999999999999.9, "1E+15", "1E+15"},
        {1e15, "1E+15", "1E+15"},
        {-1234567890123456.0, "-1,23456789012346E+15", "-1.23456789012346E+15"},
        {1e100, "1E+100", "1E+100"},
        {0.0001, "0,0001", "0.0001"},
        {0.00012345, "0,00012345", "0.00012345"},
        {0.000015, "1,5E-05", "1.5E-05"},
        {0.00001, "1E-05", "1E-05"},
        {-1.5e-7, "-1,5E-07", "-1.5E-07"},
        {std::ldexp(1.0, -16), "1,52587890625E-05", "1.52587890625E-05"},
        // Exact ties at the 16th digit round away from zero.
        {100000000000002.5, "100000000000003", "100000000000003"},
        {-100000000000002.5, "-100000000000003", "-100000000000003"},
        // The extremes of the type, as the documentation of Double writes them.
        {1.79769313486231570e308, "1,79769313486232E+308", "1.79769313486232E+308"},
        {-4.9406564584124654e-324, "-4,94065645841247E-324", "-4.94065645841247E-324"},
        {nan, "0", "0"},
        {inf, "0", "0"},
        {-inf, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(WriteDouble(c.value, kGerman), c.german);
        EXPECT_EQ(WriteDouble(c.value, kEnglish), c.english);
    }
}

TEST(WriteSingle, WritesSevenSignificantDigits) {
    struct Case {
        float value;
        std::string german;
    };
    // 12345678 has eight digits, more than the seven kept, so it switches to the exponent form
    // 1,234568E+07.
    const Case cases[] = {
        {2.5f, "2,5"},
        {0.1f, "0,1"},
        {1.0f / 3, "0,3333333"},
        {-1234567.0f, "-1234567"},
        {12345678.0f, "1,234568E+07"},
        {1e7f, "1E+07"},
        {0.00001f, "1E-05"},
        {3.4028235e38f, "3,402823E+38"},
        {-0.0f, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.german);
        EXPECT_EQ(WriteSingle(c.value, kGerman), c.german);
    }
}

TEST(WriteTruth, UsesTheLocaleWords) {
    EXPECT_EQ(WriteTruth(true, kGerman), "Wahr");
    EXPECT_EQ(WriteTruth(false, kGerman), "Falsch");
    EXPECT_EQ(WriteTruth(true, kEnglish), "True");
    EXPECT_EQ(WriteTruth(false, kEnglish), "False");
}

TEST(RoundSignificant, RoundsHalfAwayFromZeroOnTheExactValue) {
    struct Case {
        double value;
        int significant;
        std::string digits;
        int exponent;
    };
    // The digits come back without trailing zeros: 1234.5678 at 17 digits gives only "12345678".
    // The exponent is the power of ten of the first digit, so 0.125 gives "13" with -1, meaning
    // 1.3 times 10 to the -1. For 9.96 at two digits, rounding gives 10.0, which leaves the single
    // digit "1" and exponent 1.
    const Case cases[] = {
        {0.0, 15, "", 0},
        {2.5, 1, "3", 0},
        {3.5, 1, "4", 0},
        {0.125, 2, "13", -1},      // exact tie
        {0.15, 1, "1", -1},        // 0.1499999... below the tie
        {0.35, 1, "3", -1},        // 0.3499999... too
        {0.45, 1, "5", -1},        // 0.4500000...1 above the tie
        {9.96, 2, "1", 1},         // carry into a new digit
        {99999.5, 5, "1", 5},
        {1234.5678, 17, "12345678", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const SignificantDigits d = RoundSignificant(c.value, c.significant);
        EXPECT_EQ(std::string(d.digits, static_cast<size_t>(d.count)), c.digits);
        // Zero gives no digits, and its exponent is then left unchecked.
        if (d.count != 0) {
            EXPECT_EQ(d.exponent, c.exponent);
        }
    }
}

TEST(DateSerial, CountsDaysFrom30December1899) {
    struct Case {
        int year, month, day;
        double serial;
    };
    // Serial 60 is 28 February 1900 and 61 is 1 March, so no 29 February lies between them.
    // -657434 and 2958465 are the first and last days of the range the other tests use.
    const Case cases[] = {
        {1899, 12, 30, 0},
        {1899, 12, 31, 1},
        {1899, 12, 29, -1},
        {1900, 2, 28, 60},
        {1900, 3, 1, 61},          // 1900 was no leap year
        {2000, 2, 29, 36585},
        {2024, 2, 29, 45351},
        {2026, 12, 24, 46380},
        {100, 1, 1, -657434},
        {9999, 12, 31, 2958465},
        // Months and days outside their range carry over, as DateSerial does.
        {2026, 13, 1, 46388},      // 1 January 2027
        {2026, 0, 24, 46015},      // 24 December 2025
        {2024, 3, 0, 45351},       // the day before 1 March 2024
        {2026, 12, 32, 46388},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DateSerial(c.year, c.month, c.day), c.serial);
    }
    // 14:30:15 is 52215 seconds, divided by the 86400 seconds of a day. 90 minutes carry into 1.5
    // hours, which is 0.0625 of a day.
    EXPECT_DOUBLE_EQ(TimeSerial(14, 30, 15), 52215.0 / 86400);
    EXPECT_DOUBLE_EQ(TimeSerial(0, 90, 0), 0.0625);
}

TEST(SplitDate, TakesSerialsApart) {
    struct Case {
        double serial;
        DateParts parts;
    };
    // Weekday counts 1 for Sunday up to 7 for Saturday; serial 0, 30 December 1899, was a
    // Saturday. For -1.25 the day comes from -1, which is 29 December, and the 0.25 counts forward
    // from midnight to give 06:00.
    const Case cases[] = {
        {0, {1899, 12, 30, 0, 0, 0, 7}},
        {1.5, {1899, 12, 31, 12, 0, 0, 1}},
        // Before day 0 the fraction still counts forward from midnight of the whole day.
        {-1.25, {1899, 12, 29, 6, 0, 0, 6}},
        {-0.5, {1899, 12, 30, 12, 0, 0, 7}},
        {45351 + 52215.0 / 86400, {2024, 2, 29, 14, 30, 15, 5}},
        {2958465.99999, {9999, 12, 31, 23, 59, 59, 6}},
        {-657434, {100, 1, 1, 0, 0, 0, 6}},
        // A time that rounds to midnight belongs to the next day.
        {0.999999999, {1899, 12, 31, 0, 0, 0, 1}},
        {-1.999999999, {1899, 12, 30, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        const DateParts p = SplitDate(c.serial);
        EXPECT_EQ(p.year, c.parts.year);
        EXPECT_EQ(p.month, c.parts.month);
        EXPECT_EQ(p.day, c.parts.day);
        EXPECT_EQ(p.hour, c.parts.hour);
        EXPECT_EQ(p.minute, c.parts.minute);
        EXPECT_EQ(p.second, c.parts.second);
        EXPECT_EQ(p.weekday, c.parts.weekday);
    }
}

TEST(SplitDate, IsTheInverseOfDateSerialOverTheWholeRange) {
    // Walks every whole serial of the valid range, about 3.6 million days. Each day DateSerial
    // must undo SplitDate, and the weekday must step 1 to 7 and wrap back: weekday % 7 + 1 turns 7
    // into 1.
    int weekday = SplitDate(-657434).weekday;
    for (int serial = -657434; serial <= 2958465; serial += 1) {
        const DateParts p = SplitDate(serial);
        ASSERT_EQ(DateSerial(p.year, p.month, p.day), serial);
        ASSERT_EQ(p.weekday, weekday) << serial;
        weekday = weekday % 7 + 1;
    }
    // The valid range runs from -657434 up to just below 2958466, so fractions of the last day
    // still count. NaN is refused.
    EXPECT_FALSE(IsDateSerial(-657435));
    EXPECT_TRUE(IsDateSerial(-657434));
    EXPECT_TRUE(IsDateSerial(2958465.9));
    EXPECT_FALSE(IsDateSerial(2958466));
    EXPECT_FALSE(IsDateSerial(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ReadDate, ReadsWhatGermanScriptsWrite) {
    struct Case {
        std::string text;
        double serial;
    };
    // The serials are built with DateSerial, so these cases hold only as long as DateSerial passes
    // its own test. Two-digit years split at 30: "30" means 1930 and "29" means 2029. A month with
    // a year, as in "12.2026", means the first of that month.
    const double christmas = DateSerial(2026, 12, 24);
    const Case cases[] = {
        {"24.12.2026", christmas},
        {" 24.12.2026 ", christmas},
        {"24.12.26", christmas},
        {"24.12.", christmas},  // the current year
        {"24.12", christmas},
        {"24-12-2026", christmas},
        {"2026-12-24", christmas},
        {"24. Dezember 2026", christmas},
        {"24. dezember 2026", christmas},
        {"24. Dez. 2026", christmas},
        {"24 DEZ 26", christmas},
        {"Donnerstag, 24. Dezember 2026", christmas},
        {"12.2026", DateSerial(2026, 12, 1)},
        {"1.3.\xE4", -1},  // no date: a stray letter
        {"3. M\xE4rz 2026", DateSerial(2026, 3, 3)},
        {"1.1.30", DateSerial(1930, 1, 1)},
        {"31.12.29", DateSerial(2029, 12, 31)},
        {"29.02.2024", DateSerial(2024, 2, 29)},
        {"31.12.9999", 2958465},
        {"1.1.100", -657434},
        {"14:30", TimeSerial(14, 30, 0)},
        {"14:30:15", TimeSerial(14, 30, 15)},
        {"0:00", 0},
        {"24.12.2026 14:30", christmas + TimeSerial(14, 30, 0)},
        {"14:30 24.12.2026", christmas + TimeSerial(14, 30, 0)},
        {"29.12.1899 06:00", -1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double serial = -99;
        // The last argument stands in as the current year for texts that carry none, so "24.12."
        // lands in 2026.
        const bool read = ReadDate(c.text, kGerman, serial, 2026);
        if (c.serial == -1) {
            EXPECT_FALSE(read);
        } else {
            ASSERT_TRUE(read);
            EXPECT_DOUBLE_EQ(serial, c.serial);
        }
    }
}

// Serial starts at 42, and a refused text must leave it unchanged.
TEST(ReadDate, RefusesWhatIsNoDate) {
    const char* const texts[] = {
        "", "   ", "abc", "12", "-5", "1,5", "1.5e3", "31.02.2026", "29.02.2025", "24.13.2026", "0.12.2026",
        "1.1.99999", "1.1.2026.5", "25:00", "14:60", "14:30:61", "14:", ":30", "14:30:15:10", "24.12.2026 x",
        "24. Dezember Januar 2026", "14:30 15:00", "12/24/2026", "1.1.99 PM",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        double serial = 42;
        EXPECT_FALSE(ReadDate(text, kGerman, serial, 2026));
        EXPECT_EQ(serial, 42);
    }
}

TEST(ReadDate, FollowsTheOrderAndWordsOfAnEnglishLocale) {
    struct Case {
        std::string text;
        double serial;  // -1: no date
    };
    const double christmas = DateSerial(2026, 12, 24);
    // The English locale reads month before day, so "24/12/2026" is refused. "12:00 AM" is
    // midnight, "12:15 PM" is a quarter past noon, and "13:00 PM" is refused.
    const Case cases[] = {
        {"12/24/2026", christmas},
        {"12/24/26", christmas},
        {"12/24", christmas},
        {"2026-12-24", christmas},
        {"December 24, 2026", christmas},
        {"Thursday, December 24, 2026", christmas},
        {"Dec 24 2026", christmas},
        {"24/12/2026", -1},
        {"24. Dezember 2026", -1},
        {"2:30 PM", TimeSerial(14, 30, 0)},
        {"2:30 pm", TimeSerial(14, 30, 0)},
        {"12:00 AM", 0},
        {"12:15 PM", TimeSerial(12, 15, 0)},
        {"12/24/2026 11:59:59 PM", christmas + TimeSerial(23, 59, 59)},
        {"13:00 PM", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double serial = -99;
        const bool read = ReadDate(c.text, kEnglish, serial, 2026);
        if (c.serial == -1) {
            EXPECT_FALSE(read);
        } else {
            ASSERT_TRUE(read);
            EXPECT_DOUBLE_EQ(serial, c.serial);
        }
    }
}

} // namespace
} // namespace nudge

namespace nudge {
namespace {

// Writing into an existing text takes a shortcut for whole numbers; it must write what
// WriteDouble writes, around the digit-pair boundaries and the 10^15 limit included.
TEST(WriteDoubleToTest, WritesWhatWriteDoubleWrites) {
    // The values cross each boundary where the digit count grows, such as 9 to 10 and 999 to 1000.
    // They include ±999999999999999 against 1e15, where the exponent form begins, plus fractions
    // that must come out as WriteDouble writes them.
    const Locale locale = Locale::German();
    const double values[] = {0.0, -0.0, 1, -1, 9, 10, 11, 99, 100, 101, 999, 1000, 12345, -67890,
                             2000001, 999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e16,
                             0.5, -7.25, 1.0 / 3.0, 123456.789};
    // One string is reused across all values, so any character left over from a longer earlier
    // result would show in the comparison.
    std::string out = "ein alter Text, der ersetzt wird";
    for (const double value : values) {
        SCOPED_TRACE(value);
        WriteDoubleTo(value, locale, out);
        EXPECT_EQ(out, WriteDouble(value, locale));
    }
}

} // namespace
} // namespace nudge
