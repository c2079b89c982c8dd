/*
 * Converts between Windows-1252 and UTF-16 one unit at a time through the shared table, so the
 * output always has the input's length. For example, the byte 0x80 widens through
 * Cp1252ToCodePoint to a single wchar_t.
 */
#include "platform/win32/wide.h"

#include "core/cp1252.h"

namespace nudge::win32 {

std::wstring Widen(std::string_view cp1252) {
    std::wstring out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) {
        out.push_back(static_cast<wchar_t>(Cp1252ToCodePoint(static_cast<unsigned char>(ch))));
    }
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (wchar_t w : utf16) {
        const std::optional<unsigned char> byte = CodePointToCp1252(static_cast<char32_t>(w));
        out.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return out;
}

} // namespace nudge::win32
