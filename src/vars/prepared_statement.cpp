#include "vars/prepared_statement.h"

#include "core/runtime.h"
#include "core/text.h"
#include "vars/expand_text.h"
#include "vars/params.h"

namespace nudge {

std::string LoopCounterName(std::string_view value) {
    if (!value.empty() && value.front() == '[') value.remove_prefix(1);
    if (!value.empty() && value.back() == ']') value.remove_suffix(1);
    return std::string(value);
}

namespace {

std::unique_ptr<PreparedStatement> Prepare(const Statement& st) {
    auto prepared = std::make_unique<PreparedStatement>();
    prepared->code = st.code;
    prepared->source = st.text;
    if (st.code != 22) {
        prepared->text = PreparedText(st.text);
        if (!prepared->text.IsLiteral()) return prepared;
        const std::string& marked = prepared->text.Marked();
        if (marked.find(kPilcrow) != std::string::npos) {
            prepared->lineBreaksReplaced = ReplaceAll(marked, std::string_view(&kPilcrow, 1), kCrLf);
        }
        if (st.code == 33) {
            auto loop = std::make_unique<PreparedLoopStart>();
            loop->condition = prepared->HandlerText();
            const std::string options = TakeOptions(loop->condition);
            int position = 0;
            Option option;
            while (NextOption(options, position, option)) {
                loop->options.push_back(option);
                if (option.letter == 'Z') loop->counterName = UpperCase(LoopCounterName(option.value));
            }
            prepared->loopStart = std::move(loop);
        }
        return prepared;
    }
    auto assignment = std::make_unique<PreparedAssignment>();
    std::string value = st.text;
    assignment->optionLetters = OptionLetters(TakeOptions(value));
    const std::string name = TakeResultVariable(value);
    assignment->name = PreparedText(name);
    if (assignment->name.IsLiteral()) assignment->upperName = UpperCase(Trim(assignment->name.Marked()));
    assignment->value = PreparedText(value);
    assignment->writtenValue = std::move(value);
    prepared->assignment = std::move(assignment);
    return prepared;
}

// The statement's prepared form, made (or remade) when it is missing or stale; owned by the
// statement.
const PreparedStatement& CurrentPrepared(const Statement& st) {
    // Only this layer stores prepared forms, so the cast is safe.
    auto* prepared = static_cast<const PreparedStatement*>(st.prepared.get());
    if (prepared == nullptr || prepared->code != st.code || prepared->source != st.text) {
        st.prepared = PreparedFormRef(Prepare(st).release());
        prepared = static_cast<const PreparedStatement*>(st.prepared.get());
    }
    return *prepared;
}

} // namespace

HeldPrepared PreparedFor(const Statement& st) {
    CurrentPrepared(st);
    return HeldPrepared(st.prepared);
}

HeldPrepared PreparedOfRunningStatement(const Statement& st) {
    HeldPrepared prepared(st.prepared);
    if (prepared && prepared->code == st.code) return prepared;
    return HeldPrepared();
}

void PrepareStatementText(Runtime& rt, const Statement& st, std::string& text) {
    if (!st.prepared && !st.ranBefore) {
        // The first run takes the general way; the statement is prepared when it runs again.
        st.ranBefore = true;
        text.assign(st.text);
        if (st.code == 22) return;
        ExpandText(rt, text);
        ReplaceLineBreakMarks(rt, text);
        return;
    }
    const PreparedStatement& current = CurrentPrepared(st);
    if (st.code == 22) {
        text.assign(st.text);
        return;
    }
    if (current.text.IsLiteral()) {
        // The line-break marks are replaced already; a text that grew by them is checked as
        // the replacement would check it.
        if (!current.lineBreaksReplaced.empty()) CheckValueLength(rt, current.lineBreaksReplaced.size());
        text.assign(current.HandlerText());
        return;
    }
    // Looking up a name can let window messages in, and a handler run may replace the
    // statement meanwhile: the expansion keeps its own reference to the prepared form.
    const HeldPrepared prepared(st.prepared);
    bool marks = true;
    prepared->text.ExpandInto(rt, text, &marks);
    if (marks) ReplaceLineBreakMarks(rt, text);
}

} // namespace nudge
