/*
 * Converts between the bytes of a script file and the ScriptImage picture. ReadScriptImage strips
 * a UTF-8 mark or refuses UTF-16. It then reads lines with ByteReader over the bytes in memory,
 * unscrambles each line and records its marker and line end. It stops at the first empty line and
 * keeps every byte behind it as the area. WriteScriptImage undoes these steps in reverse order.
 * The remaining functions treat the area as length-prefixed files named by the ":" lines.
 */
#include "ngs/script_image.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/cp1252.h"
#include "start/scramble.h"

namespace nudge::author {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The script bytes as the file the line reader reads from.
class MemoryFile : public InputFile {
public:
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
    // Copies at most the bytes that remain and returns 0 once at_ reaches the end, which ends the
    // reader's input.
    size_t Read(char* buffer, size_t size) override {
        const size_t n = std::min(size, bytes_.size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// UTF-16 shows as a byte-order mark of its own, or without one as a NUL in every second byte
// of the first eight, which no Windows-1252 script has (the loader's own test).
bool LooksLikeUtf16(std::string_view bytes) {
    // Example: "A\0B\0" has a NUL in every odd byte and counts as little-endian. Fewer than four
    // bytes never count. With an odd length, the last byte is not examined.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return true;
    const std::string_view head = bytes.substr(0, 8);
    if (head.size() < 4) return false;
    bool littleEnd = true;
    bool bigEnd = true;
    for (size_t i = 0; i + 1 < head.size(); i += 2) {
        littleEnd = littleEnd && head[i] != '\0' && head[i + 1] == '\0';
        bigEnd = bigEnd && head[i] == '\0' && head[i + 1] != '\0';
    }
    return littleEnd || bigEnd;
}

} // namespace

bool ReadScriptImage(std::string_view bytes, ScriptImage& image, std::string& error) {
    image = ScriptImage{};
    // The mark is cut off before lines are read, so reader.Position() later counts from behind it.
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        image.utf8 = true;
        bytes.remove_prefix(kUtf8Mark.size());
    } else if (LooksLikeUtf16(bytes)) {
        error = "ist als Unicode (UTF-16) gespeichert; der Lader liest es nicht";
        return false;
    }
    ByteReader reader(std::make_unique<MemoryFile>(bytes), 0);
    std::string line;
    std::string decoded;
    LineEnding ending = LineEnding::kNone;
    while (reader.ReadLine(line, &ending)) {
        // Only the first empty line ends the text. Its line end is kept so writing reproduces it.
        if (line.empty()) {
            image.hasTextEnd = true;
            image.textEnd = ending;
            break;
        }
        if (image.utf8) {
            if (!Utf8ToCp1252(line, decoded)) {
                error = "Zeile " + std::to_string(image.lines.size() + 1) +
                        " ist kein gültiges UTF-8 oder enthält Zeichen, die es in Windows-1252 nicht gibt";
                return false;
            }
            line.swap(decoded);
        }
        ScriptLine entry;
        // The loader's own rule decides whether the line is scrambled.
        const std::string stored = line;
        UnscrambleLine(line);
        if (line.size() != stored.size()) entry.scramble = stored[0];
        entry.text = std::move(line);
        entry.ending = ending;
        image.lines.push_back(std::move(entry));
    }
    // Position is just behind the empty line's line end. Every later byte is kept unchanged as the
    // area.
    if (image.hasTextEnd) image.area.assign(bytes.substr(static_cast<size_t>(reader.Position())));
    return true;
}

std::string WriteScriptImage(const ScriptImage& image) {
    std::string out;
    if (image.utf8) out += kUtf8Mark;
    for (const ScriptLine& line : image.lines) {
        // Scrambling works on the Windows-1252 text, before any UTF-8 conversion, which mirrors
        // the reading order.
        const std::string stored = line.scramble != 0 ? ScrambleLine(line.text, line.scramble) : line.text;
        out += image.utf8 ? Cp1252ToUtf8(stored) : stored;
        out += LineEndingBytes(line.ending);
    }
    if (image.hasTextEnd) {
        out += LineEndingBytes(image.textEnd);
        out += image.area;
    }
    return out;
}

std::vector<std::string> EmbeddedNames(const ScriptImage& image) {
    std::vector<std::string> names;
    for (const ScriptLine& line : image.lines) {
        if (!line.text.empty() && line.text[0] == ':') names.push_back(line.text.substr(1));
    }
    return names;
}

std::optional<std::vector<std::string>> SplitEmbeddedArea(std::string_view area, size_t nameCount) {
    std::vector<std::string> files;
    size_t at = 0;
    for (size_t i = 0; i < nameCount; ++i) {
        // Because at never exceeds area.size(), the subtraction cannot wrap. Four bytes must
        // remain for each length.
        if (area.size() - at < 4) return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(area.data() + at);
        // Little-endian: the bytes 05 01 00 00 give 0x105 = 261.
        const uint32_t length = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        at += 4;
        // The loader reads the length as signed: a negative one ends its extraction.
        if (length > 0x7FFFFFFFu || area.size() - at < length) return std::nullopt;
        files.emplace_back(area.substr(at, length));
        at += length;
    }
    // Leftover bytes make the whole split fail, so the caller keeps the area raw. With nameCount
    // 0, only an empty area splits, into no files.
    if (at != area.size()) return std::nullopt;
    return files;
}

std::string LengthPrefix(uint32_t n) {
    // Low byte first: 261 gives "\x05\x01\x00\x00", the layout SplitEmbeddedArea reads back.
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
            static_cast<char>(n >> 24 & 0xFF)};
}

} // namespace nudge::author
