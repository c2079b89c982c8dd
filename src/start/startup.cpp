#include "start/startup.h"

#include <cmath>
#include <limits>

#include "core/end_program.h"
#include "core/execute.h"
#include "core/labels.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "services/locate_file.h"
#include "services/version.h"
#include "settings/registry.h"
#include "start/loader.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

constexpr const char* kRuntimeCaption = "nudge.exe-Laufzeitumgebung";

struct StartOptions {
    int32_t startPosition = 1;
    std::string startLabel;
};

// A script appended to the runtime's own executable (or to a copy under a ".SCR" name) ends
// in a trailer: a 4-byte little-endian offset of the script text and "NGS".
bool FindAppendedScript(Runtime& rt, std::string& path, int32_t& offset) {
    FileSystem& files = rt.host.Files();
    const auto [directory, fileName] = SplitDirectoryAndName(files.ProgramPath());
    const size_t dot = fileName.rfind('.');
    const std::string base = EnsureTrailingBackslash(directory.empty() ? files.ProgramDir() : directory) +
                             (dot == std::string::npos ? fileName : fileName.substr(0, dot));
    // The executable's path comes from the wide API and is correct as it is; the same name read
    // through the OEM code page is tried as well, as older runtimes looked for it that way.
    path = base + ".SCR";
    if (!PathExists(rt, path)) path = rt.host.OemToAnsi(base + ".SCR");
    if (!PathExists(rt, path)) path = base + ".EXE";
    if (!PathExists(rt, path)) return false;

    const auto size = files.FileSize(path);
    if (!size || *size < 7) return false;
    std::string error;
    auto file = files.OpenRead(path, *size - 7, error);
    if (!file) return false;
    unsigned char trailer[7];
    if (file->Read(reinterpret_cast<char*>(trailer), 7) != 7) return false;
    if (!EqualsNoCase(std::string_view(reinterpret_cast<const char*>(trailer) + 4, 3), "NGS")) return false;
    offset = static_cast<int32_t>(static_cast<uint32_t>(trailer[0]) | static_cast<uint32_t>(trailer[1]) << 8 |
                                  static_cast<uint32_t>(trailer[2]) << 16 | static_cast<uint32_t>(trailer[3]) << 24);
    return true;
}

// Takes the runtime's options (/V, /G, /O, /M) out of the working text; any other letter ends
// the option processing and stays for the script.
StartOptions TakeRuntimeOptions(Runtime& rt, std::string& text) {
    StartOptions options;
    for (size_t p = text.find('/'); p != std::string::npos; p = text.find('/')) {
        const char letter = p + 1 < text.size() ? UpperChar(text[p + 1]) : '\0';
        std::string value = p + 2 <= text.size() ? text.substr(p + 2) : std::string();
        value = value.substr(0, value.find(' '));
        value = value.substr(0, value.find('/'));
        switch (letter) {
        case 'V':
            rt.Message(std::string(kRuntimeCaption) + "\r\nVersion " + kRuntimeVersion, kRuntimeCaption,
                       mb::kIconInformation);
            // Gives ".NGS" files back to the runtime; a missing right is not reported.
            WriteRegistryValue(rt, RegistryRoot::kClassesRoot, ".NGS", "", "", RegistryWriteType::kString);
            break;
        case 'G': options.startLabel = value; break;
        case 'O': options.startPosition = RoundToInt32(LeadingNumber(value)).value_or(0); break;
        case 'M': break;
        default: return options;
        }
        text.erase(p, 2 + value.size());
    }
    return options;
}

void RunAppendedScript(Runtime& rt, const std::string& path, int32_t offset, const std::string& commandLine) {
    // An offset of -1 would ask for append mode; offsets are positions, so it starts at 0.
    const int32_t start = offset >= 0 && offset < std::numeric_limits<int32_t>::max() ? offset + 1 : 0;
    LoadScript(rt, path, start);
    rt.header.parameters = commandLine;
    rt.appTitle = rt.header.title;
    int16_t mode = run_mode::kFresh;
    ExecuteStatements(rt, 0, mode);
}

} // namespace

bool StartFromCommandLine(Runtime& rt, const std::string& commandLine) {
    rt.callStack.clear();
    rt.eventQueue.clear();

    std::string appendedPath;
    int32_t offset = 0;
    if (FindAppendedScript(rt, appendedPath, offset)) {
        RunAppendedScript(rt, appendedPath, offset, commandLine);
        if (rt.statements.empty()) DeleteExtractedFiles(rt);
        return !rt.statements.empty();
    }

    std::string text = Trim(commandLine);
    if ((text.empty() || text[0] == '\\') && PathExists(rt, "AUTORUN.NGS")) text = "AUTORUN.NGS /E";
    const StartOptions options = TakeRuntimeOptions(rt, text);
    text = Trim(text);
    if (text.empty()) {
        rt.host.ShowMessage("Aufruf nur mit Angabe eines NGS-Skripts!", kRuntimeCaption, mb::kIconStop);
        return false;
    }

    std::string name = TakeQuotedField(text, ' ');
    std::string parameters = text;
    if (name.empty()) {
        name = text;
        parameters.clear();
    }
    if (!name.empty()) {
        const std::string tail = UpperCase(name.size() >= 4 ? name.substr(name.size() - 4) : name);
        if (tail != ".NGS" && tail != ".EXE") name += ".NGS";
    }

    LoadScript(rt, name, options.startPosition);
    if (rt.statements.empty()) {
        // Embedded files may have been unpacked even though no statement came with them.
        DeleteExtractedFiles(rt);
        return false;
    }
    rt.header.parameters = Trim(parameters);
    rt.appTitle = rt.header.title;

    int start = 0;
    if (!options.startLabel.empty()) {
        start = FindLabel(rt, options.startLabel);
        if (start < 0) EndProgram(rt, 0);  // a start label that does not exist ends quietly
    }
    int16_t mode = run_mode::kFresh;
    ExecuteStatements(rt, start, mode);
    return true;
}

} // namespace nudge
