/*
 * Turns the names of embedded files into names that can be created on disk, and finds the folder
 * and extension of a source. SafeFileNames passes each embedded name through SafeName and appends
 * the extra names unchanged. It then gives every name a collision key, and a name whose key is
 * already taken gets a numbered stem until its key is free, so the output keeps the input's order
 * and length.
 */
#include "ngs/file_names.h"

#include <set>
#include <string_view>

#include "core/cp1252.h"
#include <cctype>

namespace nudge::author {
namespace fs = std::filesystem;

namespace {

bool IsDeviceName(std::string stem) {
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::set<std::string> kDevices = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4",
                                                   "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                   "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};
    return kDevices.count(stem) != 0;
}

// The name with every character a file name cannot hold replaced by "_" (Windows-1252 in).
std::string SafeName(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes below 0x20 and the reserved path characters become "_"; bytes from 0x80 up
        // stay as they are and are converted to UTF-8 at the end.
        safe.push_back(byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos ? '_' : c);
    }
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) safe.back() = '_';
    if (safe.empty()) safe = "_";
    const size_t dot = safe.find('.');
    // The device check looks at the part before the first dot, so "nul.tar.gz" is tested as "NUL"
    // and becomes "_nul.tar.gz".
    if (IsDeviceName(safe.substr(0, dot))) safe.insert(0, "_");
    return Cp1252ToUtf8(safe);
}

// The key under which two names count as the same file: letter case ignored (byte-wise for
// ASCII, which is what matters for collisions on Windows file systems; UTF-8 stays as it is).
std::string CollisionKey(const std::string& utf8) {
    std::string key = utf8;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

std::vector<std::string> SafeFileNames(const std::vector<std::string>& embeddedNames,
                                       const std::vector<std::string>& extra) {
    std::vector<std::string> wanted;
    for (const std::string& name : embeddedNames) wanted.push_back(SafeName(name));
    for (const std::string& name : extra) wanted.push_back(name);
    std::set<std::string> taken;
    std::vector<std::string> out;
    for (const std::string& name : wanted) {
        std::string candidate = name;
        const size_t dot = name.rfind('.');
        // The extension starts at the last dot; a name with no dot or only a leading dot, such as
        // ".ini", is all stem, so its duplicate becomes ".ini~2".
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
        // Example: "a.txt" then "A.TXT": the second's key "a.txt" is taken, so it becomes
        // "A~2.TXT"; a third "a.txt" skips "a~2.txt", whose key is taken too, and becomes
        // "a~3.txt".
        for (int n = 2; taken.count(CollisionKey(candidate)) != 0; ++n) {
            candidate = stem + "~" + std::to_string(n) + ext;
        }
        taken.insert(CollisionKey(candidate));
        out.push_back(candidate);
    }
    return out;
}

fs::path FilesFolderOf(const fs::path& source) {
    fs::path folder = source;
    folder.replace_extension();
    folder += "_dateien";
    return folder;
}

bool IsSourcePath(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == kSourceExtension;
}

} // namespace nudge::author
