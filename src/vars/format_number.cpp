// Number sections: digit placeholders, decimal point, thousands, percent and exponents.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "vars/format.h"
#include "vars/format_sections.h"
#include "vars/number_text.h"

namespace nudge {
namespace format {
namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits

// A non-negative number written out: integer digits without leading zeros ("" for values below
// one) and exactly the requested number of fraction digits.
struct FixedDigits {
    std::string integer;
    std::string fraction;
};

// Adds one unit at the last digit of an all-digit string; true when the carry runs out of the
// front ("999" becomes "000").
bool IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Cuts a fraction to `decimals` digits, rounding half away from zero into the integer digits.
void RoundFraction(FixedDigits& out, std::string fraction, int decimals) {
    if (fraction.size() > static_cast<size_t>(decimals)) {
        const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
        fraction.resize(static_cast<size_t>(decimals));
        if (up) {
            std::string all = out.integer + fraction;
            if (IncrementDigits(all)) all.insert(all.begin(), '1');
            out.integer = all.substr(0, all.size() - fraction.size());
            fraction = all.substr(out.integer.size());
        }
    }
    fraction.resize(static_cast<size_t>(decimals), '0');
    out.fraction = std::move(fraction);
}

// The digits a format shows. A double holds 15 significant decimal digits, and that is all a
// format writes: the value is rounded to 15 significant digits first and then to the format's
// decimals, so "0.0" writes 0.15 (0.1499999...) as "0,2", "0.00" writes 1.005 as "1,01", and
// 123456789012345678 is "123456789012346000", never the double's binary expansion.
FixedDigits ToFixed(double magnitude, int decimals) {
    const SignificantDigits d = RoundSignificant(magnitude, 15);
    FixedDigits out;
    std::string fraction;
    if (d.count != 0) {
        if (d.exponent >= 0) {
            out.integer.reserve(static_cast<size_t>(d.exponent) + 1);
            for (int i = 0; i <= d.exponent; ++i) out.integer += i < d.count ? d.digits[i] : '0';
            if (d.count > d.exponent + 1) fraction.assign(d.digits + d.exponent + 1, static_cast<size_t>(d.count - d.exponent - 1));
        } else if (-d.exponent - 1 <= decimals) {
            fraction.assign(static_cast<size_t>(-d.exponent - 1), '0');
            fraction.append(d.digits, static_cast<size_t>(d.count));
        }
    }
    RoundFraction(out, std::move(fraction), decimals);
    if (out.integer == "0") out.integer.clear();
    return out;
}

// The value rounded half away from zero at 15 decimals, on its exact binary value: the digits
// are printed with 8 more decimals; only when those show a tie ("5000...") does the full
// expansion (at most 1074 decimals for a double) decide.
FixedDigits RoundAt15DecimalsExactly(double magnitude) {
    constexpr int kDecimals = 15;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, kDecimals + 8);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t point = text.find('.');
    FixedDigits out;
    out.integer = std::string(text.substr(0, point));
    std::string fraction(text.substr(point + 1));
    if (fraction[kDecimals] == '5' && fraction.find_first_not_of('0', kDecimals + 1) == std::string::npos) {
        std::vector<char> exact(1500);
        const auto full = std::to_chars(exact.data(), exact.data() + exact.size(), magnitude, std::chars_format::fixed, 1100);
        const std::string_view all(exact.data(), static_cast<size_t>(full.ptr - exact.data()));
        fraction[kDecimals] = all[all.find('.') + 1 + kDecimals] >= '5' ? '5' : '4';
    }
    RoundFraction(out, std::move(fraction), kDecimals);
    if (out.integer == "0") out.integer.clear();
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading a number section

struct NumberToken {
    enum Kind { kLiteral, kDigit, kPoint, kComma, kPercent, kExponent } kind;
    char placeholder = 0;  // '0' or '#'; for kExponent 'E' or 'e'
    std::string text;      // literal text; for kExponent the sign character
};

std::vector<NumberToken> TokenizeNumber(std::string_view section) {
    std::vector<NumberToken> tokens;
    bool sawPoint = false;
    bool sawExponent = false;
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            tokens.push_back({NumberToken::kDigit, c, {}});
            ++i;
        } else if (c == '.' && !sawPoint && !sawExponent) {
            tokens.push_back({NumberToken::kPoint, 0, {}});
            sawPoint = true;
            ++i;
        } else if (c == ',' && !sawExponent) {
            tokens.push_back({NumberToken::kComma, 0, {}});
            ++i;
        } else if (c == '%') {
            tokens.push_back({NumberToken::kPercent, 0, {}});
            ++i;
        } else if ((c == 'E' || c == 'e') && !sawExponent && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            tokens.push_back({NumberToken::kExponent, c, std::string(1, section[i + 1])});
            sawExponent = true;
            i += 2;
        } else {
            std::string text;
            i = TakeLiteral(section, i, text);
            if (!tokens.empty() && tokens.back().kind == NumberToken::kLiteral) tokens.back().text += text;
            else tokens.push_back({NumberToken::kLiteral, 0, std::move(text)});
        }
    }
    return tokens;
}

