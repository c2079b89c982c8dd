#include "files/text_files.h"

#include <algorithm>
#include <new>
#include <optional>

#include "core/message_commands.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "core/wildcard.h"
#include "files/line_reader.h"
#include "start/locate_file.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"
#include "vars/variable_table.h"

namespace nudge {
namespace {

constexpr const char* kFailureText = "Fehlschlag";
constexpr const char* kWriteHeading = "beim Schreiben in Datei";
constexpr const char* kReadHeading = "beim Lesen aus Datei";

// Files up to this size (up to the last line indexed) are held in memory by the line index;
// longer ones are indexed by offsets only and each line is read from the disk.
constexpr uint64_t kHeldBytesLimit = 8 * 1024 * 1024;
// Writes to the temporary file go out in pieces of this size.
constexpr size_t kWriteChunk = 64 * 1024;

// A failing step of a text-file command; `description` is shown under the failure text.
struct TextFileFailure {
    std::string description;
};

[[noreturn]] void Fail(std::string description) { throw TextFileFailure{std::move(description)}; }

[[noreturn]] void FailWithLastError(FileSystem& files) { Fail(files.LastError().text); }

void ShowFailure(Runtime& rt, const std::string& description, const char* heading) {
    rt.errorPending = true;
    rt.errorText = description;
    ShowErrorMessage(rt, kFailureText, heading, 0);
}

int16_t OptionInt16(Runtime& rt, const std::string& value) {
    const std::optional<int16_t> number = RoundToInt16(Evaluate(rt, value));
    if (!number) Fail("\xDC" "berlauf");
    return *number;
}

int32_t OptionInt32(Runtime& rt, const std::string& value) {
    const std::optional<int32_t> number = RoundToInt32(Evaluate(rt, value));
    if (!number) Fail("\xDC" "berlauf");
    return *number;
}

bool IsMissing(const FileError& error) {
    return error.kind == FileFailure::FileNotFound || error.kind == FileFailure::PathNotFound;
}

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
    if (!out) FailWithLastError(files);
    if (!out->Write(bytes) || !out->Flush()) Fail("Die Datei " + path + " konnte nicht vollst\xE4ndig geschrieben werden.");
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
    if (!in) Fail(error);
    char c = 0;
    if (in->Read(&c, 1) != 1) Fail("Die Datei " + path + " konnte nicht gelesen werden.");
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
    if (request.offset == 0) Fail("Falsche Datensatznummer");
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
        Fail("Die Hilfsdatei " + tempPath + " ist schon vorhanden; sie wird nicht \xFC" "berschrieben.");
    }
    if (!IsMissing(files.LastError())) FailWithLastError(files);

