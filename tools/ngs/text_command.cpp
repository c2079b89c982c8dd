#include <system_error>

#include "ngs/commands.h"
#include "ngs/file_names.h"
#include "ngs/output_file.h"
#include "ngs/source_text.h"

namespace nudge::author {
namespace fs = std::filesystem;

bool TextCommand(const fs::path& script, const fs::path& outDir, fs::path& source, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(script, bytes, error)) return false;
    ScriptImage image;
    if (!ReadScriptImage(bytes, image, error)) {
        error = PathText(script) + ": " + error;
        return false;
    }

    // The embedded files come out one by one when the area is exactly their lengths and bytes;
    // any other area (cut short, bytes left over) is kept whole so that it builds back the same.
    const std::vector<std::string> names = EmbeddedNames(image);
    std::vector<std::string> files;
    bool rawArea = false;
    if (image.hasTextEnd) {
        if (auto split = SplitEmbeddedArea(image.area, names.size())) {
            files = std::move(*split);
        } else {
            rawArea = true;
        }
    }
    const std::vector<std::string> fileNames = SafeFileNames(names, {"anhang.bin"});

    const fs::path dir = outDir.empty() ? script.parent_path() : outDir;
    source = dir / script.stem();
    source += kSourceExtension;
    const std::string text = WriteSource(image, rawArea ? fileNames.back() : std::string());
    std::error_code ec;
    if (!dir.empty() && !fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            error = PathText(dir) + " kann nicht angelegt werden: " + ec.message();
            return false;
        }
    }
    if (fs::is_directory(source, ec)) {
        error = PathText(source) + " ist ein Verzeichnis";
        return false;
    }

    const fs::path folder = FilesFolderOf(source);
    if (!files.empty() || rawArea) {
        fs::create_directories(folder, ec);
        if (ec) {
            error = PathText(folder) + " kann nicht angelegt werden: " + ec.message();
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!WriteWholeFile(folder / PathFromUtf8(fileNames[i]), files[i], error)) return false;
    }
    if (rawArea && !WriteWholeFile(folder / PathFromUtf8(fileNames.back()), image.area, error)) return false;
    // The source comes last: it exists only once everything it names is there.
    return WriteWholeFile(source, text, error);
}

} // namespace nudge::author
