/*
 * Tests the three number readers. LeadingNumber takes the number at the start of a text, skipping
 * spaces, tabs and LF between its characters, and gives 0 where nothing can be read or the value
 * is out of range. ParseLocaleNumber accepts only a whole text written with a locale's separators,
 * and it leaves its output untouched when it refuses. ToNumber reads either decimal separator and
 * falls back to the leading number. Every comparison is exact and includes the sign of zero.
 */
#include "vars/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace nudge {
namespace {

// Exact comparison, including the sign of zero: a reading must never produce -0.
void ExpectSameNumber(double actual, double expected) {
    // EXPECT_EQ counts -0 and 0 as equal, so the sign is checked on its own in the next line.
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << actual;
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        std::string text;
        double expected;
    };
    // Hex values up to FFFF read as signed 16-bit, so &H8000 gives -32768. &H0FFFF still gives -1,
    // because the value decides and not the digit count. Larger values up to FFFFFFFF read as
    // signed 32-bit, so &H10000 stays 65536. Anything past 32 bits gives 0, and octal follows the
    // same limits. D serves as an exponent letter like E. CR ends the number while LF does not. A
    // sign in front of & or an overflowing exponent gives 0 rather than infinity.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  4 2 x", 42},
        {"1\n2\t3", 123},
        {"1\r2", 1},
        {"+7", 7},
        {"- 7", -7},
        {"--5", 0},
        {"-", 0},
        {"-0", 0},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"1.2.3", 1.2},
        {"1,5", 1},
        {"\t-1.5e2", -150},
        {"1.5D-1", 0.15},
        {"1d2", 100},
        {"2 E 3", 2000},
        {"3e", 3},
        {"3e+", 3},
        {"3E+x", 3},
        {"1e308", 1e308},
        {"1e400", 0},
        {"-1e99999999999999999999", 0},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"&HFF", 255},
        {"&h7fff", 32767},
        {"&H8000", -32768},
        {"&HFFFF", -1},
        {"&H0FFFF", -1},
        {"&H10000", 65536},
        {"&H7FFFFFFF", 2147483647},
        {"&H80000000", -2147483648.0},
        {"&HFFFFFFFF", -1},
        {"&H00000000FFFFFFFF", -1},
        {"&H100000000", 0},
        {"& H 1 0", 16},
        {"&H1G", 1},
        {"&HG", 0},
        {"&O17", 15},
        {"&o177777", -1},
        {"&O37777777777", -1},
        {"&O40000000000", 0},
        {"&O18", 1},
        {"&O8", 0},
        {"&X1", 0},
        {"-&H10", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectSameNumber(LeadingNumber(c.text), c.expected);
    }
}

TEST(LeadingNumber, LongMantissasKeepTheirScale) {
    // Leading and trailing zeros far beyond the double range must not shift the value.
    const std::string zeros(400, '0');
    ExpectSameNumber(LeadingNumber("0." + zeros + "1e401"), 1);
    ExpectSameNumber(LeadingNumber("1" + zeros + "e-400"), 1);
    ExpectSameNumber(LeadingNumber(zeros + "25"), 25);
    ExpectSameNumber(LeadingNumber("1" + zeros), 0); // 1e400 is beyond the double range
}

TEST(ParseLocaleNumber, AcceptsOnlyWholeLocaleNumbers) {
    struct Case {
        std::string text;
        Locale locale;
        bool ok;
        double expected;
    };
    const Locale de = Locale::German();
    const Locale en = Locale::English();
    const Case cases[] = {
        {"1,5", de, true, 1.5},
        {"1.234,5", de, true, 1234.5},
        {"1.2.3", de, true, 123},
        {"5.", de, true, 5},
        {"  -3,25  ", de, true, -3.25},
        {"\t7\r\n", de, true, 7},
        {"+4", de, true, 4},
        {",5", de, true, 0.5},
        {"5,", de, true, 5},
        {"1,5e3", de, true, 1500},
        {"1,5E-1", de, true, 0.15},
        {"-0", de, true, 0},
        {"1e-400", de, true, 0},
        {".5", de, false, 0},
        {"1,5,5", de, false, 0},
        {"1,5.0", de, false, 0},
        {"1e", de, false, 0},
        {"1e+", de, false, 0},
        {"1d2", de, false, 0},
        {"", de, false, 0},
        {" ", de, false, 0},
        {"-", de, false, 0},
        {",", de, false, 0},
        {"- 1", de, false, 0},
        {"1 2", de, false, 0},
        {"12a", de, false, 0},
        {"&HFF", de, false, 0},
        {"1e400", de, false, 0},
        {"1,234.5", en, true, 1234.5},
        {"1.5", en, true, 1.5},
        {"1,5", en, true, 15},
        {"1.5,0", en, false, 0},
    };
    for (const Case& c : cases) {
        // The trace names the locale by its decimal separator, since both locales print alike.
        SCOPED_TRACE(c.text + (c.locale.decimalSeparator == ',' ? " (de)" : " (en)"));
        // The 99 must survive every refused case, which proves a refusal writes nothing to out.
        double out = 99;
        EXPECT_EQ(ParseLocaleNumber(c.text, c.locale, out), c.ok);
        ExpectSameNumber(out, c.ok ? c.expected : 99);
    }
}

TEST(ToNumber, ReadsEitherDecimalSeparatorAndFallsBack) {
    struct Case {
        std::string text;
        Locale locale;
        double expected;
    };
    const Locale de = Locale::German();
    const Locale en = Locale::English();
    // Under English "," is a thousands separator, so "1,5" reads as 15. "1,5x" fails the locale
    // reading, and the leading number stops at the comma, giving 1.
    const Case cases[] = {
        {"1.5", de, 1.5},
        {"1,5", de, 1.5},
        {"1.5e2", de, 150},
        {" -2.25 ", de, -2.25},
        // With a "," present the "." stays a thousands separator.
        {"1.234,5", de, 1234.5},
        // Two "." become two decimal separators; the locale reading fails and the leading
        // number of the original text is taken.
        {"1.000.000", de, 1},
        {"3 4", de, 34},
        {"12abc", de, 12},
        {"abc", de, 0},
        {"&HFF", de, 255},
        {"1e400", de, 0},
        {"1.5", en, 1.5},
        {"1,5", en, 15},
        {"1,5x", en, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.locale.decimalSeparator == ',' ? " (de)" : " (en)"));
        ExpectSameNumber(ToNumber(c.text, c.locale), c.expected);
    }
}

} // namespace
} // namespace nudge
