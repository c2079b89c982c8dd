// Command 7: string function. Cuts, searches and replaces inside a text and stores the result.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/variable_commands.h"
#include "core/command_table.h"
#include "core/runtime.h"
#include "core/text.h"
#include "vars/evaluate.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// Rounds half to even, as the classic integer conversion does, into [low, high]. A value outside
// that range raises an overflow in the classic conversion; here it is clamped to the nearest
// bound (a position of 40000 then counts as length + 1 like any other position beyond the text,
// -40000 as 0). Evaluate never gives NaN; should one come, it counts as 0.
int64_t RoundHalfEven(double value, int64_t low, int64_t high) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(low)) return low;
    if (value >= static_cast<double>(high)) return high;
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return static_cast<int64_t>(whole);
}

constexpr int64_t kInt16Low = -32768;
constexpr int64_t kInt16High = 32767;

// Position of the first occurrence of `find` at or after position `from` (1-based; 0 means from
// the start), ignoring case; 0 when there is none.
int64_t FindForward(const std::string& upperText, const std::string& upperFind, int64_t from) {
    const size_t start = from <= 1 ? 0 : static_cast<size_t>(from - 1);
    if (start > upperText.size()) return 0;
    const size_t at = upperText.find(upperFind, start);
    return at == std::string::npos ? 0 : static_cast<int64_t>(at) + 1;
}

// Position of the last occurrence of `find` lying wholly within the first `upTo` characters,
// ignoring case; 0 (or a position at or beyond the end of the text) searches the whole text.
int64_t FindBackward(const std::string& upperText, const std::string& upperFind, int64_t upTo) {
    std::string_view range = upperText;
    if (upTo > 0 && static_cast<uint64_t>(upTo) < upperText.size()) {
        range = range.substr(0, static_cast<size_t>(upTo));
    }
    const size_t at = range.rfind(upperFind);
    return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
}

// Option D: where the search text first occurs, ignoring case. As with the classic InStr, an
// empty search text is found at position 1 of a non-empty text and nowhere in an empty one.
int64_t SearchPosition(const std::string& text, const std::string& search) {
    if (text.empty()) return 0;
    return FindForward(UpperCase(text), UpperCase(search), 0);
}

// The n-th field (from 1) of the text, fields separated by the separator (exact case). Empty
// fields between two separators count; a number beyond the last field gives the empty text.
// The search walks the text once, so the last field of a long text costs no more than one pass.
// An empty separator is never found (as in TakeField): the first field is then the whole text
// and every later one is empty.
std::string NthField(const std::string& text, const std::string& separator, int64_t n) {
    size_t start = 0;
    for (int64_t skipped = 1; skipped < n; ++skipped) {
        const size_t at = separator.empty() ? std::string::npos : text.find(separator, start);
        if (at == std::string::npos) return {};
        start = at + separator.size();
    }
    const size_t end = separator.empty() ? std::string::npos : text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

// Options run in the order written. H, P, T and U change working settings; D, E, N, L and R
// compute a new result from the text itself; only A works on the previous result.
Flow StringFunctionCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string text = ctx.text;
    const std::string name = TakeResultVariable(text);
    const std::string options = TakeOptions(text);
    const int64_t length = static_cast<int64_t>(text.size());

    std::string result = text;
    std::string search;
    bool searched = false;  // a D was met: E replaces its search text, L and R are ignored
    std::string separator = " ";
    int64_t position = 0;
    bool fromEnd = false;
    bool fieldMode = false;

    int walk = 0;
    Option option;
    while (NextOption(options, walk, option)) {
        switch (option.letter) {
        case 'H':
            fromEnd = true;
            break;
        case 'P': {
            const int64_t value = RoundHalfEven(Evaluate(rt, option.value), kInt16Low, kInt16High);
            if (fromEnd) {
                position = length - value;
                if (position < 0) position = 0;
            } else {
                position = value < 0 ? 0 : (value > length ? length + 1 : value);
            }
            separator.clear();
            break;
        }
        case 'D':
            search = option.value;
            searched = true;
            result = std::to_string(SearchPosition(text, search));
            break;
        case 'E':
            if (searched) {
                const size_t count = CountOccurrences(text, search);
                // The new length, checked before the text is built: a short search text replaced
                // by a long one can multiply a text's length.
                if (count > 0 && option.value.size() > search.size()) {
                    const size_t growth = option.value.size() - search.size();
                    if (growth > rt.maxValueLength / count) throw ScriptError{kOutOfMemoryText};
                    CheckValueLength(rt, text.size() + count * growth);
                }
                result = ReplaceAll(text, search, option.value);
            } else {
                result = text;
            }
            break;
        case 'T':
            separator = option.value.empty() ? " " : option.value;
            break;
        case 'U':
            fieldMode = true;
            break;
        case 'N':
            if (fieldMode && !option.value.empty()) {
                const double n = Evaluate(rt, option.value);
                result = NthField(text, separator, RoundHalfEven(n, INT64_MIN / 2, INT64_MAX / 2));
            }
            break;
        case 'L':
        case 'R': {
            if (searched) break;
            const bool left = option.letter == 'L';
            if (separator.empty()) {
                if (left) {
                    result = text.substr(0, static_cast<size_t>(std::min(position, length)));
                } else {
                    // Position 0 gives no valid start: the command ends and the variable keeps
                    // its old value.
                    if (position == 0) return Flow::Next;
                    result = position > length ? std::string()
                                               : text.substr(static_cast<size_t>(position - 1));
                }
                break;
            }
            const std::string upperText = UpperCase(text);
            const std::string upperSeparator = UpperCase(separator);
            const int64_t found = fromEnd ? FindBackward(upperText, upperSeparator, position)
                                          : FindForward(upperText, upperSeparator, position);
            if (left) {
                result = found == 0 ? text : text.substr(0, static_cast<size_t>(found - 1));
            } else {
                const size_t behind = static_cast<size_t>(found - 1) + separator.size();
                result = found == 0 ? std::string() : text.substr(behind);
            }
            break;
        }
        case 'A':
            result = StripEnclosingQuotes(Trim(result));
            break;
        default:
            break;
        }
    }

    SetVariable(rt, name, std::move(result));
    return Flow::Next;
}

} // namespace nudge
