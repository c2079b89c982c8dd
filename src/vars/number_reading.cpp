#include "vars/number_reading.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace nudge {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// White space around a locale-formatted number.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Characters the classic leading-number reading skips wherever they stand.
bool IsSkippedByLeadingNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Exponents are collected with saturation; any value this large is far outside the double
// range whatever the mantissa, short of a mantissa with a billion digits.
constexpr std::int64_t kExponentLimit = 1'000'000'000;

// A decimal number taken apart: all mantissa digits in order, how many of them stand before
// the decimal point, and the written exponent.
struct DecimalParts {
    std::string digits;
    std::int64_t integerDigits = 0;
    std::int64_t exponent = 0;
    bool negative = false;
};

void AddExponentDigit(std::int64_t& exponent, char digit) {
    exponent = exponent * 10 + (digit - '0');
    if (exponent > kExponentLimit) exponent = kExponentLimit;
}

// Turns the parts into a finite double. False when the value is beyond the double range;
// values below the smallest double become 0. A zero is always +0.
bool ComposeDouble(const DecimalParts& parts, double& out) {
    const size_t first = parts.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        out = 0.0;
        return true;
    }
    const size_t last = parts.digits.find_last_not_of('0');

    // value = 0.<significant digits> * 10^scale
    const std::int64_t scale =
        parts.integerDigits - static_cast<std::int64_t>(first) + parts.exponent;
    if (scale > 400) return false;
    if (scale < -400) {
        out = 0.0;
        return true;
    }

    std::string normalized = "0.";
    normalized.append(parts.digits, first, last - first + 1);
    normalized += 'e';
    normalized += std::to_string(scale);

    double value = 0.0;
    const char* begin = normalized.data();
    const char* end = begin + normalized.size();
    const auto result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // The scale tells overflow from underflow: only huge values have a positive one here.
        if (scale > 0) return false;
        out = 0.0;
        return true;
    }
    if (result.ec != std::errc() || !std::isfinite(value)) return false;
    if (value == 0.0) {
        out = 0.0;
        return true;
    }
    out = parts.negative ? -value : value;
    return true;
}

// "&H" / "&O" digits from text[pos]. Values up to 0xFFFF are 16-bit signed, larger ones up to
// 0xFFFFFFFF 32-bit signed; anything beyond 32 bits is an overflow and reads as 0.
double ReadRadixNumber(const std::string& text, size_t pos, unsigned radix) {
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        unsigned digit;
        if (IsDigit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            break;
        }
        if (digit >= radix) break;
        value = value * radix + digit;
        if (value > 0xFFFFFFFFu) return 0.0;
    }
    if (value <= 0xFFFFu) return static_cast<double>(static_cast<std::int16_t>(value));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

} // namespace

double LeadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (!IsSkippedByLeadingNumber(c)) s += c;
    }

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return ReadRadixNumber(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o') return ReadRadixNumber(s, 2, 8);
        return 0.0;
    }

    DecimalParts parts;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        parts.negative = s[i] == '-';
        ++i;
    }
    for (; i < s.size() && IsDigit(s[i]); ++i) parts.digits += s[i];
    parts.integerDigits = static_cast<std::int64_t>(parts.digits.size());
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) parts.digits += s[i];
    }
    if (parts.digits.empty()) return 0.0;

    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            ++j;
        }
        // Without digits the letter is not an exponent and the number ends before it.
        for (; j < s.size() && IsDigit(s[j]); ++j) AddExponentDigit(parts.exponent, s[j]);
        if (negativeExponent) parts.exponent = -parts.exponent;
    }

    double value = 0.0;
    if (!ComposeDouble(parts, value)) return 0.0;
    return value;
}

// The common case of counters and results: an optional "-" and up to 15 plain digits, read
// exactly without the general machinery.
static bool ReadPlainInteger(std::string_view text, double& out) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size() || text.size() - i > 15) return false;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        value = value * 10 + (text[i] - '0');
    }
    out = negative ? (value == 0 ? 0.0 : -static_cast<double>(value)) : static_cast<double>(value);
    return true;
}

bool ParseLocaleNumber(std::string_view text, const Locale& locale, double& out) {
    if (ReadPlainInteger(text, out)) return true;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsWhiteSpace(text[i])) ++i;

    DecimalParts parts;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    // Integer part; the decimal separator is tested before the thousands separator so that a
    // locale giving both the same character still reads a fraction.
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            parts.digits += c;
        } else if (c == locale.decimalSeparator) {
            break;
        } else if (c == locale.thousandsSeparator && !parts.digits.empty()) {
            continue;
        } else {
            break;
        }
    }
    parts.integerDigits = static_cast<std::int64_t>(parts.digits.size());
    if (i < n && text[i] == locale.decimalSeparator) {
        for (++i; i < n && IsDigit(text[i]); ++i) parts.digits += text[i];
    }
    if (parts.digits.empty()) return false;

    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= n || !IsDigit(text[i])) return false;
        for (; i < n && IsDigit(text[i]); ++i) AddExponentDigit(parts.exponent, text[i]);
        if (negativeExponent) parts.exponent = -parts.exponent;
    }

    while (i < n && IsWhiteSpace(text[i])) ++i;
    if (i != n) return false;

    double value = 0.0;
    if (!ComposeDouble(parts, value)) return false;
    out = value;
    return true;
}

double ToNumber(std::string_view text, const Locale& locale) {
    std::string candidate(text);
    if (locale.decimalSeparator == ',' && candidate.find('.') != std::string::npos &&
        candidate.find(',') == std::string::npos) {
        for (char& c : candidate) {
            if (c == '.') c = ',';
        }
    }
    double value = 0.0;
    if (ParseLocaleNumber(candidate, locale, value)) return value;
    return LeadingNumber(text);
}

std::optional<int32_t> RoundToInt32(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int16_t> RoundToInt16(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(r);
}

} // namespace nudge
