#include "vars/prepared_statement.h"

#include "core/runtime.h"
#include "core/text.h"
#include "vars/params.h"

namespace nudge {
namespace {

std::shared_ptr<PreparedStatement> Prepare(const Statement& st) {
    auto prepared = std::make_shared<PreparedStatement>();
    prepared->code = st.code;
    prepared->source = st.text;
    if (st.code != 22) {
        prepared->text = PreparedText(st.text);
        if (prepared->text.IsLiteral()) {
            prepared->literal = true;
            prepared->handlerText = ReplaceAll(prepared->text.Marked(), std::string_view(&kPilcrow, 1), kCrLf);
            prepared->body = prepared->handlerText;
            const std::string options = TakeOptions(prepared->body);
            int position = 0;
            Option option;
            while (NextOption(options, position, option)) {
                prepared->options.push_back(option);
                if (st.code == 33 && option.letter == 'Z') {
                    std::string counter = option.value;
                    if (!counter.empty() && counter.front() == '[') counter.erase(0, 1);
                    if (!counter.empty() && counter.back() == ']') counter.pop_back();
                    prepared->counterName = UpperCase(counter);
                }
            }
        }
        return prepared;
    }
    std::string value = st.text;
    prepared->optionLetters = OptionLetters(TakeOptions(value));
    const std::string name = TakeResultVariable(value);
    prepared->name = PreparedText(name);
    if (prepared->name.IsLiteral()) prepared->upperName = UpperCase(Trim(prepared->name.Marked()));
    prepared->value = PreparedText(value);
    prepared->writtenValue = std::move(value);
    return prepared;
}

} // namespace

namespace {

// The statement's prepared form, made (or remade) when it is missing or stale; owned by the
// statement.
const PreparedStatement& CurrentPrepared(const Statement& st) {
    // Only this layer stores prepared forms, so the cast is safe.
    auto* prepared = static_cast<const PreparedStatement*>(st.prepared.get());
    if (prepared == nullptr || prepared->code != st.code || prepared->source != st.text) {
        st.prepared = Prepare(st);
        prepared = static_cast<const PreparedStatement*>(st.prepared.get());
    }
    return *prepared;
}

} // namespace

std::shared_ptr<const PreparedStatement> PreparedFor(const Statement& st) {
    CurrentPrepared(st);
    return std::static_pointer_cast<const PreparedStatement>(st.prepared);
}

std::shared_ptr<const PreparedStatement> PreparedOfRunningStatement(const Statement& st) {
    auto prepared = std::static_pointer_cast<const PreparedStatement>(st.prepared);
    if (prepared != nullptr && prepared->code == st.code) return prepared;
    return PreparedFor(st);
}

void PrepareStatementText(Runtime& rt, const Statement& st, std::string& text) {
    const PreparedStatement& current = CurrentPrepared(st);
    if (st.code == 22) {
        text.assign(st.text);
        return;
    }
    if (current.literal) {
        // The line-break marks are replaced already; a text that grew by them is checked as
        // the replacement would check it.
        if (current.handlerText.size() != current.text.Marked().size()) {
            CheckValueLength(rt, current.handlerText.size());
        }
        text.assign(current.handlerText);
        return;
    }
    // Looking up a name can let window messages in, and a handler run may replace the
    // statement meanwhile: the expansion keeps its own reference to the prepared form.
    const auto prepared = std::static_pointer_cast<const PreparedStatement>(st.prepared);
    prepared->text.ExpandInto(rt, text);
    const std::string_view mark(&kPilcrow, 1);
    const size_t marks = CountOccurrences(text, mark);
    if (marks == 0) return;
    CheckValueLength(rt, text.size() + marks);
    text = ReplaceAll(text, mark, kCrLf);
}

} // namespace nudge