// What a "," in the integer part does.
enum class CommaRole {
    kNone,       // nothing (before the first placeholder, or outside the integer part)
    kGrouping,   // directly between two placeholders: thousands separators in the digits
    kScaling,    // after the last integer placeholder: divides the value by 1000
    kSeparator,  // between placeholders with other text around it: a thousands separator there
};

struct NumberLayout {
    int integerCount = 0, fractionCount = 0;
    int integerMinimum = 0;   // integer digits always written: from the first "0" on
    int fractionMinimum = 0;  // fraction digits always written: up to the last "0"
    int exponentMinimum = 1;  // exponent digits always written: one per "0", at least one
    bool hasExponent = false, grouping = false;
    int scaleThousands = 0, percents = 0;
    std::vector<CommaRole> commaRoles;  // per token
};

NumberLayout Analyse(const std::vector<NumberToken>& tokens) {
    NumberLayout layout;
    layout.commaRoles.assign(tokens.size(), CommaRole::kNone);
    // The integer part ends at the point or the exponent; its first and last placeholders
    // decide what its commas do.
    size_t integerEnd = tokens.size();
    for (size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind == NumberToken::kPoint || tokens[t].kind == NumberToken::kExponent) {
            integerEnd = t;
            break;
        }
    }
    size_t firstDigit = tokens.size(), lastDigit = 0;
    for (size_t t = 0; t < integerEnd; ++t) {
        if (tokens[t].kind != NumberToken::kDigit) continue;
        firstDigit = std::min(firstDigit, t);
        lastDigit = t;
    }

    int part = 0;  // 0 integer, 1 fraction, 2 exponent
    int firstZero = -1;  // integer placeholder number of the first "0"
    int exponentZeros = 0;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const NumberToken& token = tokens[t];
        switch (token.kind) {
        case NumberToken::kDigit:
            if (part == 0) {
                if (token.placeholder == '0' && firstZero < 0) firstZero = layout.integerCount;
                ++layout.integerCount;
            } else if (part == 1) {
                ++layout.fractionCount;
                if (token.placeholder == '0') layout.fractionMinimum = layout.fractionCount;
            } else if (token.placeholder == '0') {
                ++exponentZeros;
            }
            break;
        case NumberToken::kPoint:
            part = 1;
            break;
        case NumberToken::kExponent:
            layout.hasExponent = true;
            part = 2;
            break;
        case NumberToken::kPercent:
            ++layout.percents;
            break;
        case NumberToken::kComma:
            if (part != 0 || firstDigit > t) break;
            if (lastDigit < t) {
                layout.commaRoles[t] = CommaRole::kScaling;
                ++layout.scaleThousands;
            } else if (tokens[t - 1].kind == NumberToken::kDigit && tokens[t + 1].kind == NumberToken::kDigit) {
                layout.commaRoles[t] = CommaRole::kGrouping;
                layout.grouping = true;
            } else {
                layout.commaRoles[t] = CommaRole::kSeparator;
            }
            break;
        case NumberToken::kLiteral:
            break;
        }
    }
    // Every integer placeholder from the first "0" on writes a digit, a "#" after a "0" as much
    // as a "0".
    if (firstZero >= 0) layout.integerMinimum = layout.integerCount - firstZero;
    layout.exponentMinimum = std::max(exponentZeros, 1);
    return layout;
}

