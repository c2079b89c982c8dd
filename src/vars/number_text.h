// Numbers, truth values and dates as text under the user's locale: written the way OLE
// Automation's VarBstrFromR8 / VarBstrFromR4 write them, read the way VarR8FromStr and
// VarDateFromStr read them. Our own code, driven by a Locale record, so results are the same
// on every machine.
#pragma once

#include <string>
#include <string_view>

#include "core/locale.h"

namespace nudge {

// Up to 15 significant digits, the locale's decimal separator, no thousands separators;
// exponent form ("1E+20", "1,5E-07") where VarBstrFromR8 uses it.
std::string WriteDouble(double value, const Locale& locale);
// The same, written into `out` (its memory reused).
void WriteDoubleTo(double value, const Locale& locale, std::string& out);
// True for a whole number below 10^15 in magnitude: such a number is written exactly.
bool IsWholeBelow1e15(double value);
// The same with up to 7 significant digits (VarBstrFromR4).
std::string WriteSingle(float value, const Locale& locale);
// The locale's truth word ("Wahr" / "Falsch" under German settings).
std::string WriteTruth(bool value, const Locale& locale);

// A non-negative value rounded to a number of significant digits, half away from zero:
// value = d1.d2d3...dn * 10^exponent, with no trailing zeros (count 0 for zero).
struct SignificantDigits {
    char digits[17];
    int count;
    int exponent;
};
// significant: 1 to 17. Zero, negative, NaN and infinite values give count 0.
SignificantDigits RoundSignificant(double magnitude, int significant);

// Dates are day numbers since 30 December 1899; the fraction is the time of day.
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);
struct DateParts {
    int year, month, day, hour, minute, second;
    int weekday;  // 1 = Sunday ... 7 = Saturday
};
DateParts SplitDate(double serial);

// Reads a date, a time, or a date and a time as the locale writes them (order of day, month and
// year from the locale's short date; month names allowed). False when the text is none.
bool ReadDate(std::string_view text, const Locale& locale, double& serial);
// The same; a date written without a year ("24.12.") falls in currentYear.
bool ReadDate(std::string_view text, const Locale& locale, double& serial, int currentYear);

// True for serials of 1 January 100 to 31 December 9999, the range of dates that exist.
bool IsDateSerial(double serial);

} // namespace nudge
