#include "commands/script_call.h"

#include <memory>

#include "core/command_table.h"
#include "core/cp1252.h"
#include "core/execute.h"
#include "core/labels.h"
#include "core/runtime.h"
#include "core/text.h"
#include "commands/scripting_object.h"
#include "services/locate_file.h"
#include "vars/params.h"

namespace nudge {
namespace {

struct MacroLoading {
    MacroScriptLoader load = nullptr;
};

// The macro-table number of the label of the function, from entry 1; -1 when none.
int FindMacroFunction(const Runtime& rt, const std::string& upperName) {
    for (size_t i = 1; i < rt.macroTable.size(); ++i) {
        const Statement& st = rt.macroTable[i];
        if (st.code == 19 && UpperCase(st.text) == upperName) return static_cast<int>(i);
    }
    return -1;
}

// Puts the statement table and its label index back to `size` statements when the call ends,
// whichever way it ends.
class AppendedStatements {
public:
    AppendedStatements(Runtime& rt, size_t size) : rt_(rt), size_(size) {}
    ~AppendedStatements() { TruncateStatements(rt_, size_); }
    AppendedStatements(const AppendedStatements&) = delete;
    AppendedStatements& operator=(const AppendedStatements&) = delete;

private:
    Runtime& rt_;
    size_t size_;
};

// Script files are Windows-1252 unless a byte-order mark says UTF-8 or UTF-16; characters that
// Windows-1252 lacks become "?".
std::string DecodeMarkedText(const std::string& bytes) {
    std::string out;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        const std::string_view text = std::string_view(bytes).substr(3);
        size_t at = 0;
        while (at < text.size()) {
            const auto point = NextUtf8CodePoint(text, at);
            const auto byte = point ? CodePointToCp1252(*point) : std::nullopt;
            out += byte ? static_cast<char>(*byte) : '?';
            if (!point) ++at;
        }
        return out;
    }
    const bool little = bytes.rfind("\xFF\xFE", 0) == 0;
    if (!little && bytes.rfind("\xFE\xFF", 0) != 0) return bytes;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
        char32_t unit = static_cast<char32_t>(hi << 8 | lo);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const auto lo2 = static_cast<unsigned char>(bytes[little ? i + 2 : i + 3]);
            const auto hi2 = static_cast<unsigned char>(bytes[little ? i + 3 : i + 2]);
            const char32_t second = static_cast<char32_t>(hi2 << 8 | lo2);
            if (second >= 0xDC00 && second < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (second - 0xDC00);
                i += 2;
            }
        }
        const auto byte = CodePointToCp1252(unit);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

// The whole file as text; a UTF-8 or UTF-16 byte-order mark says how it is written. False
// (with the system's text in a message box) when it cannot be read.
bool ReadScriptFile(Runtime& rt, const std::string& path, std::string& code) {
    std::string error;
    std::unique_ptr<InputFile> file = rt.host.Files().OpenRead(path, 0, error);
    if (!file) {
        rt.Message(error, "", mb::kIconStop);
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (size_t n; (n = file->Read(buffer, sizeof buffer)) > 0;) {
        CheckValueLength(rt, bytes.size() + n);
        bytes.append(buffer, n);
    }
    code = DecodeMarkedText(bytes);
    return true;
}

Flow CallFunction(CommandContext& ctx) {
    CallScriptFunction(ctx.rt, ctx.text, ctx.frame.current);
    return Flow::Next;
}

} // namespace

char ScriptTypeLetter(const std::string& fileName, const std::string& languageLetter) {
    if (languageLetter == "V" || languageLetter == "J") return languageLetter[0];
    const size_t slash = fileName.find_last_of("\\/:");
    const size_t dot = fileName.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < fileName.size()) {
        return fileName[dot + 1];
    }
    return 'N';
}

void InstallMacroScriptLoader(Runtime& rt, MacroScriptLoader loader) { rt.State<MacroLoading>().load = loader; }

void CallScriptFunction(Runtime& rt, const std::string& text, int caller) {
    std::string name = text;
    std::string file = SplitAtSeparator(name, "|");
    std::string code = SplitAtSeparator(file, "|");
    const std::string language = SplitAtSeparator(code, "|");
    const char letter = ScriptTypeLetter(file, language);
    if (letter != 'N' && letter != 'n') {
        if (!file.empty()) {
            const std::string path = LocateFile(rt, file);
            if (!PathExists(rt, path)) {
                rt.Message("Skriptdatei '" + path + "' nicht gefunden!", "", mb::kIconStop);
                return;
            }
            if (!ReadScriptFile(rt, path, code)) return;
        }
        RunScriptCode(rt, letter, code, name);
        return;
    }
    const std::string upperName = UpperCase(name);
    int label = FindMacroFunction(rt, upperName);
    if (label < 0) {
        if (MacroScriptLoader load = rt.State<MacroLoading>().load) load(rt, file);
        label = FindMacroFunction(rt, upperName);
    }
    if (label < 0) {
        rt.Message("Funktion '" + name + "' nicht gefunden!", "", mb::kOk);
        return;
    }
    int last = label;
    while (last + 1 < static_cast<int>(rt.macroTable.size()) && rt.macroTable[last + 1].code != -1) ++last;
    RunMacroFunction(rt, name, label, last, caller);
}

void RunMacroFunction(Runtime& rt, const std::string& name, int first, int last, int caller) {
    if (rt.values.elementUpdate) return;
    const size_t before = rt.statements.size();
    AppendedStatements restore(rt, before);
    {
        StatementTable added;
        added.reserve(static_cast<size_t>(last - first + 2));
        for (int i = first; i <= last; ++i) added.push_back(rt.macroTable[static_cast<size_t>(i)]);
        // Behind the function an empty statement, so that its last one is never the table's last.
        added.emplace_back();
        AppendStatements(rt, std::move(added));
    }
    const int start = FindLabel(rt, name);
    if (start < 0) return;
    const size_t depth = rt.callStack.size();
    PushCall(rt, caller);
    // A full call stack: nothing runs and nothing is taken off it.
    if (rt.callStack.size() == depth) return;
    const uint32_t generation = rt.runGeneration;
    int16_t mode = run_mode::kMacro;
    ExecuteStatements(rt, start, mode);
    // A fresh run that replaced this one owns the call stack now.
    if (rt.runGeneration == generation) PopCall(rt);
}

void RegisterScriptCallCommand(CommandTable& table) { table.Register(53, &CallFunction); }

} // namespace nudge
