// The registry layer of the runtime: root names, reading, writing and deleting values. Used by
// commands 13 and 26 and by start-up's /V.
#pragma once

#include <string>

#include "core/command_table.h"
#include "core/settings_access.h"

namespace nudge {

class Runtime;

// How a value is written.
enum class RegistryWriteType { kString, kBinary, kDword };

// A key path starting with "HCU\", "HLM\", "HKU\", "HCC\", "HDD\" or "HCR\" (any case) loses
// those four characters and sets the root text to the prefix's letter. The whole root text is
// then compared with U, M, S, C and D (any case); anything else is HKEY_CLASSES_ROOT.
RegistryRoot ResolveRegistryRoot(std::string& rootText, std::string& keyPath);

// The value as text: a DWORD as its signed decimal, any other type as its text without the
// terminating zero and without double quotes. Empty when it cannot be read or is longer than
// the 1000-byte buffer of the classic runtime.
std::string ReadRegistryValue(Runtime& rt, RegistryRoot root, std::string keyPath, const std::string& valueName);

// Creates the key's missing levels and stores the data: as a string, as binary (one byte per
// character) or as a 32-bit number (the text evaluated and rounded, halves to even). Failures
// are not reported.
void WriteRegistryValue(Runtime& rt, RegistryRoot root, std::string keyPath, const std::string& valueName,
                        const std::string& data, RegistryWriteType type);

// Deletes the value, or with an empty value name the key itself. Failures are not reported.
void DeleteRegistryEntry(Runtime& rt, RegistryRoot root, std::string keyPath, const std::string& valueName);

// Commands 13 and 26.
void RegisterRegistryCommands(CommandTable& table);

} // namespace nudge
