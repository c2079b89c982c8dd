#include "ngs/variable_use.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "commands/status_commands.h"
#include "core/name_chain.h"
#include "core/text.h"
#include "dialog/dialog_events.h"
#include "dialog/element_events.h"
#include "files/choice_dialogs.h"
#include "files/file_search.h"
#include "graphics/graphics_commands.h"
#include "start/read_names.h"
#include "vars/params.h"
#include "vars/prepared_statement.h"

namespace nudge::author {
namespace {

// Variables the runtime writes itself for the script's handlers to read.
const char* const kRuntimeWrittenVariables[] = {
    kActiveWindowVariable, kRefuseCloseVariable, kDropNameVariable,     kDragNameVariable,
    kFontSizeVariable,     kSearchCancelVariable, kStatusRefuseVariable, kVideoLengthVariable,
    kSoundLengthVariable,
};

// The commands that store their answer in a variable named at the start of their text: string
// function, input box, registry, set, directory chooser, file dialog, INI, file search,
// Start-menu entry, serial port, text file, font dialog.
constexpr int kResultCommands[] = {7, 10, 13, 22, 23, 24, 27, 35, 42, 46, 47, 49};

constexpr int kComment = 1;
constexpr int kLabel = 19;
constexpr int kSetVariable = 22;
constexpr int kLoopStart = 33;
constexpr int kScriptCall = 53;
constexpr int kVariableSets = 55;

bool Enabled(const Statement& st) { return !(st.flags & Statement::kDisabled); }

// The characters a name is made of; anything else ("Öffnen(1)", "a+b") is not taken for a
// variable name, so text in brackets that merely looks like a reference is never reported.
bool IsNameCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '$' || c >= 0xC0;
}

class VariableUse {
public:
    explicit VariableUse(const std::vector<Statement>& statements) : statements_(statements) {
        RegisterReadNames(systemNames_);
        for (const char* name : kRuntimeWrittenVariables) written_.insert(UpperCase(name));
    }

    std::vector<UnwrittenRead> Run() {
        for (const Statement& st : statements_) {
            if (Enabled(st) && st.code == kScriptCall) return {};
        }
        for (const Statement& st : statements_) {
            if (Enabled(st)) NoteWrites(st);
        }
        std::vector<UnwrittenRead> found;
        std::set<std::string> reported;
        for (int n = 0; n < static_cast<int>(statements_.size()); ++n) {
            const Statement& st = statements_[n];
            if (!Enabled(st) || st.code == kComment || st.code == kLabel) continue;
            for (const std::string& name : ReadNames(st)) {
                const std::string upper = UpperCase(name);
                if (IsWritten(upper) || systemNames_.OwnerOf(upper) != nullptr) continue;
                if (reported.insert(upper).second) found.push_back({n, name});
            }
        }
        return found;
    }

private:
    // The commands with a result variable write the name before the first "=", or without one
    // the text before the first "|" (a whole text without either). Counting the text before
    // the first "|" is more than they write, which only ever keeps a report back.
    void NoteWrites(const Statement& st) {
        if (std::find(std::begin(kResultCommands), std::end(kResultCommands), st.code) != std::end(kResultCommands)) {
            std::string text = st.text;
            if (st.code == kSetVariable) TakeOptions(text);
            std::string name = text.find('=') != std::string::npos ? TakeResultVariable(text) : TakeField(text, "|");
            if (name.empty() && text.find('|') == std::string::npos) name = text;
            NoteWrite(name);
        }
        if (st.code == kLoopStart || st.code == kVariableSets) {
            std::string rest = st.text;
            const std::string options = st.code == kLoopStart ? TakeOptions(rest) : rest;
            int position = 0;
            Option option;
            while (NextOption(options, position, option)) {
                if (st.code == kLoopStart && option.letter == 'Z') NoteWrite(LoopCounterName(option.value));
                if (st.code == kVariableSets && (option.letter == 'Q' || option.letter == 'Z')) NoteWrite(option.value);
            }
        }
    }

    // A name built from references ("Feld[i]") can be any name that starts with its written
    // part.
    void NoteWrite(std::string_view name) {
        const std::string upper = UpperCase(Trim(name));
        const size_t bracket = upper.find('[');
        if (bracket == std::string::npos) {
            written_.insert(upper);
        } else {
            builtPrefixes_.insert(upper.substr(0, bracket));
        }
    }

    bool IsWritten(const std::string& upper) const {
        if (written_.count(upper) != 0) return true;
        for (const std::string& prefix : builtPrefixes_) {
            if (upper.compare(0, prefix.size(), prefix) == 0) return true;
        }
        return false;
    }

    // The variable names of the innermost references written in the statement's expanded
    // text: "[Name]", "[Name Argument]", "[Name§Format]". References with a reference inside
    // and environment variables ("[%PATH%]") are passed over.
    static std::vector<std::string> ReadNames(const Statement& st) {
        std::string text = st.text;
        if (st.code == kSetVariable) {
            TakeOptions(text);  // never expanded
            std::string value = text;
            const std::string name = TakeResultVariable(value);
            // A name ending in "$" keeps its value as written.
            if (!Trim(name).empty() && Trim(name).back() == '$') text = name;
        }
        std::vector<std::string> names;
        std::vector<std::pair<size_t, bool>> open;  // position of "[", whether a reference is inside
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '[') {
                open.push_back({i, false});
            } else if (text[i] == ']' && !open.empty()) {
                const auto [start, nested] = open.back();
                open.pop_back();
                if (!open.empty()) open.back().second = true;
                if (nested) continue;
                std::string_view inside = std::string_view(text).substr(start + 1, i - start - 1);
                inside = inside.substr(0, inside.find_first_of(" \xA7"));
                if (inside.empty() || inside.front() == '%') continue;
                bool plain = true;
                for (unsigned char c : inside) plain = plain && IsNameCharacter(c);
                if (plain) names.emplace_back(inside);
            }
        }
        return names;
    }

    const std::vector<Statement>& statements_;
    NameChain systemNames_;
    std::set<std::string> written_;
    std::set<std::string> builtPrefixes_;
};

} // namespace

std::vector<UnwrittenRead> FindUnwrittenReads(const std::vector<Statement>& statements) {
    return VariableUse(statements).Run();
}

} // namespace nudge::author
