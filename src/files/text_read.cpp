#include "files/text_files.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>

#include "core/limits.h"
#include "core/runtime.h"
#include "core/text.h"
#include "core/wildcard.h"
#include "files/line_index.h"
#include "files/text_file_failure.h"
#include "services/byte_reader.h"
#include "services/locate_file.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

constexpr const char* kReadHeading = "beim Lesen aus Datei";

// Files up to this size (up to the last line indexed) are held in memory by the line index;
// longer ones are indexed by offsets only and each line is read from the disk.
constexpr uint64_t kHeldBytesLimit = 8 * 1024 * 1024;

// A read whose result would be longer than a value may be fails before the result is made.
[[noreturn]] void FailTooLong() { FailTextCommand(kOutOfMemoryText); }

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
ReadResult ReadBytes(Runtime& rt, const std::string& path, uint64_t size, const ReadRequest& request) {
    FileSystem& files = rt.host.Files();
    const auto offset = static_cast<uint64_t>(request.offset);
    if (offset > size) FailTextCommand("Die Leseposition liegt hinter dem Ende der Datei.");
    const uint64_t length = std::min<uint64_t>(static_cast<uint64_t>(request.length), size - offset + 1);
    if (length > rt.maxValueLength) FailTooLong();
    ByteReader reader(OpenOrThrow(files, path, offset - 1), offset - 1);
    ReadResult result;
    result.text.resize(static_cast<size_t>(length));
    const size_t got = reader.Read(result.text.data(), result.text.size());
    result.text.resize(got);
    result.atEnd = offset - 1 + got >= size;
    return result;
}

// Line mode with a pattern: the lines are read from the first until line Z or a line that
// matches, at most kMaxLinesRead of them. A line longer than a value may be can be neither
// tested nor given, and it might be the answer: the read fails when it meets one before the
// answer, instead of passing it over and answering with a later line.
ReadResult ReadMatchingLine(Runtime& rt, const std::string& path, const ReadRequest& request) {
    ByteReader reader(OpenOrThrow(rt.host.Files(), path, 0), 0);
    const std::string upperPattern = UpperCase(request.pattern);
    ReadResult result;
    std::string line;
    LineEnding ending = LineEnding::kNone;
    for (int number = 1; number <= kMaxLinesRead; ++number) {
        const LineRead read = reader.ReadLine(line, rt.maxValueLength, &ending);
        if (read == LineRead::kEnd) break;
        if (read == LineRead::kCut) FailTooLong();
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
    ByteReader reader(OpenOrThrow(files, path, 0), 0);
    LineIndex fresh;
    fresh.starts.push_back(0);
    fresh.holdsBytes = true;
    std::string line;
    LineEnding ending = LineEnding::kNone;
    while (fresh.Lines() < static_cast<size_t>(kMaxLinesRead)) {
        // A line is kept only as far as the held bytes may still grow; once the file is not
        // held, lines are counted without keeping their text, so a line of any length costs
        // no more than the reader's buffer.
        const size_t room = fresh.holdsBytes ? static_cast<size_t>(kHeldBytesLimit) - fresh.bytes.size() : 0;
        const LineRead read = reader.ReadLine(line, room, &ending);
        if (read == LineRead::kEnd) break;
        fresh.starts.push_back(reader.Position());
        if (!fresh.holdsBytes) continue;
        if (read == LineRead::kCut || reader.Position() > kHeldBytesLimit) {
            fresh.holdsBytes = false;
            std::string().swap(fresh.bytes);
            continue;
        }
        fresh.bytes += line;
        fresh.bytes += LineEndingBytes(ending);
    }
    fresh.endAfterLast = reader.AtEnd();
    fresh.key = key;
    fresh.directory = directory;
    fresh.size = status.size;
    fresh.lastWrite = status.lastWrite;
    index = std::move(fresh);
}

std::string_view WithoutLineEnd(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") {
        bytes.remove_suffix(2);
    } else if (!bytes.empty() && bytes.back() == '\r') {
        bytes.remove_suffix(1);
    }
    return bytes;
}

// Line mode by number (or without Z and T, which reads up to the limit and finds nothing),
// through the line index.
ReadResult ReadNumberedLine(Runtime& rt, const std::string& path, const FileStatus& status, int16_t lineNumber) {
    FileSystem& files = rt.host.Files();
    LineIndex& index = rt.State<LineIndex>();
    IndexLines(files, index, path, status);
    ReadResult result;
    const size_t lines = index.Lines();
    if (lineNumber < 1 || static_cast<size_t>(lineNumber) > lines) {
        result.atEnd = index.endAfterLast;
        return result;
    }
    const uint64_t begin = index.starts[lineNumber - 1];
    const uint64_t end = index.starts[lineNumber];
    // The line and its end (at most two bytes) lie between the offsets: a line that cannot
    // fit a value is refused before any of it is read.
    if (end - begin > static_cast<uint64_t>(rt.maxValueLength) + 2) FailTooLong();
    if (index.holdsBytes) {
        const std::string_view held = std::string_view(index.bytes).substr(static_cast<size_t>(begin));
        const std::string_view line = WithoutLineEnd(held.substr(0, static_cast<size_t>(end - begin)));
        if (line.size() > rt.maxValueLength) FailTooLong();
        result.text.assign(line);
    } else {
        ByteReader reader(OpenOrThrow(files, path, begin), begin);
        if (reader.ReadLine(result.text, rt.maxValueLength, nullptr) == LineRead::kCut) FailTooLong();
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
        if (!status) FailWithPlatformError(files);
        ReadResult result;
        if (request.offset > 0 && request.length > 0) {
            result = ReadBytes(rt, path, status->size, request);
        } else if (!request.pattern.empty()) {
            result = ReadMatchingLine(rt, path, request);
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
        SetVariable(rt, name, std::string());
        ShowFailure(rt, kOutOfMemoryText, kReadHeading);
    }
    return Flow::Next;
}

} // namespace

void RegisterTextReadCommand(CommandTable& table) { table.Register(47, &ReadTextCommand); }

} // namespace nudge
