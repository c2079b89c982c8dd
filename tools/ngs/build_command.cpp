/*
 * Reads a source script for a build, checks the files it embeds, and writes the script image
 * followed by the embedded data. ReadBuildInput parses the source, optionally marks lines for
 * scrambling, and, when the text ends with an empty line, collects either one raw-area file or one
 * file per line starting with ':', each looked up in the files folder beside the source and then
 * in the source's own folder. WriteBuild writes the image, then either the raw area as it is or,
 * for each file, a length prefix and its bytes. BuildCommand runs both into an OutputFile and
 * commits it only when every step succeeds.
 */
#include <system_error>

#include "ngs/commands.h"
#include "ngs/file_names.h"
#include "ngs/output_file.h"
#include "ngs/source_text.h"
#include "start/scramble.h"

namespace nudge::author {
namespace fs = std::filesystem;

namespace {

// The loader reads an embedded file's length as a signed 32-bit number.
constexpr uintmax_t kMaxEmbeddedSize = 0x7FFFFFFF;

// Error prefix "path:line: ", e.g. "a.ngs:12: ".
std::string At(const fs::path& source, int line) { return PathText(source) + ":" + std::to_string(line) + ": "; }

// An embedded file: in the files folder beside the source, else in the source's own folder.
bool FindEmbeddedFile(const fs::path& source, const std::string& fileName, fs::path& found) {
    std::error_code ec;
    // The files folder is tried first, so a file in both places is taken from there.
    for (const fs::path& dir : {FilesFolderOf(source), source.parent_path()}) {
        const fs::path candidate = dir / PathFromUtf8(fileName);
        if (fs::is_regular_file(candidate, ec)) {
            found = candidate;
            return true;
        }
    }
    // On failure found still gets the files-folder path, so the error message names where the file
    // was expected.
    found = FilesFolderOf(source) / PathFromUtf8(fileName);
    return false;
}

// The first byte of the area, or -1 when it is empty.
int FirstAreaByte(const BuildInput& input) {
    std::error_code ec;
    // A raw area's first byte is read from its file; get() on an empty file sets failure, giving
    // -1.
    if (!input.rawArea.empty()) {
        std::ifstream in(input.rawArea, std::ios::binary);
        const int c = in.get();
        return in ? c : -1;
    }
    if (input.files.empty()) return -1;
    // Otherwise the area begins with the first file's length prefix, whose low byte is taken, e.g.
    // a 266-byte file gives 266 & 0xFF = 10, which is '\n'.
    return static_cast<int>(fs::file_size(input.files[0], ec) & 0xFF);
}

} // namespace

bool ReadBuildInput(const fs::path& source, bool scramble, BuildInput& input, std::string& error) {
    input = BuildInput{};
    std::string bytes;
    if (!ReadWholeFile(source, bytes, error)) return false;
    ParsedSource parsed;
    int faultLine = 0;
    std::string fault;
    if (!ReadSource(bytes, parsed, faultLine, fault)) {
        error = At(source, faultLine) + fault;
        return false;
    }
    input.image = std::move(parsed.image);
    ScriptImage& image = input.image;
    if (scramble) {
        for (ScriptLine& line : image.lines) {
            // Only lines without a scramble value and of three or more bytes get the marker; the
            // others keep theirs.
            if (line.scramble == 0 && line.text.size() >= 3) line.scramble = scramble::kReflectMarker;
        }
    }
    if (!image.hasTextEnd) return true;  // no empty line: the script carries no files

    std::error_code ec;
    if (!parsed.rawAreaFile.empty()) {
        if (!FindEmbeddedFile(source, parsed.rawAreaFile, input.rawArea)) {
            error = At(source, parsed.rawAreaLine) + "die Datei " + PathText(input.rawArea) + " fehlt";
            return false;
        }
    } else {
        const std::vector<std::string> names = EmbeddedNames(image);
        const std::vector<std::string> fileNames = SafeFileNames(names);
        // k advances once per ':' line, so fileNames must hold one name for each of them, in
        // order.
        size_t k = 0;
        for (size_t i = 0; i < image.lines.size(); ++i) {
            if (image.lines[i].text[0] != ':') continue;
            // The source line is the first script line plus the index in the image.
            const int line = parsed.firstScriptLine + static_cast<int>(i);
            fs::path file;
            if (!FindEmbeddedFile(source, fileNames[k++], file)) {
                error = At(source, line) + "die eingebettete Datei " + PathText(file) + " fehlt";
                return false;
            }
            const uintmax_t size = fs::file_size(file, ec);
            if (ec) {
                error = At(source, line) + PathText(file) + " kann nicht gelesen werden";
                return false;
            }
            if (size > kMaxEmbeddedSize) {
                error = At(source, line) + "die eingebettete Datei " + PathText(file) +
                        " ist größer als 2 GB; der Lader liest ihre Länge als 32-Bit-Zahl mit Vorzeichen";
                return false;
            }
            input.files.push_back(file);
        }
    }
    // A lone CR followed by an LF would be read as one CR LF, and the area would start a byte late.
    if (image.textEnd == LineEnding::kCr && FirstAreaByte(input) == '\n') {
        error = At(source, parsed.firstScriptLine + static_cast<int>(image.lines.size())) +
                "hinter einer Leerzeile mit \"\u240D\" darf der Anhang nicht mit einem LF beginnen";
        return false;
    }
    return true;
}

bool WriteBuild(const BuildInput& input, OutputFile& out, std::string& error) {
    bool ok = out.Write(WriteScriptImage(input.image));
    // A raw area is copied whole and the files list is not written.
    if (ok && !input.rawArea.empty()) return out.CopyFrom(input.rawArea, error);
    std::error_code ec;
    for (const fs::path& file : input.files) {
        if (!ok) break;
        // The size check in ReadBuildInput keeps each length within 32 bits before the cast.
        ok = out.Write(LengthPrefix(static_cast<uint32_t>(fs::file_size(file, ec)))) && out.CopyFrom(file, error);
        // A failure that comes with its own error text returns at once; one without text falls
        // through to the general message.
        if (!ok && !error.empty()) return false;
    }
    if (!ok) error = "die Ausgabe kann nicht geschrieben werden";
    return ok;
}

bool BuildCommand(const fs::path& source, const fs::path& script, bool scramble, std::string& error) {
    BuildInput input;
    if (!ReadBuildInput(source, scramble, input, error)) return false;
    OutputFile out;
    if (!out.Open(script, error)) return false;
    if (!WriteBuild(input, out, error)) return false;
    return out.Commit(error);
}

} // namespace nudge::author
