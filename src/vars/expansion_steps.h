// The steps the general scan of a text and the prepared fast path share, so that both resolve a
// reference and insert its value in exactly the same way. Internal to the expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nudge {

class Runtime;
class NameProvider;

// Replaces the marks "^M", "^T", "^E" (a step before any reference is looked at).
void ReplaceMarks(std::string& text);

// The text being expanded, split at the scan position: `done` is the text before it, which is
// never searched for a "]" again, and `ahead` the text from it on, kept back to front, so that
// both taking characters from its front and putting a value back in front of it cost only
// what they move. Every character is thus moved a bounded number of times, however many
// references a long text holds.
struct SplitText {
    std::string done;
    std::string ahead;  // reversed

    SplitText() = default;
    explicit SplitText(std::string& text) : ahead(text.rbegin(), text.rend()) { text.clear(); }

    // Moves the text up to the next "]" into `done`; false (and everything moved) when none is
    // left.
    bool AdvanceToClose();
    size_t Size() const { return done.size() + ahead.size(); }
    void JoinInto(std::string& text);
};

// What inserted values have brought into the text so far; see kMaxRescannedReferences.
struct RescanBudget {
    size_t references = 0;
    size_t characters = 0;
};

// A reference's content cut up as the lookup needs it: everything is computed from the text
// between the brackets, so a reference written literally in a statement is cut up once.
struct ReferenceParts {
    std::string full;          // trimmed at the end, upper case, format cut off
    size_t nameLength = 0;     // length of the name in `full` (up to the first space)
    std::string upperArgument;    // behind the first space, trimmed, upper case
    std::string writtenArgument;  // the same in the case it was written
    std::string format;        // behind the first "§"; empty without one
    bool hasFormat = false;
    bool verbatim = false;     // the content ends in "$": the value is not scanned again

    // Cuts `content` (the text between the brackets) up.
    void Assign(std::string_view content);
    std::string_view Name() const { return std::string_view(full).substr(0, nameLength); }
};

// Where a reference's value comes from, as far as it can be known before the lookup: filled by
// the first lookup of a reference written literally and reused while the name chain and the
// variable table keep their shape.
struct ReferenceCache {
    uint64_t chainVersion = 0;     // 0: nothing cached
    NameProvider* owner = nullptr;
    uint64_t tableGeneration = 0;  // the variable row below is valid for this generation
    size_t row = SIZE_MAX;
};

// Appends the value of the reference to `out`. `room` is how long the value may be before the
// text passes the longest value; a variable longer than that fails before it is copied. A
// format is applied here. `cache` may be null.
void AppendReferenceValue(Runtime& rt, const ReferenceParts& parts, size_t room, ReferenceCache* cache,
                          std::string& out);

// The reference that ends at the front of `split.ahead` (its "]") and starts at `open` in
// `split.done` gives way to `value` (the value already checked against the longest value): in
// front of the text still to scan when it is to be scanned again, else behind the scan
// position. False when the rescan budget is used up: the expansion then stops and the text
// stays as it stands.
bool InsertValue(SplitText& split, size_t open, std::string& value, bool verbatim, RescanBudget& budget);

// The general scan from the state in `split` on; leaves the result in `text`.
void ContinueScan(Runtime& rt, SplitText& split, RescanBudget& budget, std::string& text);

} // namespace nudge
