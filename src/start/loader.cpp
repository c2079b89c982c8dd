#include "start/loader.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "core/cp1252.h"
#include "core/runtime.h"
#include "core/text.h"
#include "services/byte_reader.h"
#include "services/embedded_files.h"
#include "services/locate_file.h"
#include "start/scramble.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {
namespace {

// VB run-time error 63: what a file position of 0 or less reports.
constexpr const char* kBadPositionText = "Falsche Datensatznummer";

bool IsLetter(char c) { return UpperChar(c) != LowerChar(c) || c == '\xDF'; }

// The format version of a "°" line: the leading number, replaced by the reading under the
// user's locale when the text reads as a single-precision number.
float ReadFormatVersion(const std::string& text, const Locale& locale) {
    float version = static_cast<float>(LeadingNumber(text));
    double localeValue = 0;
    if (ParseLocaleNumber(text, locale, localeValue) &&
        std::fabs(localeValue) <= std::numeric_limits<float>::max()) {
        version = static_cast<float>(localeValue);
    }
    return version;
}

Statement ParseStatementLine(std::string line, float formatVersion) {
    Statement st;
    if (line.compare(0, 3, "-- ") == 0) {
        st.flags = Statement::kDisabled;
        line.erase(0, 3);
    }
    std::string text = SplitAtSeparator(line, "\t");
    st.code = RoundToInt32(LeadingNumber(line)).value_or(0);  // a code that does not fit stays 0
    if (formatVersion < 1.2f) {
        if (formatVersion == 0.0f) text = ReplaceAll(text, "~", std::string(1, kPilcrow));
        if (formatVersion < 1.1f && st.code == 36) text += 'R';
    }
    st.text = std::move(text);
    ConvertLegacyStatement(st);
    return st;
}

struct LineEffects {
    ScriptHeader& header;
    bool appendMode;
    float& formatVersion;
    const Locale& locale;
};

// Header lines change the header and the format version; returns false for a statement line.
bool ApplyHeaderLine(const std::string& line, LineEffects& fx) {
    if (line.empty()) return false;
    const std::string rest = line.substr(1);
    switch (line[0]) {
    case '#': fx.header.password = rest; return true;
    case '^': if (!fx.appendMode) fx.header.title = Trim(rest); return true;
    case '$':
        if (!fx.appendMode && fx.header.parameters.empty()) fx.header.parameters = rest;
        return true;
    case '=': if (!fx.appendMode) fx.header.equalsText = rest; return true;
    case 'I': if (!fx.appendMode) fx.header.iText = Trim(rest); return true;
    case kDegree: fx.formatVersion = ReadFormatVersion(rest, fx.locale); return true;
    case ':': fx.header.embeddedNames.push_back(rest); return true;
    case 'V':
        if (line.size() < 2 || !IsLetter(line[1])) return false;
        if (!fx.appendMode) {
            const std::string_view letters = ScriptHeader::kVersionLetters;
            if (const size_t at = letters.find(line[1]); at != std::string_view::npos) {
                fx.header.versionInfo[at] = Trim(line.substr(2));
            }
        }
        return true;
    default: return false;
    }
}

// Drops the code-0 statements at the end; statement 0 stays unless it is the only one.
void TrimTrailingEmptyStatements(StatementTable& table) {
    if (table.empty()) return;
    size_t last = table.size() - 1;
    while (last > 0 && table[last].code == 0) --last;
    if (table.size() == 1 && table[0].code == 0) {
        table.clear();
        return;
    }
    table.resize(last + 1);
}

enum class TextEncoding { kCp1252, kUtf8, kUtf16 };

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// How the script's text is stored, from its first bytes. Scripts are Windows-1252; an editor
// that saves UTF-8 puts a byte-order mark in front, one that saves UTF-16 a mark of its own.
// UTF-16 without a mark shows as a NUL in every second byte, which no Windows-1252 script has.
TextEncoding SniffEncoding(InputFile& file) {
    char head[8] = {};
    size_t got = 0;
    while (got < sizeof head) {
        const size_t n = file.Read(head + got, sizeof head - got);
        if (n == 0) break;
        got += n;
    }
    const std::string_view bytes(head, got);
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) return TextEncoding::kUtf8;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return TextEncoding::kUtf16;
    if (bytes.size() >= 4) {
        bool littleEnd = true;  // text, NUL, text, NUL...
        bool bigEnd = true;     // NUL, text, NUL, text...
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            littleEnd = littleEnd && bytes[i] != '\0' && bytes[i + 1] == '\0';
            bigEnd = bigEnd && bytes[i] == '\0' && bytes[i + 1] != '\0';
        }
        if (littleEnd || bigEnd) return TextEncoding::kUtf16;
    }
    return TextEncoding::kCp1252;
}

} // namespace

