// Formatting a value with a format text, as OLE Automation's VarFormat does (first day of the
// week Sunday, first week of the year the one holding 1 January).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/locale.h"

namespace nudge {

// A value given as text is read as the format asks: under a date format as a date (or a number
// taken as a day serial), under a number format as a number (or a date), under a text format as
// the text it is. nullopt when the format cannot be applied (the caller then keeps the value
// unchanged).
std::optional<std::string> FormatValue(std::string_view value, std::string_view format, const Locale& locale);
std::optional<std::string> FormatNumber(double value, std::string_view format, const Locale& locale);

// The two formats the expression evaluator writes all its numbers with: ".###############"
// (leadingZero false) and "0.###############" (leadingZero true). At most 15 decimals of what the
// double holds, also beyond its 15th significant digit (FormatNumber stops at the 15th, as
// VarFormat does), so an evaluation keeps every decimal its results carry; the locale's decimal
// separator always written ("2," / ",5" under German settings for ".###############").
std::string WriteDecimals15(double value, const Locale& locale, bool leadingZero);

} // namespace nudge
