#include "files/path_validation.h"

#include <algorithm>
#include <array>

#include "core/file_system.h"
#include "core/text.h"

namespace nudge {
namespace {

constexpr const char* kInvalidPathText = "Der eingegebene Pfad ist ung\xFCltig";

// The characters a path component may hold after upper-casing, one flag per Windows-1252 byte.
constexpr std::array<bool, 256> MakePermittedTable() {
    std::array<bool, 256> permitted{};
    for (unsigned char c : std::string_view(" !#$%&'()-@^_{}~.=+,;`")) permitted[c] = true;
    for (int c = '0'; c <= '9'; ++c) permitted[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) permitted[c] = true;
    // Ä Ö Ü ß § ² ³ and the acute accent.
    for (int c : {0xC4, 0xD6, 0xDC, 0xDF, 0xA7, 0xB2, 0xB3, 0xB4}) permitted[c] = true;
    return permitted;
}

constexpr std::array<bool, 256> kPermitted = MakePermittedTable();

bool IsNetworkPath(std::string_view path) { return path.size() >= 2 && path[0] == '\\' && path[1] == '\\'; }

// A component with an extension must be in 8.3 form: at most 8 characters before its one ".",
// at most 3 after it. One without "." may be of any length.
bool IsPermittedComponent(std::string_view component) {
    for (char c : component) {
        if (!IsPermittedPathCharacter(c)) return false;
    }
    const size_t dot = component.find('.');
    if (dot == std::string_view::npos) return true;
    if (component.find('.', dot + 1) != std::string_view::npos) return false;
    return dot <= 8 && component.size() - dot - 1 <= 3;
}

// The name the existence test asks for: a drive's root or a share keeps its "\", anything
// below loses it, so that a file of that name is found as well.
std::string ExistenceProbe(const std::string& path) {
    if (path.size() <= 3) return path;
    if (IsNetworkPath(path) && std::count(path.begin(), path.end(), '\\') <= 4) return path;
    return path.substr(0, path.size() - 1);
}

// «\\server\share\» at least: a network path without a share names no folder.
bool NamesShare(std::string_view path) {
    const size_t serverEnd = path.find('\\', 2);
    return serverEnd != std::string_view::npos && serverEnd > 2 && path.size() > serverEnd + 2 &&
           path[serverEnd + 1] != '\\';
}

PathVerdict Invalid(std::string path, std::string failure = {}) { return {false, std::move(path), std::move(failure)}; }

} // namespace

bool IsPermittedPathCharacter(char c) { return kPermitted[static_cast<unsigned char>(UpperChar(c))]; }

PathVerdict ValidateDirectoryPath(FileSystem& files, const std::string& typed, const std::string& defaultDrive,
                                  ExistenceRule rule) {
    // The path line is read with a trailing "\", so an empty line is the default drive's root.
    std::string path = Trim(typed);
    if (path.empty() || path.back() != '\\') path += '\\';
    if (path[0] == '\\' && !IsNetworkPath(path)) path = defaultDrive + path;
    const bool network = IsNetworkPath(path);
    // «D:ALT» means the folder ALT in the root of D: before anything is judged, so the
    // existence test looks at the folder that is returned.
    if (!network && path.size() > 2 && path[1] == ':' && path[2] != '\\') {
        path = path.substr(0, 2) + '\\' + path.substr(2);
    }

    if (path.find_first_of("*?") != std::string::npos) return Invalid(path);
    if (rule != ExistenceRule::Any) {
        const std::optional<FileStatus> status = files.StatusOf(ExistenceProbe(path));
        const bool isDirectory = status && (status->attributes & attr::kDirectory) != 0;
        if (rule == ExistenceRule::MustExist && !isDirectory) return Invalid(path);
        if (rule == ExistenceRule::MustNotExist && status) return Invalid(path);
    }
    if (network && !NamesShare(path)) return Invalid(path);
    if (!network) {
        if (path.size() < 2 || path[1] != ':') return Invalid(path);
        if (path.find("\\\\") != std::string::npos) return Invalid(path);
        // The drive must be there and ready (a drive letter of nothing, an empty card reader).
        if (!files.StatusOf(path.substr(0, 3))) return Invalid(path, files.LastError().text);
        if (path.size() == 3) return {true, path, {}};
    }
    // Every component after the drive (or after the "\\" of a network path).
    for (size_t start = 3; start < path.size();) {
        const size_t end = path.find('\\', start);
        if (!IsPermittedComponent(std::string_view(path).substr(start, end - start))) return Invalid(path);
        start = end + 1;
    }
    return {true, path, {}};
}

std::string InvalidPathMessage(const PathVerdict& verdict) {
    std::string message = kInvalidPathText;
    if (!verdict.failure.empty()) {
        std::string failure = verdict.failure;
        while (!failure.empty() && (failure.back() == '\n' || failure.back() == '\r')) failure.pop_back();
        message += ":\r\n" + failure;
    }
    return message + "!";
}

} // namespace nudge
