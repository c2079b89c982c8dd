// A parameter text taken apart once for the expansion: its literal runs and its references,
// where each reference written literally is cut up (name, argument, format, "$") in advance and
// remembers what answered it. Expanding it gives exactly what ExpandText gives for the same
// text; whenever an inserted value holds a bracket, and so could change what the general scan
// does next, the rest of the text is handed to the general scan.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/reusable.h"
#include "vars/expansion_steps.h"

namespace nudge {

class Runtime;

class PreparedText {
public:
    PreparedText() = default;
    // `written` is the text as it stands in the statement (before the "^" marks are replaced).
    explicit PreparedText(std::string_view written);

    // Replaces `out` by the expanded text. Fails as ExpandText does (ScriptError with
    // kOutOfMemoryText when the text would grow beyond the run's longest value); `out` is then
    // unspecified. `lineBreakMarks`, when given, is set to false only when the result surely
    // holds no "¶", so a caller can skip looking for them.
    void ExpandInto(Runtime& rt, std::string& out, bool* lineBreakMarks = nullptr) const;

    // True when the text holds no reference: it then expands to Marked() unchanged.
    bool IsLiteral() const { return ops_.empty(); }
    // The text with its "^" marks replaced.
    const std::string& Marked() const { return text_; }

private:
    enum class Kind : uint8_t { Literal, Open, Close };
    struct Op {
        Kind kind;
        uint32_t begin = 0;   // Literal: offset in text_; Close: offset behind its "]"
        uint32_t length = 0;  // Literal: length
        int32_t reference = -1;  // Close: index in references_ when the content is literal
    };
    // A reference written literally: cut up once, and what answered it remembered.
    struct LiteralReference {
        uint32_t contentBegin = 0;  // the text between the brackets, in text_
        uint32_t contentLength = 0;
        ReferenceParts parts;
        mutable ReferenceCache cache;
    };

    [[gnu::noinline]] void HandOver(Runtime& rt, std::string& out, size_t open, std::string value, bool verbatim,
                                    uint32_t after) const;

    std::string text_;
    bool hasLineBreakMarks_ = false;  // text_ holds a "¶"
    std::vector<Op> ops_;  // empty for a text without references
    std::vector<LiteralReference> references_;
    // For references built from other references, cut up anew each time; only texts that hold
    // such references have one.
    std::unique_ptr<Reusable<ReferenceParts>> builtParts_;
};

} // namespace nudge
