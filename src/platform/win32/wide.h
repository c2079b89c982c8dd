// Conversion between the runtime's Windows-1252 script text and the UTF-16 of the W functions.
// Our own table, so the runtime behaves the same whatever ANSI code page the machine uses.
#pragma once

#include <string>
#include <string_view>

namespace nudge::win32 {

std::wstring Widen(std::string_view cp1252);
// Characters that Windows-1252 cannot hold become "?".
std::string Narrow(std::wstring_view utf16);

} // namespace nudge::win32
