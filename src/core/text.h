// Text helpers for script text. Script text is Windows-1252 bytes everywhere inside the
// runtime; letter case follows the German rules of the script world (a-z, the accented
// Latin-1 letters, and the few 0x8x/0x9x letters), not the C library's locale.
#pragma once

#include <array>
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

namespace text_detail {

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

// Windows-1252 case pairs: ASCII letters, the Latin-1 letters 0xC0-0xDE / 0xE0-0xFE (except
// the multiplication and division signs), and Š Œ Ž Ÿ. "ß" has no upper-case letter and stays.
constexpr CaseTables MakeCaseTables() {
    CaseTables t;
    for (int i = 0; i < 256; ++i) {
        t.upper[i] = static_cast<unsigned char>(i);
        t.lower[i] = static_cast<unsigned char>(i);
    }
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<unsigned char>(up);
        t.lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) pair(c, c + 32);
    }
    pair(0x8A, 0x9A);  // S with caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z with caron
    pair(0x9F, 0xFF);  // Y with diaeresis
    return t;
}

inline constexpr CaseTables kCaseTables = MakeCaseTables();

} // namespace text_detail

// Case mapping of Windows-1252 characters; a table lookup, as names are upper-cased all the time.
inline char UpperChar(char c) {
    return static_cast<char>(text_detail::kCaseTables.upper[static_cast<unsigned char>(c)]);
}
inline char LowerChar(char c) {
    return static_cast<char>(text_detail::kCaseTables.lower[static_cast<unsigned char>(c)]);
}
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Removes leading and trailing spaces (only the space character, as the script world trims).
std::string Trim(std::string_view text);

} // namespace nudge
