// Reading numbers out of parameter texts and values.
//
// LeadingNumber reads the number a text starts with, the way the script language's classic
// Val reading does, independent of the user's locale. ToNumber reads a whole text as a number
// under the user's locale, accepting "." as decimal point on systems that use ",", and falls
// back to LeadingNumber. Neither ever fails: a text without a number reads as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/locale.h"

namespace nudge {

// The number at the start of the text; the rest is ignored.
// - Spaces, tabs and line feeds are skipped wherever they stand, also inside the number
//   ("1 2" reads 12). A carriage return is an ordinary character and stops the number.
// - Decimal form: optional "+"/"-", digits, optional "." and digits ("." whatever the locale,
//   "," is never part of a number), optional exponent "E"/"D" (either case) with optional sign
//   and at least one digit; an exponent letter without digits ends the number before it.
// - "&H" / "&O" (either case) introduce hexadecimal / octal digits without a sign. The digits
//   form an integer of the classic word sizes: a value up to &HFFFF is a 16-bit signed integer
//   (&H7FFF = 32767, &H8000 = -32768, &HFFFF = -1), a larger one up to &HFFFFFFFF a 32-bit
//   signed integer (&H10000 = 65536, &HFFFFFFFF = -1). Leading zeros do not widen the type.
// - A number too large for its form (beyond 32 bits for "&H"/"&O", beyond the double range for
//   the decimal form) reads as 0 where the classic reading reports an overflow; the result is
//   always finite. Values too small for a double read as 0.
double LeadingNumber(std::string_view text);

// Reads the whole text as a number written under the locale: surrounding white space, an
// optional leading sign, integer digits in which the locale's thousands separator may follow
// any digit, optionally the locale's decimal separator and fraction digits, and an optional
// exponent "E"/"e" with optional sign and digits. At least one digit is required. Returns false
// (and leaves out alone) for any other text or a value beyond the double range.
bool ParseLocaleNumber(std::string_view text, const Locale& locale, double& out);

// A number written with either decimal separator: under a locale with "," as decimal separator
// a text that has "." but no "," is read with every "." taken as ",". The text is then read
// with ParseLocaleNumber; if that fails, the result is LeadingNumber of the original text.
double ToNumber(std::string_view text, const Locale& locale);

// Rounded to the nearest integer, halves to even, as the script language converts numbers;
// nothing when the result does not fit (or the value is not a number).
std::optional<int32_t> RoundToInt32(double value);
std::optional<int16_t> RoundToInt16(double value);

} // namespace nudge
