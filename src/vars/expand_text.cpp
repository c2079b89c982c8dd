#include "vars/expand_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/runtime.h"
#include "core/text.h"
#include "vars/expansion_steps.h"
#include "vars/format.h"
#include "vars/params.h"

namespace nudge {

void ReplaceMarks(std::string& text) {
    if (text.find('^') == std::string::npos) return;
    text = ReplaceAll(text, "^M", kCrLf);
    text = ReplaceAll(text, "^T", "\t");
    text = ReplaceAll(text, "^E", "\x1B");
}

bool SplitText::AdvanceToClose() {
    const size_t close = ahead.rfind(']');
    const size_t moved = close == std::string::npos ? ahead.size() : ahead.size() - close - 1;
    done.append(ahead.rbegin(), ahead.rbegin() + static_cast<std::ptrdiff_t>(moved));
    ahead.resize(ahead.size() - moved);
    return !ahead.empty();
}

void SplitText::JoinInto(std::string& text) {
    text = std::move(done);
    text.append(ahead.rbegin(), ahead.rend());
}

void ReferenceParts::Assign(std::string_view content) {
    verbatim = !content.empty() && content.back() == '$';
    std::string_view reference = content;
    format.clear();
    if (const size_t section = content.find(kSection); section != std::string_view::npos) {
        format.assign(content.substr(section + 1));
        reference = content.substr(0, section);
    }
    hasFormat = !format.empty();

    size_t end = reference.size();
    while (end > 0 && reference[end - 1] == ' ') --end;
    const std::string_view written = reference.substr(0, end);
    full.resize(written.size());
    std::transform(written.begin(), written.end(), full.begin(), UpperChar);
    nameLength = full.size();
    upperArgument.clear();
    writtenArgument.clear();
    if (const size_t space = full.find(' '); space != std::string::npos) {
        nameLength = space;
        upperArgument = Trim(std::string_view(full).substr(space + 1));
        writtenArgument = Trim(written.substr(space + 1));
    }
}

namespace {

// The value of a reference without its format. Appends to `out`.
void AppendPlainValue(Runtime& rt, const ReferenceParts& parts, size_t room, ReferenceCache* cache,
                      std::string& out) {
    const std::string_view name = parts.Name();
    const NameQuery query{name, parts.upperArgument, parts.writtenArgument, parts.full, parts.hasFormat};

    // The system names: which provider owns a name depends on the name alone, so a reference
    // written literally asks the chain once per chain version.
    NameProvider* owner = nullptr;
    if (cache != nullptr && cache->chainVersion == rt.names.Version()) {
        owner = cache->owner;
    } else {
        owner = rt.names.OwnerOf(name);
        if (cache != nullptr) {
            cache->chainVersion = rt.names.Version();
            cache->owner = owner;
        }
    }
    if (owner != nullptr) {
        // A provider that cannot tell whether it owns a name may not answer after all; the
        // whole chain then decides, as it would without the shortcut.
        std::optional<std::string> value = owner->Lookup(rt, query);
        if (!value) value = rt.names.LookupSystemName(rt, query);
        if (value) {
            out += *value;
            return;
        }
    }

    if (name.size() >= 2 && name.front() == '%' && name.back() == '%') {
        out += rt.host.EnvironmentVariable(std::string(name.substr(1, name.size() - 2)));
        return;
    }
    if (name == "%") {
        out += name;
        return;
    }
    size_t row;
    if (cache != nullptr && cache->tableGeneration == rt.variables.Generation() && cache->row != SIZE_MAX) {
        row = cache->row;
    } else {
        row = rt.variables.RowOf(parts.full);
        if (row == SIZE_MAX) return;
        if (cache != nullptr) {
            cache->tableGeneration = rt.variables.Generation();
            cache->row = row;
        }
    }
    const std::string* value = &rt.variables.ValueAt(row);
    if (value->size() > room) throw ScriptError{kOutOfMemoryText};
    out += *value;
}

} // namespace

void AppendReferenceValue(Runtime& rt, const ReferenceParts& parts, size_t room, ReferenceCache* cache,
                          std::string& out) {
    if (!parts.hasFormat) {
        AppendPlainValue(rt, parts, room, cache, out);
        return;
    }
    std::string value;
    AppendPlainValue(rt, parts, SIZE_MAX, cache, value);
    if (auto formatted = FormatValue(value, parts.format, rt.locale)) value = std::move(*formatted);
    out += value;
}

bool InsertValue(SplitText& split, size_t open, std::string& value, bool verbatim, RescanBudget& budget) {
    // A value inserted without "$" is scanned again, so the references it brings are expanded
    // too; one without any "]" would be scanned for nothing.
    const auto references =
        verbatim ? size_t{0} : static_cast<size_t>(std::count(value.begin(), value.end(), ']'));
    if (references > 0) {
        budget.references += references;
        budget.characters += value.size();
        if (budget.references > kMaxRescannedReferences || budget.characters > kMaxRescannedCharacters) {
            return false;
        }
    }
    // The reference, brackets included, gives way to its value: in front of the text still to
    // scan when it is to be scanned again, else behind the scan position (where a later "]"
    // still finds a "[" it holds, as it would have found it in the text).
    split.done.resize(open);
    split.ahead.pop_back();
    if (references > 0) {
        split.ahead.append(value.rbegin(), value.rend());
    } else {
        split.done += value;
    }
    return true;
}

void ContinueScan(Runtime& rt, SplitText& split, RescanBudget& budget, std::string& text) {
    ReferenceParts parts;
    std::string value;
    try {
        while (split.AdvanceToClose()) {
            // A "]" with no "[" before it ends the expansion: the rest stays as it is.
            const size_t open = split.done.rfind('[');
            if (open == std::string::npos) break;

            parts.Assign(std::string_view(split.done).substr(open + 1));
            const size_t rest = split.Size() - (split.done.size() - open) - 1;
            const size_t room = rest < rt.maxValueLength ? rt.maxValueLength - rest : 0;
            value.clear();
            AppendReferenceValue(rt, parts, room, nullptr, value);
            CheckValueLength(rt, rest + value.size());
            if (!InsertValue(split, open, value, parts.verbatim, budget)) break;
        }
    } catch (...) {
        split.JoinInto(text);
        throw;
    }
    split.JoinInto(text);
}

void ExpandText(Runtime& rt, std::string& text) {
    ReplaceMarks(text);
    // References written in the text itself cost nothing, so a long text expands completely; a
    // value that refers to itself uses the budget up and stops.
    SplitText split(text);
    RescanBudget budget;
    ContinueScan(rt, split, budget, text);
}

void ReplaceLineBreakMarks(Runtime& rt, std::string& text) {
    const std::string_view mark(&kPilcrow, 1);
    const size_t marks = CountOccurrences(text, mark);
    if (marks == 0) return;
    CheckValueLength(rt, text.size() + marks);
    text = ReplaceAll(text, mark, kCrLf);
}

std::string ExpandText(Runtime& rt, const std::string& text) {
    std::string out = text;
    ExpandText(rt, out);
    return out;
}

} // namespace nudge
