#include "files/path_checks.h"

#include <string_view>
#include <vector>

#include "core/text.h"

namespace nudge {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "\\?\" or "\\.\": the device namespace, where a path is passed to the device as it stands.
bool HasDevicePrefix(std::string_view path) {
    return path.size() >= 4 && path[0] == '\\' && path[1] == '\\' && (path[2] == '?' || path[2] == '.') &&
           path[3] == '\\';
}

// The parts between separators, empty ones left out.
std::vector<std::string_view> PathParts(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find_first_of("\\/", from);
        if (end == std::string_view::npos) end = text.size();
        if (end > from) parts.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

// A drive or network path in the device namespace as the plain path it names; anything else as
// it stands.
std::string WithoutDevicePrefix(const std::string& path) {
    if (!HasDevicePrefix(path)) return path;
    const std::string rest = path.substr(4);
    if (rest.size() >= 4 && EqualsNoCase(std::string_view(rest).substr(0, 4), "UNC\\")) return "\\\\" + rest.substr(4);
    if (rest.size() >= 2 && IsLetter(rest[0]) && rest[1] == ':') {
        // "\\?\C:" is the volume itself, never the current directory of C:.
        return rest.size() == 2 || (rest[2] != '\\' && rest[2] != '/') ? rest.substr(0, 2) + "\\" + rest.substr(2) : rest;
    }
    return path;
}

} // namespace

std::optional<std::string> NormalisedPath(FileSystem& files, const std::string& path) {
    return files.FullPath(WithoutDevicePrefix(path));
}

bool IsVolumeRoot(const std::string& fullPath) {
    if (fullPath.size() >= 2 && fullPath[1] == ':') return PathParts(std::string_view(fullPath).substr(2)).empty();
    if (HasDevicePrefix(fullPath)) {
        const auto parts = PathParts(std::string_view(fullPath).substr(4));
        return parts.size() <= 1 || EqualsNoCase(parts[0], "GLOBALROOT");
    }
    if (fullPath.rfind("\\\\", 0) == 0) return PathParts(std::string_view(fullPath).substr(2)).size() <= 2;
    return true;
}

} // namespace nudge
