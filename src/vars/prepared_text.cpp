#include "vars/prepared_text.h"

#include <algorithm>
#include <optional>

#include "core/runtime.h"
#include "core/text.h"

namespace nudge {

// Cuts the text up as the general scan would go through it if no value held a bracket: each
// "]" closes the nearest "[" still open before it, and a "]" with none open ends the
// expansion, the rest staying as written.
PreparedText::PreparedText(std::string_view written) : text_(written) {
    ReplaceMarks(text_);
    hasLineBreakMarks_ = text_.find(kPilcrow) != std::string::npos;
    if (text_.find(']') == std::string::npos) return;  // nothing can be closed: literal
    struct OpenBracket {
        size_t at;     // offset of the "["
        bool literal;  // no reference closed inside it so far
    };
    std::vector<OpenBracket> open;
    size_t literalFrom = 0;
    auto flush = [&](size_t to) {
        if (to > literalFrom) {
            ops_.push_back({Kind::Literal, static_cast<uint32_t>(literalFrom), static_cast<uint32_t>(to - literalFrom), -1});
        }
    };
    bool closed = false;
    for (size_t i = 0; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c == '[') {
            flush(i);
            ops_.push_back({Kind::Open, 0, 0, -1});
            open.push_back({i, true});
            literalFrom = i + 1;
        } else if (c == ']') {
            if (open.empty()) {
                // The expansion ends here; the rest is written out as it stands.
                break;
            }
            flush(i);
            const OpenBracket bracket = open.back();
            open.pop_back();
            int32_t reference = -1;
            if (!bracket.literal && builtParts_ == nullptr) builtParts_ = std::make_unique<Reusable<ReferenceParts>>();
            if (bracket.literal) {
                reference = static_cast<int32_t>(references_.size());
                references_.emplace_back();
                LiteralReference& literal = references_.back();
                literal.contentBegin = static_cast<uint32_t>(bracket.at + 1);
                literal.contentLength = static_cast<uint32_t>(i - bracket.at - 1);
                literal.parts.Assign(std::string_view(text_).substr(literal.contentBegin, literal.contentLength));
            }
            ops_.push_back({Kind::Close, static_cast<uint32_t>(i + 1), 0, reference});
            if (!open.empty()) open.back().literal = false;
            literalFrom = i + 1;
            closed = true;
        }
    }
    flush(text_.size());
    if (!closed) ops_.clear();
}

void PreparedText::ExpandInto(Runtime& rt, std::string& out, bool* lineBreakMarks) const {
    bool marks = hasLineBreakMarks_;
    if (ops_.empty()) {
        out.assign(text_);
        if (lineBreakMarks != nullptr) *lineBreakMarks = marks;
        return;
    }
    out.clear();
    // Offsets in `out` of the "[" still open; texts rarely nest deeper than a few levels.
    size_t inlineOpens[16];
    std::vector<size_t> moreOpens;
    size_t depth = 0;
    std::optional<Reusable<ReferenceParts>::Lease> builtParts;
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Kind::Literal:
            out.append(text_, op.begin, op.length);
            break;
        case Kind::Open:
            if (depth < std::size(inlineOpens)) {
                inlineOpens[depth] = out.size();
            } else {
                moreOpens.push_back(out.size());
            }
            ++depth;
            out += '[';
            break;
        case Kind::Close: {
            --depth;
            size_t open;
            if (depth < std::size(inlineOpens)) {
                open = inlineOpens[depth];
            } else {
                open = moreOpens.back();
                moreOpens.pop_back();
            }
            const ReferenceParts* parts;
            ReferenceCache* cache = nullptr;
            const LiteralReference* literal = nullptr;
            if (op.reference >= 0) {
                literal = &references_[static_cast<size_t>(op.reference)];
                parts = &literal->parts;
                cache = &literal->cache;
                // Its content is known: the value goes straight where the "[" was.
                out.resize(open);
            } else {
                if (!builtParts) builtParts.emplace(*builtParts_);
                ReferenceParts& built = **builtParts;
                built.Assign(std::string_view(out).substr(open + 1));
                parts = &built;
            }
            // What the text holds besides the reference: before it, and the text as written
            // behind its "]".
            const size_t rest = open + (text_.size() - op.begin);
            const size_t room = rest < rt.maxValueLength ? rt.maxValueLength - rest : 0;
            const size_t valueStart = out.size();
            AppendReferenceValue(rt, *parts, room, cache, out);
            const size_t valueLength = out.size() - valueStart;
            CheckValueLength(rt, rest + valueLength);
            bool bracket = false;
            for (size_t i = valueStart; i < out.size(); ++i) {
                const char c = out[i];
                if (c == '[' || c == ']') bracket = true;
                if (c == kPilcrow) marks = true;
            }
            if (bracket) {
                std::string value = out.substr(valueStart);
                out.resize(valueStart);
                if (literal != nullptr) {
                    out += '[';
                    out.append(text_, literal->contentBegin, literal->contentLength);
                }
                HandOver(rt, out, open, std::move(value), parts->verbatim, op.begin);
                if (lineBreakMarks != nullptr) *lineBreakMarks = true;
                return;
            }
            if (literal == nullptr) out.erase(open, valueStart - open);
            break;
        }
        }
    }
    if (lineBreakMarks != nullptr) *lineBreakMarks = marks;
}

// A value with a bracket: from here on the general scan decides. Its state is what it would be
// at this point: the text before the reference and the reference itself done, its "]" and the
// text as written behind it ahead, the value about to be inserted, nothing rescanned yet.
void PreparedText::HandOver(Runtime& rt, std::string& out, size_t open, std::string value, bool verbatim,
                            uint32_t after) const {
    SplitText split;
    split.done = std::move(out);
    split.ahead.assign(text_.rbegin(), text_.rend() - after);
    split.ahead += ']';
    RescanBudget budget;
    if (!InsertValue(split, open, value, verbatim, budget)) {
        split.JoinInto(out);
        return;
    }
    ContinueScan(rt, split, budget, out);
}

} // namespace nudge
