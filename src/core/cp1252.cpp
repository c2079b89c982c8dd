/*
 * Converts between Windows-1252 bytes and Unicode code points using a fixed 32-entry table for
 * bytes 0x80-0x9F; every other byte maps to the code point of equal value. UTF-8 input is decoded
 * one sequence at a time by NextUtf8CodePoint, and each code point is mapped through
 * CodePointToCp1252, stopping at the first failure. Output goes the other way, through
 * Cp1252ToCodePoint and AppendUtf8.
 */
#include "core/cp1252.h"

#include <array>

namespace nudge {
namespace {

// Code points of the bytes 0x80-0x9F; everything else is Latin-1 and maps to itself.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::optional<char32_t> NextUtf8CodePoint(std::string_view text, size_t& at) {
    // The lead byte's high bits give the sequence length and its payload bits. A continuation byte
    // (10xxxxxx) or any byte of 0xF8 and above is rejected as a lead.
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A truncated sequence or a bad continuation byte fails before `at` moves, so after any
    // failure `at` still points at the lead byte.
    if (at + length > text.size()) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    // kSmallest is indexed by length and holds the least value each length may encode. An overlong
    // form such as C0 80, which decodes to 0, is therefore refused.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    at += length;
    return value;
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
    // Only 0x80-0x9F go through the table, at index byte - 0x80; byte 0x85, for example, reads
    // entry 5.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<char32_t>(byte);
}

std::optional<unsigned char> CodePointToCp1252(char32_t codePoint) {
    // ASCII and 0xA0-0xFF map straight back. Any other code point, the C1 range included, is found
    // by a linear search of the 32 table entries.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<unsigned char>(codePoint);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    // NextUtf8CodePoint advances `at`, and `out` keeps the bytes converted before a failure.
    for (size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> codePoint = NextUtf8CodePoint(utf8, at);
        if (!codePoint) return false;
        const std::optional<unsigned char> byte = CodePointToCp1252(*codePoint);
        if (!byte) return false;
        out.push_back(static_cast<char>(*byte));
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // The thresholds pick a form of 1 to 4 bytes. U+00E9, for example, becomes 0xC3 (0xC0 | 0xE9
    // >> 6) followed by 0xA9 (0x80 | 0x29).
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | codePoint >> 6));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | codePoint >> 12));
        out.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | codePoint >> 18));
        out.push_back(static_cast<char>(0x80 | (codePoint >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The reserve assumes one output byte per input byte, which holds only for ASCII; longer
    // output grows the string as needed.
    for (char c : text) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

} // namespace nudge
