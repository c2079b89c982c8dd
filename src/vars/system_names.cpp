#include "vars/system_names.h"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "core/name_chain.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "services/version.h"
#include "services/window_titles.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"
#include "vars/params.h"
#include "vars/system_name_functions.h"

namespace nudge {
namespace {

// The value of a name, or nothing when it cannot be computed (the reference then gives the
// name itself).
using NameFunction = std::optional<std::string> (*)(Runtime&, const NameQuery&);

// The digit at the end of names such as "HEX4"; 0 when there is none.
int DigitsOfName(std::string_view name) {
    const char last = name.empty() ? '\0' : name.back();
    return last >= '1' && last <= '8' ? last - '0' : 0;
}

// Digits of a 32-bit value (two's complement for negative values) in base 16 or 8; with a
// width, zeros in front and only the last `width` digits kept.
std::optional<std::string> InBase(Runtime& rt, const NameQuery& q, unsigned base) {
    const auto value = RoundToInt32(Evaluate(rt, q.upperArgument));
    if (!value) return std::nullopt;
    auto bits = static_cast<uint32_t>(*value);
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[bits % base]);
        bits /= base;
    } while (bits != 0);
    if (const int width = DigitsOfName(q.name); width > 0) {
        if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
        digits = digits.substr(digits.size() - width);
    }
    return digits;
}

std::optional<std::string> Hex(Runtime& rt, const NameQuery& q) { return InBase(rt, q, 16); }
std::optional<std::string> Oct(Runtime& rt, const NameQuery& q) { return InBase(rt, q, 8); }

std::optional<std::string> Bin(Runtime& rt, const NameQuery& q) {
    const int width = q.name == "BIN" ? 16 : DigitsOfName(q.name);
    const auto bits = static_cast<uint32_t>(RoundToInt32(Evaluate(rt, q.upperArgument)).value_or(0));
    std::string out;
    for (int i = width - 1; i >= 0; --i) out += (bits >> i) & 1 ? '1' : '0';
    return out;
}

std::optional<std::string> Ticks(Runtime& rt, const NameQuery&) {
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(rt.host.TickMs())));
}

// "n,text" and "start,count,text": numbers cut off the front at ",", the rest is the text.
// As TakeField(text, ","): the number before the first ",", the text the rest; without a ","
// the number is taken from an empty field and the text stays. Works on a view, so the text
// functions below copy only their result.
std::optional<int32_t> TakeNumber(Runtime& rt, std::string_view& text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return RoundToInt32(Evaluate(rt, std::string_view()));
    const std::string_view field = text.substr(0, comma);
    text.remove_prefix(comma + 1);
    return RoundToInt32(Evaluate(rt, field));
}

std::optional<std::string> Left(Runtime& rt, const NameQuery& q) {
    std::string_view text = q.writtenArgument;
    const auto count = TakeNumber(rt, text);
    if (!count || *count < 0) return std::nullopt;
    return std::string(text.substr(0, static_cast<size_t>(*count)));
}

std::optional<std::string> Right(Runtime& rt, const NameQuery& q) {
    std::string_view text = q.writtenArgument;
    const auto count = TakeNumber(rt, text);
    if (!count || *count < 0) return std::nullopt;
    const auto n = static_cast<size_t>(*count);
    return std::string(n >= text.size() ? text : text.substr(text.size() - n));
}

std::optional<std::string> Middle(Runtime& rt, const NameQuery& q) {
    std::string_view text = q.writtenArgument;
    const auto start = TakeNumber(rt, text);
    const auto count = TakeNumber(rt, text);
    if (!start || !count || *start < 1 || *count < 0) return std::nullopt;
    const auto from = static_cast<size_t>(*start - 1);
    if (from >= text.size()) return std::string();
    return std::string(text.substr(from, static_cast<size_t>(*count)));
}

std::optional<std::string> Ascii(Runtime& rt, const NameQuery& q) {
    const auto value = RoundToInt32(Evaluate(rt, q.upperArgument));
    if (!value) return std::nullopt;
    return std::string(1, static_cast<char>(*value & 0xFF));
}

