#include "settings/registry.h"

#include <algorithm>

#include "core/runtime.h"
#include "core/text.h"
#include "services/error_messages.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// The value buffer of the classic runtime: a value that needs more bytes reads as empty.
constexpr size_t kReadBufferBytes = 1000;

struct RootName {
    const char* prefix;
    char letter;
};
constexpr RootName kRootNames[] = {{"HCU\\", 'U'}, {"HLM\\", 'M'}, {"HKU\\", 'S'},
                                   {"HCC\\", 'C'}, {"HDD\\", 'D'}, {"HCR\\", 'R'}};

void RemoveLeadingBackslash(std::string& keyPath) {
    if (!keyPath.empty() && keyPath[0] == '\\') keyPath.erase(0, 1);
}

// HKEY_DYN_DATA belongs to the 95 family of Windows; on the NT family no such root exists. The
// runtime treats it as a root that holds nothing and takes nothing, without asking the
// platform (Wine, for one, would otherwise keep a private tree under that name).
bool RootExists(RegistryRoot root) { return root != RegistryRoot::kDynData; }

} // namespace

RegistryRoot ResolveRegistryRoot(std::string& rootText, std::string& keyPath) {
    const std::string head = UpperCase(std::string_view(keyPath).substr(0, 4));
    for (const RootName& name : kRootNames) {
        if (head == name.prefix) {
            rootText.assign(1, name.letter);
            keyPath.erase(0, 4);
            break;
        }
    }
    const std::string letter = UpperCase(rootText);
    if (letter == "U") return RegistryRoot::kCurrentUser;
    if (letter == "M") return RegistryRoot::kLocalMachine;
    if (letter == "S") return RegistryRoot::kUsers;
    if (letter == "C") return RegistryRoot::kCurrentConfig;
    if (letter == "D") return RegistryRoot::kDynData;
    return RegistryRoot::kClassesRoot;
}

std::string ReadRegistryValue(Runtime& rt, RegistryRoot root, std::string keyPath, const std::string& valueName) {
    RemoveLeadingBackslash(keyPath);
    if (!RootExists(root)) return {};
    const std::optional<RegistryData> value = rt.host.Registry().Read(root, keyPath, valueName);
    if (!value || value->bytes.size() > kReadBufferBytes) return {};
    if (value->type == reg_type::kDword) {
        // Read into a 32-bit integer: a shorter value fills its low bytes.
        uint32_t bits = 0;
        for (size_t i = std::min<size_t>(value->bytes.size(), 4); i-- > 0;) {
            bits = (bits << 8) | static_cast<unsigned char>(value->bytes[i]);
        }
        return std::to_string(static_cast<int32_t>(bits));
    }
    std::string text = value->bytes;
    // Text types lose their terminating zero. Binary data keeps every byte: it has no
    // terminator, and dropping its last byte would lose data that was written.
    if (reg_type::IsText(value->type) && !text.empty() && text.back() == '\0') text.pop_back();
    std::erase(text, '"');
    return text;
}

void WriteRegistryValue(Runtime& rt, RegistryRoot root, std::string keyPath, const std::string& valueName,
                        const std::string& data, RegistryWriteType type) {
    RemoveLeadingBackslash(keyPath);
    if (!RootExists(root)) return;
    RegistryData value;
    switch (type) {
    case RegistryWriteType::kDword: {
        // A number that does not fit into 32 bits is an overflow: the step fails, nothing is
        // written.
        const std::optional<int32_t> number = RoundToInt32(Evaluate(rt, data));
        if (!number) throw ScriptError{"\xDC" "berlauf"};
        const auto bits = static_cast<uint32_t>(*number);
        value.type = reg_type::kDword;
        for (int i = 0; i < 4; ++i) value.bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
        break;
    }
    case RegistryWriteType::kBinary:
        value.type = reg_type::kBinary;
        value.bytes = data;
        break;
    case RegistryWriteType::kString:
        value.type = reg_type::kString;
        value.bytes = data;
        value.bytes += '\0';
        break;
    }
    rt.host.Registry().Write(root, keyPath, valueName, value);
}

void DeleteRegistryEntry(Runtime& rt, RegistryRoot root, std::string keyPath, const std::string& valueName) {
    // Deleting accepts a leading "\" as reading and writing do. What is left must name a key:
    // an empty path would name the root itself, which is never deleted.
    RemoveLeadingBackslash(keyPath);
    if (keyPath.empty() || !RootExists(root)) return;
    if (!valueName.empty()) {
        rt.host.Registry().DeleteValue(root, keyPath, valueName);
    } else {
        rt.host.Registry().DeleteKey(root, keyPath);
    }
}

namespace {

// Command 13: "variable=key path|value name|root". The value, or the empty text, goes into the
// variable.
Flow ReadRegistryCommand(CommandContext& ctx) {
    std::string keyPath = ctx.text;
    const std::string name = TakeResultVariable(keyPath);
    std::string valueName = SplitAtSeparator(keyPath, "|");
    std::string rootText = SplitAtSeparator(valueName, "|");
    const RegistryRoot root = ResolveRegistryRoot(rootText, keyPath);
    SetVariable(ctx.rt, name, ReadRegistryValue(ctx.rt, root, keyPath, valueName));
    return Flow::Next;
}

// Command 26: "key path|value name|data|options". The first character of the options is the
// root letter; L deletes, otherwise W writes a 32-bit number, B binary data, and neither a
// string.
Flow WriteRegistryCommand(CommandContext& ctx) {
    std::string keyPath = ctx.text;
    std::string valueName = SplitAtSeparator(keyPath, "|");
    std::string data = SplitAtSeparator(valueName, "|");
    const std::string options = SplitAtSeparator(data, "|");
    std::string rootText = options.substr(0, 1);
    const RegistryRoot root = ResolveRegistryRoot(rootText, keyPath);
    if (HasOption(options, 'L')) {
        // A path of nothing but "\" names no key either.
        if (keyPath.empty() || keyPath == "\\") {
            ShowErrorMessage(ctx.rt, "Es wurde kein Schl\xFC" "ssel zum L\xF6schen angegeben!",
                             "- Ung\xFCltiger L\xF6schbefehl", 0);
            return Flow::Next;
        }
        DeleteRegistryEntry(ctx.rt, root, keyPath, valueName);
        return Flow::Next;
    }
    RegistryWriteType type = RegistryWriteType::kString;
    if (HasOption(options, 'B')) type = RegistryWriteType::kBinary;
    if (HasOption(options, 'W')) type = RegistryWriteType::kDword;
    WriteRegistryValue(ctx.rt, root, keyPath, valueName, data, type);
    return Flow::Next;
}

} // namespace

void RegisterRegistryCommands(CommandTable& table) {
    table.Register(13, &ReadRegistryCommand);
    table.Register(26, &WriteRegistryCommand);
}

} // namespace nudge
