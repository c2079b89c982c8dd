// The settable names that hand a value to the desktop: the clipboard, the current directory,
// the last message-box answer, multimedia command strings and the telephone.
#include <array>

#include "core/host.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "services/error_messages.h"
#include "vars/number_reading.h"
#include "vars/settable_names.h"

namespace nudge {
namespace {

[[noreturn]] void Fail() { throw ScriptError{}; }

void SetClipboard(Runtime& rt, const SettableWrite& write) {
    if (!rt.host.System().SetClipboardText(write.value)) Fail();
}

// The drive changes only for a value that names one ("D:..."): a plain folder name such as
// "DATEN" is a directory on the current drive. Drive and directory change together: a drive
// that is missing, or a folder that is, leaves both as they were. The drive left behind
// remembers its directory, as a change of drive at the prompt does.
void SetCurrentPath(Runtime& rt, const SettableWrite& write) {
    FileSystem& files = rt.host.Files();
    const std::string before = files.CurrentDirectory();
    // A NUL would cut the path short at the platform, which would then go somewhere else.
    if (write.value.empty() || write.value.find('\0') != std::string::npos) Fail();
    if (!files.SetCurrentDirectory(write.value)) Fail();
    const std::string after = files.CurrentDirectory();
    if (before.size() >= 2 && before[1] == ':' && after.size() >= 2 &&
        UpperCase(before.substr(0, 1)) != UpperCase(after.substr(0, 1))) {
        files.SetDriveDirectory(before[0], before);
    }
}

void SetAnswer(Runtime& rt, const SettableWrite& write) {
    const auto answer = RoundToInt16(LeadingNumber(write.value));
    if (!answer) Fail();
    rt.values.lastAnswer = (*answer < 0 || *answer > 6) ? int16_t{7} : *answer;
}

void SendMultimedia(Runtime& rt, const SettableWrite& write) {
    MciAnswer answer = rt.host.Media().SendMciString(write.value);
    rt.values.mciReturnText = std::move(answer.returnText);
    rt.values.mciErrorText = std::move(answer.errorText);
}

// "number,called party,comment,application", each field trimmed.
void DialNumber(Runtime& rt, const SettableWrite& write) {
    std::array<std::string, 4> fields;
    std::string_view rest = write.value;
    for (size_t i = 0; i < fields.size(); ++i) {
        const size_t comma = i + 1 < fields.size() ? rest.find(',') : std::string_view::npos;
        fields[i] = Trim(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    auto& [number, calledParty, comment, application] = fields;
    if (comment.empty()) comment = "Nummer w\xE4hlen";
    SystemInfo& system = rt.host.System();
    if (application.empty()) application = system.RuntimeDescription();
    const long result = system.RequestCall(number, application, calledParty, comment);
    if (result == 0 || !rt.values.errorMessages) return;
    const char* text = "Unbekannter Fehler.";
    if (result == -2) text = "Keine W\xE4hlanwendung gefunden.";
    if (result == -3) text = "Zu viele anstehende Anrufe.";
    if (result == -4) text = "Ung\xFCltige Telefonnummer.";
    ShowErrorMessage(rt, text, "Fehler beim W\xE4hlen", 0);
}

} // namespace

void RegisterDesktopSettables(SettableNameTable& table) {
    table.Add("CLIPBOARD", &SetClipboard);
    table.Add("PFAD", &SetCurrentPath);
    table.Add("AKTPFAD", &SetCurrentPath);
    table.Add("ANTWORT", &SetAnswer);
    table.Add("MULTIMEDIA", &SendMultimedia);
    table.Add("NUMMERW\xC4HLEN", &DialNumber);
}

} // namespace nudge