// ---------------------------------------------------------------------------------------------
// Writing

// The digits of a value in exponent form: as many integer digits as the format has integer
// placeholders (none: "0,4711E+2"), as many significant digits as it has placeholders.
FixedDigits ToScientific(double magnitude, const NumberLayout& layout, int& exponent) {
    const int significant = std::max(layout.integerCount + layout.fractionCount, 1);
    const SignificantDigits d = RoundSignificant(magnitude, 15);
    FixedDigits out;
    if (d.count == 0) {
        exponent = 0;
        out.fraction.assign(static_cast<size_t>(layout.fractionCount), '0');
        return out;
    }
    std::string mantissa(d.digits, static_cast<size_t>(d.count));
    int leading = d.exponent;  // decimal exponent of the first digit
    if (mantissa.size() > static_cast<size_t>(significant)) {
        const bool up = mantissa[static_cast<size_t>(significant)] >= '5';
        mantissa.resize(static_cast<size_t>(significant));
        if (up && IncrementDigits(mantissa)) {
            mantissa.insert(mantissa.begin(), '1');
            mantissa.pop_back();
            ++leading;
        }
    }
    mantissa.resize(static_cast<size_t>(significant), '0');
    exponent = layout.integerCount > 0 ? leading - (layout.integerCount - 1) : leading + 1;
    out.integer = mantissa.substr(0, static_cast<size_t>(layout.integerCount));
    out.fraction = mantissa.substr(static_cast<size_t>(layout.integerCount), static_cast<size_t>(layout.fractionCount));
    return out;
}

} // namespace