    std::string readError;
    std::unique_ptr<InputFile> in = files.OpenRead(request.path, 0, readError);
    if (!in) Fail(readError);
    std::unique_ptr<OutputFile> out = files.OpenNew(tempPath);
    if (!out) FailWithLastError(files);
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
    LineReader reader(*in);
    std::string line;
    LineEnding ending = LineEnding::kNone;
    LineEnding lastEnding = LineEnding::kCrLf;
    int64_t number = 0;
    bool edited = false;
    while (writer.Ok() && reader.Next(line, ending)) {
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
    if (!writer.Ok()) Fail(writeFailed);
    // A read that stops before the end the file had is a read error, not the file's end.
    if (reader.Offset() < status.size) Fail("Die Datei " + request.path + " konnte nicht vollst\xE4ndig gelesen werden.");
    if (!edited && request.line != 0 && number + 1 == request.line) {
        if (lastEnding == LineEnding::kNone) writer.Put(kCrLf);
        writer.Put(request.text);
        writer.Put(kCrLf);
        edited = true;
    }
    if (!writer.Finish()) Fail(writeFailed);
    // Both files are closed before the temporary one takes the original's place.
    out.reset();
    in.reset();
    if (!edited) return;  // the guard removes the unchanged copy
    if (!files.Replace(tempPath, request.path)) FailWithLastError(files);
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
        Fail("Die Datei " + request.path + " ist schreibgesch\xFCtzt.");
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

// --- Command 47 --------------------------------------------------------------------------------

struct ReadRequest {
    int16_t line = 0;          // Z
    std::string pattern;       // T
    int32_t offset = 0;        // O
    int32_t length = 0;        // L
};

// What a read gives: the text, and whether the file's end was reached behind it.
struct ReadResult {
    std::string text;
    bool atEnd = false;
};

// Thrown when the file exists but cannot be read: the variable keeps its value.
struct Unreadable {
    std::string description;
};

std::unique_ptr<InputFile> OpenOrThrow(FileSystem& files, const std::string& path, uint64_t offset) {
    std::string error;
    std::unique_ptr<InputFile> in = files.OpenRead(path, offset, error);
    if (!in) throw Unreadable{error};
    return in;
}

// Byte mode: `length` bytes from byte `offset` on (both counted from 1 and greater than 0),
// as far as the file reaches.
ReadResult ReadBytes(FileSystem& files, const std::string& path, uint64_t size, const ReadRequest& request) {
    const auto offset = static_cast<uint64_t>(request.offset);
    if (offset > size) Fail("Die Leseposition liegt hinter dem Ende der Datei.");
    const uint64_t length = std::min<uint64_t>(static_cast<uint64_t>(request.length), size - offset + 1);
    std::unique_ptr<InputFile> in = OpenOrThrow(files, path, offset - 1);
    ReadResult result;
    result.text.resize(static_cast<size_t>(length));
    size_t got = 0;
    while (got < result.text.size()) {
        const size_t n = in->Read(result.text.data() + got, result.text.size() - got);
        if (n == 0) break;
        got += n;
    }
    result.text.resize(got);
    result.atEnd = offset - 1 + got >= size;
    return result;
}

// Line mode with a pattern: the lines are read from the first until line Z or a line that
// matches, at most kMaxLinesRead of them.
ReadResult ReadMatchingLine(FileSystem& files, const std::string& path, const ReadRequest& request) {
    std::unique_ptr<InputFile> in = OpenOrThrow(files, path, 0);
    LineReader reader(*in);
    const std::string upperPattern = UpperCase(request.pattern);
    ReadResult result;
    std::string line;
    LineEnding ending = LineEnding::kNone;
    for (int number = 1; number <= kMaxLinesRead && reader.Next(line, ending); ++number) {
        if (number == request.line || MatchesPattern(UpperCase(line), upperPattern)) {
            result.text = std::move(line);
            break;
        }
    }
    result.atEnd = reader.AtEnd();
    return result;
}

bool IsRelative(const std::string& path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
    return !drive && path.rfind("\\\\", 0) != 0;
}

// Makes the line index hold `path` as it is now (its first kMaxLinesRead lines).
void IndexLines(FileSystem& files, LineIndex& index, const std::string& path, const FileStatus& status) {
    const std::string key = UpperCase(path);
    // A relative name means another file once the current directory has changed.
    const std::string directory = IsRelative(path) ? UpperCase(files.CurrentDirectory()) : std::string();
    if (index.key == key && index.directory == directory && index.size == status.size &&
        index.lastWrite == status.lastWrite) {
        return;
    }
    index.Clear();
    std::unique_ptr<InputFile> in = OpenOrThrow(files, path, 0);
    LineReader reader(*in);
    LineIndex fresh;
    fresh.starts.push_back(0);
    fresh.holdsBytes = true;
    std::string line;
    LineEnding ending = LineEnding::kNone;
    while (fresh.Lines() < static_cast<size_t>(kMaxLinesRead) && reader.Next(line, ending)) {
        fresh.starts.push_back(reader.Offset());
        if (fresh.holdsBytes && reader.Offset() <= kHeldBytesLimit) {
            fresh.bytes += line;
            fresh.bytes += LineEndingBytes(ending);
        } else if (fresh.holdsBytes) {
            fresh.holdsBytes = false;
            std::string().swap(fresh.bytes);
        }
    }
    fresh.endAfterLast = reader.AtEnd();
    fresh.key = key;
    fresh.directory = directory;
    fresh.size = status.size;
    fresh.lastWrite = status.lastWrite;
    index = std::move(fresh);
}

std::string WithoutLineEnd(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\n' && bytes.size() >= 2 && bytes[bytes.size() - 2] == '\r') {
        bytes.resize(bytes.size() - 2);
    } else if (!bytes.empty() && bytes.back() == '\r') {
        bytes.pop_back();
    }
    return bytes;
}

// Line mode by number (or without Z and T, which reads up to the limit and finds nothing),
// through the line index.
ReadResult ReadNumberedLine(Runtime& rt, const std::string& path, const FileStatus& status, int16_t lineNumber) {
    FileSystem& files = rt.host.Files();
    LineIndex& index = rt.lineIndex;
    IndexLines(files, index, path, status);
    ReadResult result;
    const size_t lines = index.Lines();
    if (lineNumber < 1 || static_cast<size_t>(lineNumber) > lines) {
        result.atEnd = index.endAfterLast;
        return result;
    }
    const uint64_t begin = index.starts[lineNumber - 1];
    const uint64_t end = index.starts[lineNumber];
    if (index.holdsBytes) {
        result.text = WithoutLineEnd(index.bytes.substr(begin, end - begin));
    } else {
        std::unique_ptr<InputFile> in = OpenOrThrow(files, path, begin);
        std::string bytes(static_cast<size_t>(end - begin), '\0');
        size_t got = 0;
        while (got < bytes.size()) {
            const size_t n = in->Read(bytes.data() + got, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
        result.text = WithoutLineEnd(std::move(bytes));
    }
    result.atEnd = static_cast<size_t>(lineNumber) == lines && index.endAfterLast;
    return result;
}

// Command 47: "variable=file|options".
Flow ReadTextCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    FileSystem& files = rt.host.Files();
    std::string path = ctx.text;
    const std::string name = TakeResultVariable(path);
    const std::string options = TakeOptions(path);
    try {
        path = LocateFile(rt, path);
        ReadRequest request;
        int position = 0;
        Option option;
        while (NextOption(options, position, option)) {
            switch (option.letter) {
            case 'Z': request.line = OptionInt16(rt, option.value); break;
            case 'T': request.pattern = option.value; break;
            case 'O': request.offset = OptionInt32(rt, option.value); break;
            case 'L': request.length = OptionInt32(rt, option.value); break;
            default: break;
            }
        }
        const std::optional<FileStatus> status = files.StatusOf(path);
        if (!status) FailWithLastError(files);
        ReadResult result;
        if (request.offset > 0 && request.length > 0) {
            result = ReadBytes(files, path, status->size, request);
        } else if (!request.pattern.empty()) {
            result = ReadMatchingLine(files, path, request);
        } else {
            result = ReadNumberedLine(rt, path, *status, request.line);
        }
        rt.values.endOfFile = result.atEnd;
        SetVariable(rt, name, result.text);
    } catch (const TextFileFailure& failure) {
        SetVariable(rt, name, std::string());
        ShowFailure(rt, failure.description, kReadHeading);
    } catch (const Unreadable& failure) {
        ShowFailure(rt, failure.description, kReadHeading);
    } catch (const std::bad_alloc&) {
        ShowFailure(rt, "Nicht gen\xFCgend Arbeitsspeicher.", kReadHeading);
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

void RegisterTextFileCommands(CommandTable& table) {
    table.Register(8, &WriteTextCommand);
    table.Register(47, &ReadTextCommand);
}

} // namespace nudge
