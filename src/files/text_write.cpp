#include "files/text_files.h"

#include <algorithm>
#include <new>
#include <optional>

#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "core/wildcard.h"
#include "files/text_file_failure.h"
#include "start/byte_reader.h"
#include "vars/params.h"

namespace nudge {
namespace {

constexpr const char* kWriteHeading = "beim Schreiben in Datei";

// Writes to the temporary file go out in pieces of this size.
constexpr size_t kWriteChunk = 64 * 1024;

// The last part of a path, upper case: what the write command compares with the file the line
// index holds, so that any spelling of the directory part still drops it.
std::string UpperFileName(const std::string& path) {
    return UpperCase(SplitDirectoryAndName(path).name);
}

// Collects output into pieces of kWriteChunk bytes; after the first failing write it writes
// nothing more.
class ChunkWriter {
public:
    explicit ChunkWriter(OutputFile& out) : out_(out) { buffer_.reserve(kWriteChunk); }
    void Put(std::string_view bytes) {
        if (!ok_) return;
        if (buffer_.size() + bytes.size() > kWriteChunk) {
            Drain();
            if (bytes.size() >= kWriteChunk) {
                ok_ = ok_ && out_.Write(bytes);
                return;
            }
        }
        buffer_.append(bytes);
    }
    bool Ok() const { return ok_; }
    // Writes what is left and flushes the file to the disk.
    bool Finish() {
        Drain();
        ok_ = ok_ && out_.Flush();
        return ok_;
    }

private:
    void Drain() {
        if (ok_ && !buffer_.empty()) ok_ = out_.Write(buffer_);
        buffer_.clear();
    }
    OutputFile& out_;
    std::string buffer_;
    bool ok_ = true;
};

void WriteWhole(FileSystem& files, std::unique_ptr<OutputFile> out, std::string_view bytes, const std::string& path) {
    if (!out) FailWithPlatformError(files);
    if (!out->Write(bytes) || !out->Flush()) FailTextCommand("Die Datei " + path + " konnte nicht vollst\xE4ndig geschrieben werden.");
}

// Closes and removes a temporary file on every way out while armed.
struct TempFileGuard {
    FileSystem& files;
    std::string path;
    std::unique_ptr<OutputFile>& out;
    bool armed = true;
    ~TempFileGuard() {
        if (!armed) return;
        out.reset();
        files.Remove(path);
    }
};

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
    WriteWhole(files, files.OpenAppend(request.path), bytes, request.path);
}

// Mode P: the text's characters at byte O (counted from 1), overwriting and extending.
void WriteAtPosition(FileSystem& files, const WriteRequest& request) {
    if (!request.hasOffset || request.offset < 0) return;
    if (request.offset == 0) FailTextCommand("Falsche Datensatznummer");
    WriteWhole(files, files.OpenAt(request.path, static_cast<uint64_t>(request.offset) - 1), request.text,
               request.path);
}

// Modes V, H and R. The lines go into the temporary file; only when that file is complete and
// on the disk does it take the original's place, in one rename. Every line that is not edited
// is copied with exactly its bytes and line end, however many lines the file has. When no line
// was edited the original is left as it is.
void EditLines(FileSystem& files, const WriteRequest& request, const FileStatus& status) {
    const std::string tempPath = TemporaryNameFor(request.path);
    if (files.StatusOf(tempPath)) {
        // Someone else's file: it is neither overwritten nor removed.
        FailTextCommand("Die Hilfsdatei " + tempPath + " ist schon vorhanden; sie wird nicht \xFC" "berschrieben.");
    }
    if (!IsMissing(files.LastError())) FailWithPlatformError(files);

    std::string readError;
    std::unique_ptr<InputFile> in = files.OpenRead(request.path, 0, readError);
    if (!in) FailTextCommand(readError);
    std::unique_ptr<OutputFile> out = files.OpenNew(tempPath);
    if (!out) FailWithPlatformError(files);
    // From here on every way out but success closes and removes the temporary file and leaves
    // the original alone.
    TempFileGuard guard{files, tempPath, out};
    const std::string writeFailed = "Die Hilfsdatei " + tempPath + " konnte nicht vollst\xE4ndig geschrieben werden.";

    const std::string upperPattern = UpperCase(request.pattern);
    auto isTarget = [&](int64_t number, const std::string& line) {
        if (request.line != 0) return number == request.line;
        return MatchesPattern(UpperCase(line), upperPattern);
    };

    ChunkWriter writer(*out);
    ByteReader reader(std::move(in), 0);
    std::string line;
    LineEnding ending = LineEnding::kNone;
    LineEnding lastEnding = LineEnding::kCrLf;
    int64_t number = 0;
    bool edited = false;
    while (writer.Ok() && reader.ReadLine(line, &ending)) {
        ++number;
        lastEnding = ending;
        if (edited || !isTarget(number, line)) {
            writer.Put(line);
            writer.Put(LineEndingBytes(ending));
            continue;
        }
        edited = true;
        switch (request.mode) {
        case 'H':
            writer.Put(line);
            writer.Put(ending == LineEnding::kNone ? kCrLf : LineEndingBytes(ending));
            writer.Put(request.text);
            writer.Put(kCrLf);
            break;
        case 'R':
            // An empty text removes the line.
            if (!request.text.empty()) {
                writer.Put(request.text);
                writer.Put(kCrLf);
            }
            break;
        default:  // 'V'
            writer.Put(request.text);
            writer.Put(kCrLf);
            writer.Put(line);
            writer.Put(LineEndingBytes(ending));
            break;
        }
    }
    if (!writer.Ok()) FailTextCommand(writeFailed);
    // A read that stops before the end the file had is a read error, not the file's end.
    if (reader.Position() < status.size) FailTextCommand("Die Datei " + request.path + " konnte nicht vollst\xE4ndig gelesen werden.");
    if (!edited && request.line != 0 && number + 1 == request.line) {
        if (lastEnding == LineEnding::kNone) writer.Put(kCrLf);
        writer.Put(request.text);
        writer.Put(kCrLf);
        edited = true;
    }
    if (!writer.Finish()) FailTextCommand(writeFailed);
    // Both files are closed before the temporary one takes the original's place.
    out.reset();
    reader.Close();
    if (!edited) return;  // the guard removes the unchanged copy
    if (!files.Replace(tempPath, request.path)) FailWithPlatformError(files);
    guard.armed = false;
}

void WriteText(Runtime& rt, const WriteRequest& request) {
    FileSystem& files = rt.host.Files();
    // The read command's memory of this file is outdated by whatever happens here.
    if (!rt.lineIndex.key.empty() && UpperFileName(rt.lineIndex.key) == UpperFileName(request.path)) {
        rt.lineIndex.Clear();
    }
    const std::optional<FileStatus> status = files.StatusOf(request.path);
    // A read-only file is refused here because not every platform refuses it: Wine, for one,
    // renames over it and opens it for appending.
    if (status && (status->attributes & attr::kReadOnly) && !(status->attributes & attr::kDirectory)) {
        FailTextCommand("Die Datei " + request.path + " ist schreibgesch\xFCtzt.");
    }
    if ((!status && IsMissing(files.LastError())) || request.recreate) {
        WriteWhole(files, files.OpenNew(request.path), request.text + std::string(kCrLf), request.path);
        return;
    }
    const FileStatus known = status.value_or(FileStatus{});
    switch (request.mode) {
    case 'A': AppendLine(files, request, known.size); return;
    case 'P': WriteAtPosition(files, request); return;
    default: EditLines(files, request, known); return;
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
        ShowFailure(rt, "Nicht gen\xFCgend Arbeitsspeicher.", kWriteHeading);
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
