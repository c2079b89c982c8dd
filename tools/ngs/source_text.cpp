/*
 * Converts a ScriptImage to readable UTF-8 source and back. WriteSource writes one source line per
 * script line, with marks in front for scrambled lines and at the end for a lone CR or a missing
 * line end. Control bytes appear as control-picture characters, followed by the ending empty line
 * and an optional raw-area line. ReadSource first splits the text into lines with one line-end
 * style, then removes the marks and decodes each line to Windows-1252 through DecodeLineText. It
 * refuses any line the loader would read differently from what the source shows. Only the raw-area
 * file's name is parsed, never the area bytes.
 */
#include "ngs/source_text.h"

#include <cstdio>

#include "core/cp1252.h"
#include "start/scramble.h"

namespace nudge::author {
namespace {

// Control byte b is shown as U+2400+b, so 0x0A becomes U+240A and 0x00 becomes U+2400.
constexpr char32_t kControlPictures = 0x2400;  // "␀": the picture of control character 0
constexpr char32_t kMarkOpen = 0x27E6;         // "⟦"

void AppendLineText(std::string& out, std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // TAB stays literal. Every byte from 0x20 up maps through the Windows-1252 table.
        if (byte < 0x20 && byte != '\t') {
            AppendUtf8(out, kControlPictures + byte);
        } else {
            AppendUtf8(out, Cp1252ToCodePoint(byte));
        }
    }
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string CodePointName(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The Windows-1252 bytes of one line's text (marks already taken off).
bool DecodeLineText(std::string_view text, std::string& out, std::string& fault) {
    out.clear();
    for (size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = NextUtf8CodePoint(text, at);
        if (!c) {
            fault = "kein gültiges UTF-8";
            return false;
        }
        // A literal control character is refused, and the message names the picture to write
        // instead, e.g. U+000A → U+240A.
        if (*c < 0x20 && *c != '\t') {
            fault = "Steuerzeichen " + CodePointName(*c) + " im Text; es wird als " +
                    CodePointName(kControlPictures + *c) + " geschrieben";
            return false;
        }
        // A lone CR is itself a line end (LineEnding::kCr), so its picture is allowed only as the
        // trailing mark, which ReadSource removes before this call.
        if (*c == kControlPictures + '\r') {
            fault = "\"\u240D\" (CR) steht nur am Zeilenende";
            return false;
        }
        // The other pictures U+2400..U+241F turn back into bytes 0x00..0x1F.
        if (*c >= kControlPictures && *c < kControlPictures + 0x20) {
            out.push_back(static_cast<char>(*c - kControlPictures));
            continue;
        }
        // "⟦" has no Windows-1252 byte in any case. Catching it here gives a message about a mark
        // instead of a missing character.
        if (*c == kMarkOpen) {
            fault = "unbekannte Markierung \"\u27E6\"";
            return false;
        }
        const std::optional<unsigned char> byte = CodePointToCp1252(*c);
        if (!byte) {
            std::string shown;
            AppendUtf8(shown, *c);
            fault = "das Zeichen \"" + shown + "\" (" + CodePointName(*c) + ") gibt es in Windows-1252 nicht";
            return false;
        }
        out.push_back(static_cast<char>(*byte));
    }
    return true;
}

bool IsScrambleMarker(char c) { return c == scramble::kReflectMarker || c == scramble::kRotateMarker; }

} // namespace

std::string WriteSource(const ScriptImage& image, const std::string& rawAreaFile) {
    std::string out;
    if (image.utf8) {
        out += kMarkUtf8;
        out += '\n';
    }
    for (size_t i = 0; i < image.lines.size(); ++i) {
        const ScriptLine& line = image.lines[i];
        if (line.scramble == scramble::kReflectMarker) out += kMarkReflect;
        if (line.scramble == scramble::kRotateMarker) out += kMarkRotate;
        AppendLineText(out, line.text);
        if (line.ending == LineEnding::kCr) out += kMarkLoneCr;
        if (line.ending == LineEnding::kNone) out += kMarkNoLineEnd;
        out += '\n';
    }
    // The empty line carries the lone-CR mark when the text ended with a lone CR. The raw-area
    // line can only follow it.
    if (image.hasTextEnd) {
        if (image.textEnd == LineEnding::kCr) out += kMarkLoneCr;
        out += '\n';
        if (!rawAreaFile.empty()) {
            out += kMarkRawArea;
            out += rawAreaFile;
            out += '\n';
        }
    }
    return out;
}

bool ReadSource(std::string_view text, ParsedSource& out, int& faultLine, std::string& fault) {
    out = ParsedSource{};
    faultLine = 1;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        fault = "die Quelle beginnt mit einer Byte-Reihenfolge-Marke (BOM); bitte als UTF-8 ohne BOM speichern";
        return false;
    }
    // The source lines: LF or CR LF, the same throughout.
    std::vector<std::string_view> lines;
    int crlfLines = 0;
    int lfLines = 0;
    // Splitting example: "a\r\nb" gives "a" and "b". A final "\n" adds no extra empty line because
    // the loop stops at the end of the text. A last line without "\n" keeps any trailing CR, which
    // then reaches DecodeLineText and fails there. The first line whose style differs from the
    // earlier ones is reported.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!last) {
            const bool crlf = !line.empty() && line.back() == '\r';
            if (crlf) line.remove_suffix(1);
            (crlf ? crlfLines : lfLines)++;
            if (crlfLines > 0 && lfLines > 0) {
                faultLine = static_cast<int>(lines.size()) + 1;
                fault = "gemischte Zeilenenden (LF und CR LF); die Quelle braucht durchgehend eine Art";
                return false;
            }
        }
        lines.push_back(line);
        at = last ? end : end + 1;
    }

    ScriptImage& image = out.image;
    size_t i = 0;
    if (!lines.empty() && lines[0] == kMarkUtf8) {
        image.utf8 = true;
        out.firstScriptLine = 2;
        ++i;
    }
    bool sawNoLineEnd = false;
    for (; i < lines.size(); ++i) {
        faultLine = static_cast<int>(i) + 1;
        std::string_view line = lines[i];
        if (image.hasTextEnd) {
            // Behind the empty line: one "⟦Anhang⟧" line at most, blank lines are passed over.
            if (line.empty()) continue;
            // Only the first raw-area line is taken. A second one, or one with an empty name,
            // falls through to the fault. The name is validated by decoding but stored as the
            // original UTF-8.
            if (line.substr(0, kMarkRawArea.size()) == kMarkRawArea && out.rawAreaFile.empty()) {
                // A file name: text without control characters or marks.
                std::string checked;
                if (!DecodeLineText(line.substr(kMarkRawArea.size()), checked, fault)) return false;
                out.rawAreaFile = std::string(line.substr(kMarkRawArea.size()));
                out.rawAreaLine = faultLine;
                if (!out.rawAreaFile.empty()) continue;
            }
            fault = "nach der Leerzeile, die den Skripttext beendet, steht nur \"\u27E6Anhang\u27E7 DATEI\"";
            return false;
        }
        if (sawNoLineEnd) {
            // i is 0-based for the current line, so it is the 1-based number of the previous line,
            // which carries the mark.
            faultLine = static_cast<int>(i);
            fault = "\"\u27E6ohne Zeilenende\u27E7\" steht nur an der letzten Zeile";
            return false;
        }
        ScriptLine entry;
        // At most one front mark and one end mark are taken off, in that order. Any further mark
        // text stays in the line and fails in DecodeLineText.
        if (line.substr(0, kMarkReflect.size()) == kMarkReflect) {
            entry.scramble = scramble::kReflectMarker;
            line.remove_prefix(kMarkReflect.size());
        } else if (line.substr(0, kMarkRotate.size()) == kMarkRotate) {
            entry.scramble = scramble::kRotateMarker;
            line.remove_prefix(kMarkRotate.size());
        }
        if (EndsWith(line, kMarkLoneCr)) {
            entry.ending = LineEnding::kCr;
            line.remove_suffix(kMarkLoneCr.size());
        } else if (EndsWith(line, kMarkNoLineEnd)) {
            entry.ending = LineEnding::kNone;
            line.remove_suffix(kMarkNoLineEnd.size());
            sawNoLineEnd = true;
        }
        if (!DecodeLineText(line, entry.text, fault)) return false;
        // An empty plain line ends the text. An empty scrambled line instead fails the
        // three-character rule below.
        if (entry.text.empty() && entry.scramble == 0) {
            if (entry.ending == LineEnding::kNone) {
                fault = "eine leere Zeile hat immer ein Zeilenende";
                return false;
            }
            image.hasTextEnd = true;
            image.textEnd = entry.ending;
            continue;
        }
        if (entry.scramble != 0 && entry.text.size() < 3) {
            fault = "eine verschlüsselte Zeile braucht mindestens drei Zeichen; kürzere liest der Lader unverschlüsselt";
            return false;
        }
        // Example: a plain "@abc" would be unscrambled by the loader. A plain "@ab" stays plain,
        // because lines shorter than four are read unscrambled.
        if (entry.scramble == 0 && entry.text.size() >= 4 && IsScrambleMarker(entry.text[0])) {
            fault = "der Lader liest eine Zeile, die mit \"@\" oder \"³\" beginnt, als verschlüsselt; "
                    "so eine Zeile bekommt \"\u27E6@\u27E7 \" oder \"⟦³⟧ \" vorn";
            return false;
        }
        // entry.text is non-empty here, because empty plain lines became the text end and
        // scrambled lines have at least three characters. An LF at the start of a plain line after
        // a lone CR would merge into CR LF when the script is read.
        if (!image.lines.empty() && image.lines.back().ending == LineEnding::kCr && entry.text[0] == '\n' &&
            entry.scramble == 0) {
            fault = "ein \"\u240A\" (LF) am Zeilenanfang hinter \"\u240D\" liest der Lader als Teil eines CR LF";
            return false;
        }
        image.lines.push_back(std::move(entry));
    }
    return true;
}

} // namespace nudge::author
