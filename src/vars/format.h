// Formatting a value with a format text, as OLE Automation's VarFormat does (first day of the
// week Sunday, first week of the year the one holding 1 January).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vars/locale.h"

namespace nudge {

// A value that reads as a number is formatted as a number, one that reads as a date as a date,
// any other text with the text format characters. nullopt when the format cannot be applied
// (the caller then keeps the value unchanged).
std::optional<std::string> FormatValue(std::string_view value, std::string_view format, const Locale& locale);
std::optional<std::string> FormatNumber(double value, std::string_view format, const Locale& locale);

// The two formats the expression evaluator writes all its numbers with, on a fast path:
// ".###############" (leadingZero false) and "0.###############" (leadingZero true). At most 15
// decimals, the locale's decimal separator always written ("2," / ",5" under German settings
// for ".###############").
std::string WriteDecimals15(double value, const Locale& locale, bool leadingZero);

} // namespace nudge
