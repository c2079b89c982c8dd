// Command 14: "file|options" plays a sound file (wave files with the simple wave player, every
// other kind through the MCI alias "mysound"), one of the system's signal sounds, or stops
// what plays. Options act in the order written; without F or S nothing is played.
#include <string>

#include "core/command_table.h"
#include "core/runtime.h"
#include "core/text.h"
#include "graphics/graphics_commands.h"
#include "graphics/mci_strings.h"
#include "services/locate_file.h"
#include "vars/number_reading.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

unsigned SignalOf(const std::string& value) {
    switch (value.empty() ? '\0' : value[0]) {
    case 'A': case 'a': return signal_sound::kInformation;
    case 'E': case 'e': return signal_sound::kWarning;
    case 'H': case 'h': return signal_sound::kError;
    case 'Q': case 'q': return signal_sound::kQuestion;
    default: return signal_sound::kOk;
    }
}

// ".wav" goes behind a name whose file part has no "." (a dot in a folder name does not count).
std::string WithWaveExtension(const std::string& name) {
    const size_t separator = name.find_last_of("\\/:");
    const size_t filePart = separator == std::string::npos ? 0 : separator + 1;
    if (name.find('.', filePart) != std::string::npos) return name;
    return name + ".wav";
}

bool EndsWithWav(const std::string& name) {
    return name.size() >= 4 && UpperCase(name.substr(name.size() - 4)) == ".WAV";
}

void PlaySoundFile(Runtime& rt, const std::string& name, unsigned flags) {
    const std::string file = LocateFile(rt, WithWaveExtension(name));
    if (file.empty() || file.back() == '\\' || !PathExists(rt, file)) {
        rt.host.Media().SignalSound(signal_sound::kSimpleBeep);
        return;
    }
    StopSound(rt);
    if (EndsWithWav(file)) {
        rt.host.Media().PlayWave(file, flags);
        return;
    }
    SetVariable(rt, kSoundLengthVariable, std::string("0"));
    if (!SendMciCommand(rt, "open \"" + file + "\" alias mysound")) return;
    // A device that cannot play stays open until the next stop.
    if (!AnswersTrue(QueryMci(rt, "capability mysound can play"))) return;
    const std::optional<std::string> length = QueryMci(rt, "status mysound length");
    SetVariable(rt, kSoundLengthVariable, LeadingNumber(length.value_or("")) / 1000);
    // Only the plain asynchronous flags play on in the background; anything else waits.
    SendMciCommand(rt, flags == sound_flags::kAsync ? "play mysound" : "play mysound wait");
}

Flow SoundCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string name = ctx.text;
    const std::string options = TakeOptions(name);
    unsigned flags = sound_flags::kAsync;
    bool play = false;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'B': rt.host.Media().SignalSound(SignalOf(option.value)); return Flow::Next;
        case 'F': play = true; break;
        case 'S':
            flags |= sound_flags::kLoop;
            play = true;
            break;
        case 'W': flags = sound_flags::kSync; break;
        case 'P': StopSound(rt); return Flow::Next;
        default: break;
        }
    }
    if (!play) return Flow::Next;
    // Repeating is defined only for a sound that plays in the background: W followed by S
    // (a loop that waits, which would never return) plays once and waits.
    if ((flags & sound_flags::kLoop) != 0 && (flags & sound_flags::kAsync) == 0) flags = sound_flags::kSync;
    PlaySoundFile(rt, name, flags);
    return Flow::Next;
}

} // namespace

void StopSound(Runtime& rt) {
    rt.host.Media().StopWave();
    // Closed whether or not the device says it is ready: a device that is not ready still holds
    // the alias. Failures (nothing open) are of no interest.
    QueryMci(rt, "close mysound");
}

void RegisterSoundCommand(CommandTable& table) { table.Register(14, &SoundCommand); }

void InstallSoundEnd(Runtime& rt) {
    rt.endHooks.stopSound = [&rt] { StopSound(rt); };
}

} // namespace nudge
