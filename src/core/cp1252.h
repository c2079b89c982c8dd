// Windows-1252, the code page of all script text, against Unicode: our own table, so that the
// runtime converts the same way on every machine whatever its ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nudge {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves unassigned
// map to the C1 controls of the same number, as Windows does, so every byte survives a round
// trip.
char32_t Cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point; nothing when the code page lacks the character.
std::optional<unsigned char> CodePointToCp1252(char32_t codePoint);

// Decodes UTF-8 text into Windows-1252. False when the text is not well-formed UTF-8 or holds a
// character that Windows-1252 lacks; `out` then holds the text up to that point.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);

// Decodes the UTF-8 sequence at `at` and moves `at` behind it; nothing when it is malformed (a
// stray continuation byte, a cut-off sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::optional<char32_t> NextUtf8CodePoint(std::string_view text, size_t& at);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 text as UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace nudge
