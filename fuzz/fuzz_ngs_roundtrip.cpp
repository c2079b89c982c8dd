// The author tool's round trip on arbitrary bytes, in memory:
//   byte 0 even: the rest is a script. When it reads as one, its source reads back into the same
//                lines, and writing those lines with the embedded files gives the same bytes.
//   byte 0 odd:  the rest is a source. When it reads as one, writing its lines as a source and
//                reading that again gives the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ngs/script_image.h"
#include "ngs/source_text.h"

namespace {

using namespace nudge::author;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool SameLines(const ScriptImage& a, const ScriptImage& b) {
    if (a.utf8 != b.utf8 || a.hasTextEnd != b.hasTextEnd || a.lines.size() != b.lines.size()) return false;
    if (a.hasTextEnd && a.textEnd != b.textEnd) return false;
    for (size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].text != b.lines[i].text || a.lines[i].scramble != b.lines[i].scramble ||
            a.lines[i].ending != b.lines[i].ending) {
            return false;
        }
    }
    return true;
}

void ScriptRoundTrip(const std::string& script) {
    ScriptImage image;
    std::string error;
    if (!ReadScriptImage(script, image, error)) return;
    const auto files = SplitEmbeddedArea(image.area, EmbeddedNames(image).size());
    const bool raw = image.hasTextEnd && !files;
    const std::string source = WriteSource(image, raw ? "anhang.bin" : "");

    ParsedSource parsed;
    int line = 0;
    Check(ReadSource(source, parsed, line, error));
    Check(SameLines(parsed.image, image));
    Check(parsed.rawAreaFile == (raw ? "anhang.bin" : ""));
    if (parsed.image.hasTextEnd) {
        if (raw) {
            parsed.image.area = image.area;
        } else {
            for (const std::string& file : *files) {
                parsed.image.area += LengthPrefix(static_cast<uint32_t>(file.size())) + file;
            }
        }
    }
    Check(WriteScriptImage(parsed.image) == script);
}

void SourceRoundTrip(const std::string& text) {
    ParsedSource first;
    int line = 0;
    std::string error;
    if (!ReadSource(text, first, line, error)) return;
    ParsedSource second;
    Check(ReadSource(WriteSource(first.image, first.rawAreaFile), second, line, error));
    Check(SameLines(first.image, second.image));
    Check(first.rawAreaFile == second.rawAreaFile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        ScriptRoundTrip(rest);
    } else {
        SourceRoundTrip(rest);
    }
    return 0;
}