std::optional<std::string> Compute(Runtime& rt, const NameQuery& q) {
    return WriteDouble(EvaluateValue(rt, q.writtenArgument, 0), rt.locale);
}

std::optional<std::string> Answer(Runtime& rt, const NameQuery&) { return std::to_string(rt.values.lastAnswer); }

std::optional<std::string> AnswerText(Runtime& rt, const NameQuery&) {
    static const char* const words[] = {"OK", "Abbrechen", "Beenden", "Wiederholen", "Ignorieren", "Ja", "Nein"};
    const int answer = rt.values.lastAnswer;
    if (answer < 1 || answer > 7) return std::nullopt;
    return std::string(words[answer - 1]);
}

// The n-th word of the parameters, words separated by single spaces.
std::optional<std::string> CommandWord(Runtime& rt, const NameQuery& q) {
    const auto n = RoundToInt16(LeadingNumber(q.upperArgument));
    if (!n) return std::nullopt;
    if (*n == 0) return std::string();
    std::string rest = rt.header.parameters;
    for (int i = 1; i < *n; ++i) TakeField(rest, " ");
    SplitAtSeparator(rest, " ");
    return rest;
}

std::optional<std::string> CommandLine(Runtime& rt, const NameQuery&) { return rt.header.parameters; }

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Today as "d.m.yyyy"; with a format, the day number, which the format renders as a date.
std::optional<std::string> Today(Runtime& rt, const NameQuery& q) {
    const double now = rt.host.LocalNow();
    if (q.formatted) return std::to_string(static_cast<long long>(std::floor(now)));
    const DateParts d = SplitDate(now);
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

// The time of day as "hh:mm:ss"; with a format, the fraction of the day as a single.
std::optional<std::string> TimeOfDay(Runtime& rt, const NameQuery& q) {
    const double now = rt.host.LocalNow();
    const double fraction = now - std::floor(now);
    if (q.formatted) return WriteSingle(static_cast<float>(fraction), rt.locale);
    const DateParts d = SplitDate(now);
    return TwoDigits(d.hour) + ":" + TwoDigits(d.minute) + ":" + TwoDigits(d.second);
}

// Seconds since midnight, with fractions.
std::optional<std::string> SecondsToday(Runtime& rt, const NameQuery&) {
    return WriteSingle(static_cast<float>(rt.host.SecondsSinceMidnight()), rt.locale);
}

// The directory of the running script, or of the runtime when there is none, ending in "\".
std::optional<std::string> ScriptDirectory(Runtime& rt, const NameQuery&) {
    std::string dir = SplitDirectoryAndName(rt.header.path).directory;
    if (dir.empty()) dir = rt.host.Files().ProgramDir();
    return EnsureTrailingBackslash(dir);
}

std::optional<std::string> WindowsDirectory(Runtime& rt, const NameQuery&) {
    return EnsureTrailingBackslash(rt.host.Files().WindowsDir());
}
std::optional<std::string> SystemDirectory(Runtime& rt, const NameQuery&) {
    return EnsureTrailingBackslash(rt.host.Files().SystemDir());
}
std::optional<std::string> ForegroundTitle(Runtime& rt, const NameQuery&) { return rt.host.ForegroundWindowTitle(); }
std::optional<std::string> Pi(Runtime& rt, const NameQuery&) { return WriteDouble(4 * std::atan(1.0), rt.locale); }
std::optional<std::string> DegreeInRadians(Runtime& rt, const NameQuery&) {
    return WriteDouble(0.017453292, rt.locale);
}
std::optional<std::string> InEditor(Runtime&, const NameQuery&) { return std::string("0"); }
std::optional<std::string> AppVersion(Runtime&, const NameQuery&) { return std::string(kRuntimeVersion); }
std::optional<std::string> WindowThere(Runtime& rt, const NameQuery& q) {
    return std::string(FindWindowByTitle(rt, std::string(q.upperArgument)).empty() ? "0" : "1");
}
std::optional<std::string> DdeCommand(Runtime& rt, const NameQuery&) { return rt.values.lastDdeCommand; }
std::optional<std::string> PopupChoice(Runtime& rt, const NameQuery&) {
    return std::to_string(rt.values.lastPopupChoice);
}

class SystemNames final : public NameProvider {
public:
    SystemNames() {
        // In the order references test them (no two names overlap, so the order only shows
        // where a name belongs).
        names_ = {
            {"HEX", &Hex}, {"OCT", &Oct}, {"BIN", &Bin}, {"TICKS", &Ticks},
            {"LINKS", &Left}, {"RECHTS", &Right}, {"MITTE", &Middle}, {"ASCII", &Ascii},
            {"RECHNE", &Compute}, {"PFAD", &ScriptDirectory}, {"AKTPFAD", &CurrentPath},
            {"SPEZIALVERZEICHNIS", &SpecialFolder}, {"DATUM", &Today}, {"ZEIT", &TimeOfDay},
            {"ANTWORT", &Answer}, {"ANTWORTTEXT", &AnswerText}, {"FARBWAHL", &ColourChoice},
            {"FARBEN", &ScreenColours}, {"LFDZEIT", &SecondsToday}, {"VERZEICHNISWAHL", &FolderChoice},
            {"WINDIR", &WindowsDirectory}, {"WINSYSDIR", &SystemDirectory}, {"WINVERSION", &WindowsVersion},
            {"WINNT", &WindowsNt}, {"CMDLINE", &CommandLine}, {"CMDPARA", &CommandWord},
            {"AKTFENSTER", &ForegroundTitle}, {"PI", &Pi}, {"GRADINRAD", &DegreeInRadians},
            {"CLIPBOARD", &ClipboardText}, {"MULTIMEDIA", &MultimediaText},
            {"MULTIMEDIAFEHLER", &MultimediaError}, {"IMEDITOR", &InEditor}, {"APPVERSION", &AppVersion},
            {"SCHONDA", &AlreadyRunning}, {"TEMPPFAD", &TempPath}, {"TEMPDATEI", &TempFile},
            {"FENSTERDA", &WindowThere}, {"PROGRAMMF\xDCR", &ProgramFor}, {"DDE", &DdeCommand},
            {"DDENAME", &DdeTopic}, {"POPUPMEN\xDC", &PopupChoice}, {"ANZAHLSCHRIFTEN", &FontCount},
            {"SCHRIFT", &FontName}, {"DISKNAME", &DiskName}, {"DISKTYP", &DiskType},
            {"DISKGR\xD6\xDF" "E", &DiskSize}, {"DISKFREI", &DiskFree}, {"ANZAHLDATEIEN", &FileCount},
            {"DATEIEN", &NextFile},
        };
        static const char* const numbered[] = {"HEX", "OCT", "BIN"};
        for (const char* base : numbered) {
            for (char digit = '1'; digit <= '8'; ++digit) {
                numberedNames_.push_back(std::string(base) + digit);
            }
        }
        for (const std::string& name : numberedNames_) {
            names_.emplace(name, names_.at(std::string_view(name).substr(0, 3)));
        }
    }

    bool Owns(std::string_view name) const override {
        return names_.find(name) != names_.end() || name.substr(0, 10) == "OLEOBJEKT.";
    }

    std::optional<std::string> Lookup(Runtime& rt, const NameQuery& query) override {
        NameFunction function = nullptr;
        if (auto it = names_.find(query.name); it != names_.end()) {
            function = it->second;
        } else if (query.name.substr(0, 10) == "OLEOBJEKT.") {
            function = &OleMember;
        } else {
            return std::nullopt;
        }
        if (auto value = function(rt, query)) return value;
        return std::string(query.name);  // a value that cannot be computed gives the name
    }

private:
    std::vector<std::string> numberedNames_;  // owns the texts of "HEX1" ... "BIN8"
    std::unordered_map<std::string_view, NameFunction> names_;
};

} // namespace

void RegisterSystemNames(NameChain& chain) { chain.Add(NameRank::SystemNames, std::make_unique<SystemNames>()); }

} // namespace nudge