bool IsHeaderLine(const std::string& line) {
    ScriptHeader header;
    float version = 0.0f;
    const Locale locale{};
    LineEffects fx{header, true, version, locale};
    return ApplyHeaderLine(line, fx);
}

Statement ReadStatementLine(std::string line, float formatVersion) {
    return ParseStatementLine(std::move(line), formatVersion);
}

void ConvertLegacyStatement(Statement& statement) {
    if (statement.code != 9) return;
    statement.code = 3;
    const size_t bar = statement.text.find('|');
    if (bar == std::string::npos) {
        statement.text += "|F3";
    } else {
        statement.text.replace(bar + 1, std::string::npos, "F3");
    }
}

bool LoadScript(Runtime& rt, const std::string& name, int32_t start) {
    if (name.empty()) return false;

    const std::string path = LocateFile(rt, name);
    if (!PathExists(rt, path)) {
        rt.host.ShowMessage("Skript\r\n" + name + "\r\nnicht gefunden!", "Ladefehler", mb::kIconExclamation);
        return false;
    }

    const bool appendMode = start < 0;
    if (!appendMode) rt.statements.clear();

    std::string error;
    std::unique_ptr<InputFile> file;
    const uint64_t offset = appendMode ? 0 : static_cast<uint64_t>(start) - 1;
    if (start == 0) {
        error = kBadPositionText;
    } else {
        file = rt.host.Files().OpenRead(path, offset, error);
    }
    if (!file) {
        rt.host.ShowMessage(error, "Fehler beim Laden!", mb::kIconStop);
        return false;
    }
    const TextEncoding encoding = SniffEncoding(*file);
    if (encoding == TextEncoding::kUtf16) {
        rt.host.ShowMessage("Skript\r\n" + name + "\r\nist als Unicode (UTF-16) gespeichert und kann nicht gelesen werden.\r\n"
                            "Bitte als ANSI-Text (Windows-1252) speichern.",
                            "Ladefehler", mb::kIconExclamation);
        return false;
    }
    // The sniffing read the first bytes; the text starts behind a UTF-8 byte-order mark.
    const uint64_t textStart = offset + (encoding == TextEncoding::kUtf8 ? kUtf8Mark.size() : 0);
    file = rt.host.Files().OpenRead(path, textStart, error);
    if (!file) {
        rt.host.ShowMessage(error, "Fehler beim Laden!", mb::kIconStop);
        return false;
    }
    ByteReader reader(std::move(file), textStart);

    rt.header = ScriptHeader{};
    rt.header.path = path;
    rt.header.title = path;
    float formatVersion = 0.0f;
    const Locale locale = rt.host.UserLocale();
    LineEffects fx{rt.header, appendMode, formatVersion, locale};

    bool sawEmptyLine = false;
    std::string line;
    std::string decoded;
    int lineNumber = 0;
    const size_t statementsBefore = rt.statements.size();
    while (reader.ReadLine(line)) {
        ++lineNumber;
        if (line.empty()) {
            sawEmptyLine = true;
            break;
        }
        if (static_cast<int>(rt.statements.size()) > kMaxStatementNumber) {
            // The table is full. The rest of the script text is passed over up to its empty
            // line, so that the embedded files behind it are still found where they are.
            continue;
        }
        if (encoding == TextEncoding::kUtf8) {
            // Run nothing rather than a statement with garbled names and paths.
            if (!Utf8ToCp1252(line, decoded)) {
                rt.statements.resize(statementsBefore);
                rt.host.ShowMessage("Skript\r\n" + name + "\r\nZeile " + std::to_string(lineNumber) +
                                        " ist kein g\xFCltiges UTF-8 oder enth\xE4lt Zeichen, die es in "
                                        "Windows-1252 nicht gibt.",
                                    "Ladefehler", mb::kIconExclamation);
                return false;
            }
            line.swap(decoded);
        }
        UnscrambleLine(line);
        if (ApplyHeaderLine(line, fx)) continue;
        rt.statements.push_back(ParseStatementLine(std::move(line), formatVersion));
    }

    if (sawEmptyLine && !reader.AtEnd() && start >= 1) {
        ExtractEmbeddedFiles(rt, path, reader.Position());
    }

    TrimTrailingEmptyStatements(rt.statements);
    rt.randomSeed = static_cast<uint32_t>(rt.host.SecondsSinceMidnight());
    return true;
}

} // namespace nudge
