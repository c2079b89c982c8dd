// Feeds arbitrary bytes through the parameter-text operations and the number readings and
// checks the properties every caller relies on: the pieces put back together give the text,
// the option walk moves forward and ends, and every number reading is finite.
//
// Input layout: byte 0 is the separator, byte 1 and 2 the decimal and thousands separators of
// an extra locale, the remaining bytes are the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace {

using namespace nudge;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Every reading must be finite, so no text may yield infinity or NaN, whatever its length or
// digits.
void CheckFinite(double value) { Check(std::isfinite(value)); }

// Cut operations: either nothing was cut and the text is unchanged, or head + separator + tail
// is the original text.
void CheckCut(const std::string& original, const std::string& head, std::string_view separator,
              const std::string& tail, bool cut) {
    // With no cut, the head must be the whole text and the tail empty, so that callers can use the
    // head unchanged.
    if (!cut) {
        Check(head == original);
        Check(tail.empty());
        return;
    }
    // The lengths are checked first so that the three compares below always start inside the
    // original text and cannot throw.
    Check(head.size() + separator.size() + tail.size() == original.size());
    Check(original.compare(0, head.size(), head) == 0);
    Check(original.compare(head.size(), separator.size(), separator) == 0);
    Check(original.compare(head.size() + separator.size(), std::string::npos, tail) == 0);
}

// Bounds each step, so a walk that stalls or runs past the end aborts instead of hanging.
void WalkOptions(const std::string& options) {
    int position = 0;
    Option option;
    size_t steps = 0;
    while (NextOption(options, position, option)) {
        ++steps;
        Check(steps <= options.size() + 2);
        // While options remain, the position stays in 1 to size + 1; position 0 only starts the
        // walk.
        Check(position >= 1 && static_cast<size_t>(position) <= options.size() + 1);
        // Values come back with their quotes removed and are never longer than the text they came
        // from.
        Check(option.value.find('\'') == std::string::npos);
        Check(option.value.size() <= options.size());
        Check(HasOption(UpperCase(options), option.letter));
    }
    // A finished walk leaves -1, and a further call must neither find an option nor move away from
    // -1.
    Check(position == -1);
    Check(!NextOption(options, position, option));
    Check(position == -1);
}

void WalkOptionsMonotonic(const std::string& options) {
    int position = 0;
    int previous = 0;
    Option option;
    while (NextOption(options, position, option)) {
        // Each found option must move the position strictly forward, which is what makes the walk
        // end.
        Check(position > previous);
        previous = position;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Three bytes are needed for the separator and the extra locale's two separators.
    if (size < 3) return 0;
    const char separator = static_cast<char>(data[0]);
    const Locale custom{static_cast<char>(data[1]), static_cast<char>(data[2]), "W", "F"};
    const std::string input(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string sep1(1, separator);
    // A two-byte separator starting with "|", so that multi-character separators are cut as well.
    const std::string sep2 = "|" + sep1;

    {
        std::string text = input;
        const std::string name = TakeResultVariable(text);
        // The name is cut at the first "=" only: the head holds no "=", and everything after it
        // stays in the text.
        const bool cut = input.find('=') != std::string::npos;
        if (cut) {
            CheckCut(input, name, "=", text, true);
        } else {
            Check(name == input && text.empty());
        }
    }
    {
        std::string text = input;
        const std::string options = TakeOptions(text);
        // TakeOptions returns the part after "|" and leaves the head in the text, so the head is
        // what CheckCut treats as the first piece.
        CheckCut(input, text, "|", options, input.find('|') != std::string::npos);
        WalkOptions(options);
        WalkOptionsMonotonic(options);
        // A second options part from what the first call left.
        std::string rest = text;
        const std::string second = TakeOptions(rest);
        CheckCut(text, rest, "|", second, text.find('|') != std::string::npos);
    }
    // The whole input is walked as well, so NextOption also sees "|" and other bytes it would not
    // meet in an options part.
    WalkOptions(input);
    WalkOptionsMonotonic(input);

    for (const std::string& sep : {sep1, sep2}) {
        std::string text = input;
        const std::string field = TakeField(text, sep);
        const bool cut = input.find(sep) != std::string::npos;
        if (cut) {
            CheckCut(input, field, sep, text, true);
        } else {
            // TakeField has the opposite convention to SplitAtSeparator: with no separator the
            // field is empty and the text keeps everything.
            Check(field.empty() && text == input);
        }

        std::string head = input;
        const std::string tail = SplitAtSeparator(head, sep);
        CheckCut(input, head, sep, tail, cut);
    }
    {
        std::string head = input;
        const std::string tail = SplitAtSeparatorQuoted(head, separator);
        // Separators inside quotes may be skipped, so a cut is recognised by the head having
        // changed; only a text without the separator is certain to stay whole.
        const bool cut = head != input;
        CheckCut(input, head, sep1, tail, cut);
        if (input.find(separator) == std::string::npos) Check(!cut);
    }
    {
        std::string text = input;
        const std::string field = TakeQuotedField(text, separator);
        // Quotes may be dropped, so only the total length is bounded.
        Check(field.size() + text.size() <= input.size());
        if (input.find(separator) == std::string::npos) {
            Check(field.empty() && text == StripEnclosingQuotes(input));
        }
    }
    {
        const std::string stripped = StripEnclosingQuotes(input);
        // Either nothing changes, or exactly one character is removed from each end.
        Check(stripped == input || (stripped.size() + 2 == input.size() &&
                                    input.compare(1, stripped.size(), stripped) == 0));
    }
    {
        // An empty search text must leave the text alone rather than loop.
        Check(ReplaceAll(input, "", "x") == input);
        const std::string replaced = ReplaceAll(input, sep1, "\xB6");
        if (separator != '\xB6') Check(replaced.find(separator) == std::string::npos);
        // Replacing the marker byte with itself changes nothing, and when the input had no marker,
        // swapping back restores it exactly.
        Check(ReplaceAll(replaced, "\xB6", "\xB6") == replaced);
        if (input.find('\xB6') == std::string::npos) {
            Check(ReplaceAll(replaced, "\xB6", sep1) == input);
        }
    }

    CheckFinite(LeadingNumber(input));
    for (const Locale& locale : {Locale::German(), Locale::English(), custom}) {
        double value = 0;
        if (ParseLocaleNumber(input, locale, value)) {
            CheckFinite(value);
            // A set sign bit must mean a truly negative value, so no reading gives -0.
            Check(!std::signbit(value) || value < 0);
        }
        const double number = ToNumber(input, locale);
        CheckFinite(number);
        Check(!std::signbit(number) || number < 0);
    }
    return 0;
}
