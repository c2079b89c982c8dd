/*
 * Path text helpers: a trailing backslash, and a split after the last separator, falling back to a
 * drive colon.
 */
#include "core/path_text.h"

namespace nudge {

std::string EnsureTrailingBackslash(std::string_view path) {
    std::string out(path);
    if (out.empty() || out.back() != '\\') out += '\\';
    return out;
}

DirectoryAndName SplitDirectoryAndName(std::string_view path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string_view::npos) cut = path.rfind(':');
    if (cut == std::string_view::npos) return {std::string(), std::string(path)};
    // The cut + 1 keeps the separator with the directory: "C:\A\B.TXT" gives "C:\A\" and "B.TXT",
    // "C:X" gives "C:" and "X".
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

} // namespace nudge
