// Feeds arbitrary values and formats through the formatter and checks what every caller relies
// on: a result or "cannot be applied", never a crash or a hang; the same input gives the same
// result again; a result stays within a bound set by the lengths of format and value; and the
// numbers the evaluator and a "0.00" format write read back as the value they came from.
//
// Input layout: byte 0 chooses the settings (low two bits: German, English, or a locale whose
// decimal and thousands separators are bytes 1 and 2); bytes 3 to 10 are a double; the rest is
// the value text, a NUL byte, and the format (without a NUL the rest is the format alone).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "vars/format.h"
#include "vars/number_reading.h"

namespace {

using namespace nudge;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The longest result a format of this length may give: a date field writes at most about 30
// characters per letter, a number at most 309 integer digits with their separators, text
// placeholders the value itself.
size_t Bound(std::string_view format, std::string_view value) { return 64 * (format.size() + 1) + value.size() + 1200; }

void CheckResult(const std::optional<std::string>& first, const std::optional<std::string>& second, size_t bound) {
    Check(first.has_value() == second.has_value());
    if (!first) return;
    Check(*first == *second);
    Check(first->size() <= bound);
}

// Text the formatter wrote for a number, read back under the same settings.
void CheckReadsBack(const std::string& text, const Locale& locale, double expected, double tolerance) {
    double read = 0;
    Check(ParseLocaleNumber(text, locale, read));
    Check(std::fabs(read - expected) <= tolerance);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 11) return 0;
    Locale locale;
    const bool ordinarySettings = (data[0] & 3) < 2;
    switch (data[0] & 3) {
    case 0: locale = Locale::German(); break;
    case 1: locale = Locale::English(); break;
    default:
        locale.decimalSeparator = static_cast<char>(data[1]);
        locale.thousandsSeparator = static_cast<char>(data[2]);
        break;
    }
    double number = 0;
    std::memcpy(&number, data + 3, sizeof number);
    const std::string_view rest(reinterpret_cast<const char*>(data + 11), size - 11);
    const size_t nul = rest.find('\0');
    const std::string_view value = nul == std::string_view::npos ? std::string_view() : rest.substr(0, nul);
    const std::string_view format = nul == std::string_view::npos ? rest : rest.substr(nul + 1);

    CheckResult(FormatValue(value, format, locale), FormatValue(value, format, locale), Bound(format, value));
    CheckResult(FormatNumber(number, format, locale), FormatNumber(number, format, locale), Bound(format, {}));

    if (ordinarySettings && std::isfinite(number)) {
        const double magnitude = std::fabs(number);
        const std::string decimals = WriteDecimals15(number, locale, true);
        CheckReadsBack(decimals, locale, number, 2e-15 * std::fmax(1, magnitude));
        if (magnitude < 1e15) {
            const std::optional<std::string> fixed = FormatNumber(number, "0.00", locale);
            Check(fixed.has_value());
            CheckReadsBack(*fixed, locale, number, 0.0051 + 1e-14 * magnitude);
        }
    }
    return 0;
}
