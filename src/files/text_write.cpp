#include "files/text_files.h"

#include <algorithm>
#include <new>
#include <optional>

#include "core/limits.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "core/wildcard.h"
#include "files/line_index.h"
#include "files/text_file_failure.h"
#include "files/text_output.h"
#include "services/byte_reader.h"
#include "vars/params.h"

namespace nudge {
namespace {

constexpr const char* kWriteHeading = "beim Schreiben in Datei";

// Lines that are not tested against a pattern are copied in pieces of this size, so a line of
// any length costs no more memory than one piece.
constexpr size_t kLinePiece = 64 * 1024;

// The last part of a path, upper case: what the write command compares with the file the line
// index holds, so that any spelling of the directory part still drops it.
std::string UpperFileName(const std::string& path) {
    return UpperCase(SplitDirectoryAndName(path).name);
}

// --- Command 8 ---------------------------------------------------------------------------------

struct WriteRequest {
    std::string path;
    std::string text;
    bool recreate = false;     // L
    char mode = 'V';           // V, H, R, A or P: the last one given
    int16_t line = 0;          // Z
    std::string pattern;       // T
    bool hasOffset = false;    // O
    int32_t offset = 0;
};

// The file's last byte; nothing for an empty file.
std::optional<char> LastByte(FileSystem& files, const std::string& path, uint64_t size) {
    if (size == 0) return std::nullopt;
    std::string error;
    auto in = files.OpenRead(path, size - 1, error);
    if (!in) FailTextCommand(error);
    char c = 0;
    if (in->Read(&c, 1) != 1) FailTextCommand("Die Datei " + path + " konnte nicht gelesen werden.");
    return c;
}

// Mode A. A file whose last line has no line end gets one first, so the text becomes a line of
// its own instead of running on from the last line.
void AppendLine(FileSystem& files, const WriteRequest& request, uint64_t size) {
    const std::optional<char> last = LastByte(files, request.path, size);
    std::string bytes = last && *last != '\r' && *last != '\n' ? std::string(kCrLf) : std::string();
    bytes += request.text;
    bytes += kCrLf;
    WriteInPlace(files, request.path, size, size, bytes);
}

// Mode P: the text's characters at byte O (counted from 1), overwriting and extending.
void WriteAtPosition(FileSystem& files, const WriteRequest& request, uint64_t size) {
    if (!request.hasOffset || request.offset < 0) return;
    if (request.offset == 0) FailTextCommand("Falsche Datensatznummer");
    WriteInPlace(files, request.path, size, static_cast<uint64_t>(request.offset) - 1, request.text);
}

// L on an existing file: the new content goes through the temporary file, so the old one is
// gone only once the new one is complete.
void Recreate(FileSystem& files, const WriteRequest& request) {
    TemporaryCopy copy(files, request.path);
    copy.Writer().Put(request.text);
    copy.Writer().Put(kCrLf);
    copy.Commit();
}

// Copies the rest of a line whose first part was cut off at its limit, without its end, which
// `ending` then tells.
void CopyRestOfLine(ByteReader& reader, ChunkWriter& writer, std::string& piece, LineEnding& ending) {
    while (writer.Ok() && reader.ReadLinePart(piece, kLinePiece, &ending) == LineRead::kCut) writer.Put(piece);
    writer.Put(piece);
}

// Modes V, H and R. The lines go into the temporary file; only when that file is complete and
// on the disk does it take the original's place, in one rename. Every line that is not edited
// is copied with exactly its bytes and line end, however many lines the file has and however
// long they are (a line is held whole only while it is tested against the pattern, which a
// line longer than `maxLine` cannot be: the edit then fails). When no line was edited the
// original is left as it is.
void EditLines(FileSystem& files, const WriteRequest& request, const FileStatus& status, size_t maxLine) {
    std::string readError;
    std::unique_ptr<InputFile> in = files.OpenRead(request.path, 0, readError);
    if (!in) FailTextCommand(readError);
    ByteReader reader(std::move(in), 0);
    TemporaryCopy copy(files, request.path);
    ChunkWriter& writer = copy.Writer();

    const std::string upperPattern = UpperCase(request.pattern);
    std::string line;
    LineEnding ending = LineEnding::kNone;
    LineEnding lastEnding = LineEnding::kCrLf;
    int64_t number = 0;
    bool edited = false;
    while (writer.Ok()) {
        const bool tested = !edited && request.line == 0;
        const LineRead read = reader.ReadLinePart(line, tested ? maxLine : kLinePiece, &ending);
        if (read == LineRead::kEnd) break;
        ++number;
        const bool cut = read == LineRead::kCut;
        if (cut && tested) FailTextCommand(kOutOfMemoryText);
        const bool target =
            !edited && (request.line != 0 ? number == request.line : MatchesPattern(UpperCase(line), upperPattern));
        // The line's text, the part read and the rest; `ending` is the line's end afterwards.
        auto copyText = [&] {
            writer.Put(line);
            if (cut) CopyRestOfLine(reader, writer, line, ending);
        };
        if (!target) {
            copyText();
            writer.Put(LineEndingBytes(ending));
        } else {
            edited = true;
            switch (request.mode) {
            case 'H':
                copyText();
                writer.Put(ending == LineEnding::kNone ? kCrLf : LineEndingBytes(ending));
                writer.Put(request.text);
                writer.Put(kCrLf);
                break;
            case 'R':
                if (cut) reader.SkipLine(&ending);
                // An empty text removes the line.
                if (!request.text.empty()) {
                    writer.Put(request.text);
                    writer.Put(kCrLf);
                }
                break;
            default:  // 'V'
                writer.Put(request.text);
                writer.Put(kCrLf);
                copyText();
                writer.Put(LineEndingBytes(ending));
                break;
            }
        }
        lastEnding = ending;
    }
    if (!writer.Ok()) {
        FailTextCommand("Die Hilfsdatei " + TemporaryNameFor(request.path) +
                        " konnte nicht vollst\xE4ndig geschrieben werden.");
    }
    // A read that stops before the end the file had is a read error, not the file's end.
    if (reader.Position() < status.size) FailTextCommand("Die Datei " + request.path + " konnte nicht vollst\xE4ndig gelesen werden.");
    if (!edited && request.line != 0 && number + 1 == request.line) {
        if (lastEnding == LineEnding::kNone) writer.Put(kCrLf);
        writer.Put(request.text);
        writer.Put(kCrLf);
        edited = true;
    }
    if (!edited) return;  // the unchanged copy is removed
    // The original is closed before the copy takes its place.
    reader.Close();
    copy.Commit();
}

void WriteText(Runtime& rt, const WriteRequest& request) {
    FileSystem& files = rt.host.Files();
    // The read command's memory of this file is outdated by whatever happens here.
    LineIndex& lineIndex = rt.State<LineIndex>();
    if (!lineIndex.key.empty() && UpperFileName(lineIndex.key) == UpperFileName(request.path)) {
        lineIndex.Clear();
    }
    const std::optional<FileStatus> status = files.StatusOf(request.path);
    if (!status && IsMissing(files.LastError())) {
        CreateWith(files, request.path, request.text + std::string(kCrLf));
        return;
    }
    // A file whose size is not known cannot be put back after a failed write.
    if (!status) FailWithPlatformError(files);
    // A read-only file is refused here because not every platform refuses it: Wine, for one,
    // renames over it and opens it for appending.
    if ((status->attributes & attr::kReadOnly) && !(status->attributes & attr::kDirectory)) {
        FailTextCommand("Die Datei " + request.path + " ist schreibgesch\xFCtzt.");
    }
    if (request.recreate) {
        Recreate(files, request);
        return;
    }
    switch (request.mode) {
    case 'A': AppendLine(files, request, status->size); return;
    case 'P': WriteAtPosition(files, request, status->size); return;
    default: EditLines(files, request, *status, rt.maxValueLength); return;
    }
}

// Command 8: "file|text|options". Each field is taken only when a "|" follows it; nothing is
// trimmed.
Flow WriteTextCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    try {
        WriteRequest request;
        std::string options = ctx.text;
        request.path = TakeField(options, "|");
        request.text = TakeField(options, "|");
        int position = 0;
        Option option;
        while (NextOption(options, position, option)) {
            switch (option.letter) {
            case 'L': request.recreate = true; break;
            case 'V':
            case 'H':
            case 'R':
            case 'A':
            case 'P': request.mode = option.letter; break;
            case 'Z': request.line = OptionInt16(rt, option.value); break;
            case 'T': request.pattern = option.value; break;
            case 'O':
                request.hasOffset = true;
                request.offset = OptionInt32(rt, option.value);
                break;
            default: break;
            }
        }
        WriteText(rt, request);
    } catch (const TextFileFailure& failure) {
        ShowFailure(rt, failure.description, kWriteHeading);
    } catch (const std::bad_alloc&) {
        ShowFailure(rt, kOutOfMemoryText, kWriteHeading);
    }
    return Flow::Next;
}

} // namespace

std::string TemporaryNameFor(const std::string& path) {
    const size_t dot = path.find('.');
    if (dot == std::string::npos) return path + ".TMP";
    const bool endsInTmp = path.size() >= 3 && EqualsNoCase(std::string_view(path).substr(path.size() - 3), "TMP");
    const std::string_view replacement = endsInTmp ? ".TP1" : ".TMP";
    const size_t count = std::min<size_t>(4, path.size() - dot);
    std::string temp = path;
    temp.replace(dot, count, replacement.substr(0, count));
    return temp;
}

void RegisterTextWriteCommand(CommandTable& table) { table.Register(8, &WriteTextCommand); }

} // namespace nudge
