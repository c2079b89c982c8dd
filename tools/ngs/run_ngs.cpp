/*
 * Dispatches the author tool's command line. The first argument picks text, build, check or pack.
 * ParseArguments then separates that command's allowed options from its positional paths, and each
 * branch hands the paths to a command function. A false result from the command becomes a message
 * on stderr with exit code 1. Misuse (no command, an unknown command or option, the wrong count of
 * paths) prints the usage text and returns 2.
 */
#include <cstdio>

#include "ngs/check_script.h"
#include "ngs/commands.h"
#include "ngs/file_names.h"
#include "ngs/source_text.h"
#include "ngs/output_file.h"

namespace nudge::author {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Aufruf:\n"
    "  ngs text SKRIPT.NGS [-o VERZEICHNIS]    lesbare Quelle NAME.ngt (UTF-8) und NAME_dateien/\n"
    "  ngs build QUELLE.ngt [-o SKRIPT.NGS] [--scramble]\n"
    "                                          Skript aus einer Quelle (Windows-1252, CR LF)\n"
    "  ngs check SKRIPT.NGS|QUELLE.ngt         Fehler und Warnungen vor dem Ausführen\n"
    "  ngs pack LAUFZEIT.EXE SKRIPT.NGS|QUELLE.ngt PROGRAMM.EXE\n"
    "                                          fertige Anwendung: Laufzeit mit angehängtem Skript\n";

// Exit code 2 keeps a misuse of the command line apart from a failed command, which returns 1.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int Failed(const std::string& error) {
    std::fprintf(stderr, "ngs: Fehler: %s\n", error.c_str());
    return 1;
}

// Splits "-o PATH" and flags off the positional arguments; false on an unknown option.
struct Arguments {
    std::vector<std::string> positional;
    std::string output;
    bool scramble = false;
};

// args[0] is the command, so scanning starts at 1. Example:
// {"build","a.ngt","-o","b.ngs","--scramble"} gives positional {"a.ngt"}, output "b.ngs" and
// scramble true. A trailing "-o" with no path behind it, or an option this command does not allow,
// falls through to the '-' test and fails. An empty argument counts as positional.
bool ParseArguments(const std::vector<std::string>& args, bool allowOutput, bool allowScramble, Arguments& out) {
    for (size_t i = 1; i < args.size(); ++i) {
        if (allowOutput && args[i] == "-o" && i + 1 < args.size()) {
            out.output = args[++i];
        } else if (allowScramble && args[i] == "--scramble") {
            out.scramble = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            return false;
        } else {
            out.positional.push_back(args[i]);
        }
    }
    return true;
}

} // namespace

bool CheckCommand(const fs::path& file, std::vector<Finding>& findings, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes, error)) return false;
    if (IsSourcePath(file)) {
        ParsedSource parsed;
        int line = 0;
        std::string fault;
        if (!ReadSource(bytes, parsed, line, fault)) {
            // A source fault is reported as "PATH:LINE: message" with the source line ReadSource
            // stopped at.
            error = PathText(file) + ":" + std::to_string(line) + ": " + fault;
            return false;
        }
        findings = CheckScript(parsed.image, parsed.firstScriptLine);
        return true;
    }
    ScriptImage image;
    if (!ReadScriptImage(bytes, image, error)) {
        error = PathText(file) + ": " + error;
        return false;
    }
    findings = CheckScript(image, 1);
    return true;
}

int RunNgs(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    std::string error;
    Arguments a;
    if (command == "text") {
        if (!ParseArguments(args, true, false, a) || a.positional.size() != 1) return Usage();
        fs::path source;
        if (!TextCommand(a.positional[0], a.output, source, error)) return Failed(error);
        std::printf("%s\n", PathText(source).c_str());
        return 0;
    }
    if (command == "build") {
        if (!ParseArguments(args, true, true, a) || a.positional.size() != 1) return Usage();
        fs::path script = a.output;
        // Without -o the script goes next to the source with its extension replaced: "x/demo.ngt"
        // gives "x/demo.ngs".
        if (script.empty()) script = fs::path(a.positional[0]).replace_extension(".ngs");
        if (!BuildCommand(a.positional[0], script, a.scramble, error)) return Failed(error);
        std::printf("%s\n", PathText(script).c_str());
        return 0;
    }
    if (command == "check") {
        if (!ParseArguments(args, false, false, a) || a.positional.size() != 1) return Usage();
        std::vector<Finding> findings;
        if (!CheckCommand(a.positional[0], findings, error)) return Failed(error);
        // Findings that are not errors are counted as warnings. Only errors make the exit code 1,
        // so a script with warnings alone exits 0.
        int errors = 0;
        for (const Finding& f : findings) {
            std::printf("%s\n", FormatFinding(a.positional[0], f).c_str());
            errors += f.error ? 1 : 0;
        }
        std::printf("%s: %d Fehler, %d Warnungen\n", a.positional[0].c_str(), errors,
                    static_cast<int>(findings.size()) - errors);
        return errors > 0 ? 1 : 0;
    }
    if (command == "pack") {
        if (!ParseArguments(args, false, false, a) || a.positional.size() != 3) return Usage();
        if (!PackCommand(a.positional[0], a.positional[1], a.positional[2], error)) return Failed(error);
        return 0;
    }
    return Usage();
}

} // namespace nudge::author
