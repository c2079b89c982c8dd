#include "vars/expand_text.h"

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
std::string ValueOf(Runtime& rt, std::string_view reference, bool formatted) {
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
    return value ? *value : std::string();
}

} // namespace

void ExpandText(Runtime& rt, std::string& text) {
    ReplaceMarks(text);
    size_t scan = 0;
    for (int step = 0; step < kMaxReferencesPerText && text.size() <= kMaxExpandedLength; ++step) {
        const size_t close = text.find(']', scan);
        if (close == std::string::npos || close == 0) return;
        const size_t open = text.rfind('[', close - 1);
        if (open == std::string::npos) return;

        std::string reference = text.substr(open + 1, close - open - 1);
        const bool verbatim = !reference.empty() && reference.back() == '$';
        const std::string format = SplitAtSeparator(reference, std::string_view(&kSection, 1));
        std::string value = ValueOf(rt, reference, !format.empty());
        if (!format.empty()) {
            if (auto formatted = FormatValue(value, format, rt.locale)) value = std::move(*formatted);
        }
        text.replace(open, close - open + 1, value);
        // A "$" reference moves the scan behind the inserted value, so it is not scanned again.
        if (verbatim) scan = open + value.size();
    }
}

std::string ExpandText(Runtime& rt, const std::string& text) {
    std::string out = text;
    ExpandText(rt, out);
    return out;
}

} // namespace nudge
