// Text helpers for script text. Script text is Windows-1252 bytes everywhere inside the
// runtime; letter case follows the German rules of the script world (a-z, the accented
// Latin-1 letters, and the few 0x8x/0x9x letters), not the C library's locale.
#pragma once

#include <string>
#include <string_view>

namespace nudge {

// Characters of the script world, as Windows-1252 bytes.
inline constexpr char kPilcrow = '\xB6';      // line break mark in parameter texts
inline constexpr char kDegree = '\xB0';       // format-version line
inline constexpr char kSuperscript3 = '\xB3'; // rotating scramble marker
inline constexpr char kSection = '\xA7';      // format mark in references
inline constexpr char kMarker = '\xFF';       // separates a name from its marker letters
inline constexpr std::string_view kCrLf = "\r\n";

char UpperChar(char c);
char LowerChar(char c);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Removes leading and trailing spaces (only the space character, as the script world trims).
std::string Trim(std::string_view text);

} // namespace nudge
