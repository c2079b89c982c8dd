#include "settings/ini_files.h"

#include <optional>

#include "core/runtime.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

struct IniAddress {
    std::string file;
    std::string section;
    std::string key;
};

// File, section and key off the front of the text; each field is filled only when a "|"
// follows it. The text keeps the rest.
IniAddress TakeIniAddress(std::string& text) {
    IniAddress address;
    address.file = IniFileName(TakeField(text, "|"));
    address.section = TakeField(text, "|");
    if (address.section.empty()) address.section = kDefaultIniSection;
    address.key = TakeField(text, "|");
    return address;
}

// An INI file is a file of lines: a line break inside a value would end the entry there and
// make the rest of the value a line of its own (a key or a section of someone else's). The
// value is stored up to its first line break, which is also all that would read back.
std::string SingleLine(const std::string& value) { return value.substr(0, value.find_first_of("\r\n")); }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Command 27: "variable=file|section|key|default"; the default may hold "|".
Flow ReadIniCommand(CommandContext& ctx) {
    std::string rest = ctx.text;
    const std::string name = TakeResultVariable(rest);
    const IniAddress address = TakeIniAddress(rest);
    SetVariable(ctx.rt, name,
                ctx.rt.host.Profiles().Read(address.file, address.section, address.key, rest, kIniReadBufferChars));
    return Flow::Next;
}

// Command 28: "file|section|key|value|options". A deletes the section, E (without A) the key;
// otherwise the key is written. Both letters count in upper case only.
Flow WriteIniCommand(CommandContext& ctx) {
    std::string value = ctx.text;
    const IniAddress address = TakeIniAddress(value);
    const std::string options = SplitAtSeparator(value, "|");
    // A section or key name with a line break names nothing the file can hold.
    if (HasLineBreak(address.section) || HasLineBreak(address.key)) return Flow::Next;
    ProfileAccess& profiles = ctx.rt.host.Profiles();
    if (HasOption(options, 'A')) {
        profiles.Write(address.file, address.section, std::nullopt, SingleLine(value));
    } else if (HasOption(options, 'E')) {
        profiles.Write(address.file, address.section, address.key, std::nullopt);
    } else {
        profiles.Write(address.file, address.section, address.key, SingleLine(value));
    }
    return Flow::Next;
}

} // namespace

std::string IniFileName(const std::string& name) {
    if (name.empty()) return kDefaultIniFile;
    if (name.find('.') == std::string::npos) return name + ".INI";
    return name;
}

void RegisterIniCommands(CommandTable& table) {
    table.Register(27, &ReadIniCommand);
    table.Register(28, &WriteIniCommand);
}

} // namespace nudge
