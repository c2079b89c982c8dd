#include "vars/expand_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/runtime.h"
#include "core/text.h"
#include "vars/format.h"
#include "vars/params.h"

namespace nudge {
namespace {

void ReplaceMarks(std::string& text) {
    if (text.find('^') == std::string::npos) return;
    text = ReplaceAll(text, "^M", kCrLf);
    text = ReplaceAll(text, "^T", "\t");
    text = ReplaceAll(text, "^E", "\x1B");
}

// The value of one reference (the content between the brackets, format already cut off).
// `room` is how long the value may be before the text passes the longest value; a variable
// longer than that fails before it is copied.
std::string ValueOf(Runtime& rt, std::string_view reference, bool formatted, size_t room) {
    size_t end = reference.size();
    while (end > 0 && reference[end - 1] == ' ') --end;
    const std::string_view written = reference.substr(0, end);
    const std::string full = UpperCase(written);

    NameQuery query{full, {}, {}, full, formatted};
    std::string upperArgument;
    std::string writtenArgument;
    if (const size_t space = full.find(' '); space != std::string::npos) {
        query.name = std::string_view(full).substr(0, space);
        upperArgument = Trim(std::string_view(full).substr(space + 1));
        writtenArgument = Trim(written.substr(space + 1));
        query.upperArgument = upperArgument;
        query.writtenArgument = writtenArgument;
    }

    if (auto value = rt.names.LookupSystemName(rt, query)) return std::move(*value);

    const std::string_view name = query.name;
    if (name.size() >= 2 && name.front() == '%' && name.back() == '%') {
        return rt.host.EnvironmentVariable(std::string(name.substr(1, name.size() - 2)));
    }
    if (name == "%") return std::string(name);
    const std::string* value = rt.variables.Find(full);
    if (value == nullptr) return {};
    if (value->size() > room) throw ScriptError{kOutOfMemoryText};
    return *value;
}

} // namespace

namespace {

// The text being expanded, split at the scan position: `done` is the text before it, which is
// never searched for a "]" again, and `ahead` the text from it on, kept back to front, so that
// both taking characters from its front and putting a value back in front of it cost only
// what they move. Every character is thus moved a bounded number of times, however many
// references a long text holds.
struct SplitText {
    std::string done;
    std::string ahead;  // reversed

    explicit SplitText(std::string& text) : ahead(text.rbegin(), text.rend()) { text.clear(); }

    // Moves the text up to the next "]" into `done`; false (and everything moved) when none is
    // left.
    bool AdvanceToClose() {
        const size_t close = ahead.rfind(']');
        const size_t moved = close == std::string::npos ? ahead.size() : ahead.size() - close - 1;
        done.append(ahead.rbegin(), ahead.rbegin() + static_cast<std::ptrdiff_t>(moved));
        ahead.resize(ahead.size() - moved);
        return !ahead.empty();
    }

    size_t Size() const { return done.size() + ahead.size(); }

    void JoinInto(std::string& text) {
        text = std::move(done);
        text.append(ahead.rbegin(), ahead.rend());
    }
};

} // namespace

void ExpandText(Runtime& rt, std::string& text) {
    ReplaceMarks(text);
    SplitText split(text);
    // What inserted values may still bring: references ("]") and characters that are scanned
    // again. References written in the text itself cost nothing, so a long text expands
    // completely; a value that refers to itself uses these up and stops.
    size_t rescannedReferences = 0;
    size_t rescannedCharacters = 0;
    try {
        while (split.AdvanceToClose()) {
            // A "]" with no "[" before it ends the expansion: the rest stays as it is.
            const size_t open = split.done.rfind('[');
            if (open == std::string::npos) break;

            std::string reference = split.done.substr(open + 1);
            const bool verbatim = !reference.empty() && reference.back() == '$';
            const std::string format = SplitAtSeparator(reference, std::string_view(&kSection, 1));
            const size_t rest = split.Size() - (split.done.size() - open) - 1;
            const size_t room = rest < rt.maxValueLength ? rt.maxValueLength - rest : 0;
            std::string value = ValueOf(rt, reference, !format.empty(), format.empty() ? room : SIZE_MAX);
            if (!format.empty()) {
                if (auto formatted = FormatValue(value, format, rt.locale)) value = std::move(*formatted);
            }
            CheckValueLength(rt, rest + value.size());
            // A value inserted without "$" is scanned again, so the references it brings are
            // expanded too; one without any "]" would be scanned for nothing.
            const auto references =
                verbatim ? size_t{0} : static_cast<size_t>(std::count(value.begin(), value.end(), ']'));
            if (references > 0) {
                rescannedReferences += references;
                rescannedCharacters += value.size();
                if (rescannedReferences > kMaxRescannedReferences || rescannedCharacters > kMaxRescannedCharacters) {
                    break;
                }
            }
            // The reference, brackets included, gives way to its value: in front of the text
            // still to scan when it is to be scanned again, else behind the scan position (where
            // a later "]" still finds a "[" it holds, as it would have found it in the text).
            split.done.resize(open);
            split.ahead.pop_back();
            if (references > 0) {
                split.ahead.append(value.rbegin(), value.rend());
            } else {
                split.done += value;
            }
        }
    } catch (...) {
        split.JoinInto(text);
        throw;
    }
    split.JoinInto(text);
}

std::string ExpandText(Runtime& rt, const std::string& text) {
    std::string out = text;
    ExpandText(rt, out);
    return out;
}

} // namespace nudge