std::optional<std::string> WriteNumberSection(double magnitude, std::string_view section, const Locale& locale) {
    const std::vector<NumberToken> tokens = TokenizeNumber(section);
    const NumberLayout layout = Analyse(tokens);

    for (int i = 0; i < layout.percents && std::isfinite(magnitude); ++i) magnitude *= 100;
    for (int i = 0; i < layout.scaleThousands && magnitude != 0; ++i) magnitude /= 1000;
    if (!std::isfinite(magnitude)) return std::nullopt;

    int exponent = 0;
    const FixedDigits digits = layout.hasExponent ? ToScientific(magnitude, layout, exponent)
                                                  : ToFixed(magnitude, layout.fractionCount);

    // Integer digits, padded to the placeholders that always write one, handed out from the
    // right; the leftmost placeholder takes every digit that is left over.
    std::string integer = digits.integer;
    if (integer.size() < static_cast<size_t>(layout.integerMinimum)) integer.insert(0, layout.integerMinimum - integer.size(), '0');
    const size_t integerTotal = integer.size();
    const long long integerOffset = static_cast<long long>(integerTotal) - layout.integerCount;
    // Fraction digits written: those up to the last "0", and the "#" ones up to the last that
    // is not zero.
    const size_t lastNonZero = digits.fraction.find_last_not_of('0');
    const size_t fractionShown = std::max(static_cast<size_t>(layout.fractionMinimum), lastNonZero == std::string::npos ? 0 : lastNonZero + 1);
    std::string exponentText = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exponentText.size() < static_cast<size_t>(layout.exponentMinimum)) exponentText.insert(0, layout.exponentMinimum - exponentText.size(), '0');

    std::string out;
    out.reserve(integerTotal + digits.fraction.size() + section.size());
    long long integerIndex = 0;  // placeholder number in the integer part
    size_t emitted = 0, fractionIndex = 0;
    bool exponentWritten = false;
    int part = 0;
    auto emitInteger = [&](char c) {
        out += c;
        ++emitted;
        const size_t fromRight = integerTotal - emitted;
        if (layout.grouping && fromRight > 0 && fromRight % 3 == 0) out += locale.thousandsSeparator;
    };
    for (size_t t = 0; t < tokens.size(); ++t) {
        const NumberToken& token = tokens[t];
        switch (token.kind) {
        case NumberToken::kLiteral:
            out += token.text;
            break;
        case NumberToken::kDigit:
            if (part == 0) {
                const long long at = integerIndex++ + integerOffset;
                if (integerIndex == 1) {
                    for (long long i = 0; i <= at; ++i) emitInteger(integer[static_cast<size_t>(i)]);
                } else if (at >= 0) {
                    emitInteger(integer[static_cast<size_t>(at)]);
                }
            } else if (part == 1) {
                if (fractionIndex < fractionShown) out += digits.fraction[fractionIndex];
                ++fractionIndex;
            } else if (!exponentWritten) {
                out += exponentText;
                exponentWritten = true;
            }
            break;
        case NumberToken::kPoint:
            // A format without integer placeholders still shows the integer digits.
            if (layout.integerCount == 0) out += integer;
            out += locale.decimalSeparator;
            part = 1;
            break;
        case NumberToken::kComma:
            if (layout.commaRoles[t] == CommaRole::kSeparator) out += locale.thousandsSeparator;
            break;
        case NumberToken::kPercent:
            out += '%';
            break;
        case NumberToken::kExponent: {
            out += token.placeholder;
            const bool negative = exponent < 0;
            if (token.text[0] == '+' || negative) out += negative ? '-' : '+';
            // Without placeholders the exponent's digits follow the sign directly.
            bool placeholdersFollow = false;
            for (size_t u = t + 1; u < tokens.size() && !placeholdersFollow; ++u) placeholdersFollow = tokens[u].kind == NumberToken::kDigit;
            if (!placeholdersFollow) {
                out += exponentText;
                exponentWritten = true;
            }
            part = 2;
            break;
        }
        }
    }
    return out;
}

} // namespace format

std::string WriteDecimals15(double value, const Locale& locale, bool leadingZero) {
    std::string text;
    if (!std::isfinite(value)) value = 0;
    const double magnitude = std::fabs(value);

    // Whole numbers are most of what the evaluator writes: their digits need no rounding.
    if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
        const auto whole = static_cast<long long>(magnitude);
        if (whole == 0) {
            if (leadingZero) text += '0';
        } else {
            if (value < 0) text += '-';
            text += std::to_string(whole);
        }
        text += locale.decimalSeparator;
        return text;
    }

    // 15 decimals of what the double holds, even beyond its 15th significant digit: the
    // evaluator keeps every decimal its results carry (values below one have no more than 15
    // significant digits there anyway).
    const format::FixedDigits digits = magnitude >= 1 ? format::RoundAt15DecimalsExactly(magnitude) : format::ToFixed(magnitude, 15);
    const size_t fractionEnd = digits.fraction.find_last_not_of('0') + 1;  // npos + 1 == 0
    if (digits.integer.empty() && fractionEnd == 0) {
        // Rounds to zero: no sign.
        if (leadingZero) text += '0';
        text += locale.decimalSeparator;
        return text;
    }
    if (value < 0) text += '-';
    if (digits.integer.empty()) {
        if (leadingZero) text += '0';
    } else {
        text += digits.integer;
    }
    text += locale.decimalSeparator;
    text.append(digits.fraction, 0, fractionEnd);
    return text;
}

} // namespace nudge
