#include <system_error>

#include "core/cp1252.h"
#include "ngs/commands.h"
#include "ngs/file_names.h"
#include "ngs/output_file.h"

namespace nudge::author {
namespace fs = std::filesystem;

namespace {

// The largest runtime whose size the trailer's signed 32-bit offset can hold.
constexpr uintmax_t kMaxRuntimeSize = 0x7FFFFFFF;

// A script as it is, or with its embedded files gathered from beside it when it carries none:
// a ":" name is looked up in the script's folder, then as it stands.
bool ReadScriptForPacking(const fs::path& script, BuildInput& input, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(script, bytes, error)) return false;
    if (!ReadScriptImage(bytes, input.image, error)) {
        error = PathText(script) + ": " + error;
        return false;
    }
    ScriptImage& image = input.image;
    if (image.hasTextEnd && !image.area.empty()) return true;
    image.area.clear();
    std::error_code ec;
    for (const std::string& name : EmbeddedNames(image)) {
        // The runtime's own paths use "\\"; "/" separates on every system.
        std::string utf8 = Cp1252ToUtf8(name);
        for (char& c : utf8) c = c == '\\' ? '/' : c;
        fs::path file = script.parent_path() / PathFromUtf8(utf8);
        if (!fs::is_regular_file(file, ec)) file = PathFromUtf8(utf8);
        if (!fs::is_regular_file(file, ec)) {
            error = PathText(script) + ": die eingebettete Datei " + utf8 + " fehlt";
            return false;
        }
        if (fs::file_size(file, ec) > 0x7FFFFFFF) {
            error = PathText(file) + " ist größer als 2 GB";
            return false;
        }
        input.files.push_back(file);
    }
    return true;
}

} // namespace

bool PackCommand(const fs::path& runtime, const fs::path& script, const fs::path& output, std::string& error) {
    std::string runtimeBytes;
    if (!ReadWholeFile(runtime, runtimeBytes, error)) return false;
    if (runtimeBytes.size() > kMaxRuntimeSize) {
        error = PathText(runtime) + " ist zu groß für den Verweis am Ende (2 GB)";
        return false;
    }
    BuildInput input;
    if (IsSourcePath(script) ? !ReadBuildInput(script, false, input, error)
                             : !ReadScriptForPacking(script, input, error)) {
        return false;
    }
    // The script text must end with an empty line: the runtime stops reading lines there, before
    // the embedded files and the trailer.
    ScriptImage& image = input.image;
    if (!image.lines.empty() && image.lines.back().ending == LineEnding::kNone) {
        image.lines.back().ending = LineEnding::kCrLf;
    }
    image.hasTextEnd = true;

    OutputFile out;
    if (!out.Open(output, error)) return false;
    if (!out.Write(runtimeBytes) || !WriteBuild(input, out, error) ||
        !out.Write(LengthPrefix(static_cast<uint32_t>(runtimeBytes.size())) + "NGS")) {
        if (error.empty()) error = PathText(output) + " kann nicht geschrieben werden";
        return false;
    }
    return out.Commit(error);
}

} // namespace nudge::author
