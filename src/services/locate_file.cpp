/*
 * Turns a script's file name into a path: it is mapped through the embedded files, then searched
 * in a directory list built anew on each call.
 */
#include "services/locate_file.h"

#include <vector>

#include "core/path_text.h"
#include "core/runtime.h"
#include "services/embedded_files.h"

namespace nudge {

bool PathExists(Runtime& rt, const std::string& path) {
    return !path.empty() && rt.host.Files().FirstMatch(path).has_value();
}

std::string LocateFile(Runtime& rt, const std::string& name) {
    const std::string n = MapEmbeddedName(rt, name);
    // A ':' anywhere counts as a drive, so such a name is never searched; an empty name comes back
    // empty.
    if (n.empty() || n.find(':') != std::string::npos || PathExists(rt, n)) return n;

    FileSystem& files = rt.host.Files();
    std::vector<std::string> directories;
    const std::string& scriptPath = rt.header.path;
    if (const size_t cut = scriptPath.rfind('\\'); cut != std::string::npos) {
        directories.push_back(scriptPath.substr(0, cut));
    }
    directories.push_back(files.ProgramDir());
    directories.push_back(files.WindowsDir());
    directories.push_back(files.SystemDir());
    const std::string pathList = rt.host.EnvironmentVariable("PATH");
    // The <= keeps the last entry, so "A;;B" yields A, an empty entry and B. Empty entries are
    // skipped below.
    for (size_t from = 0; from <= pathList.size();) {
        size_t to = pathList.find(';', from);
        if (to == std::string::npos) to = pathList.size();
        directories.push_back(pathList.substr(from, to - from));
        from = to + 1;
    }

    for (const std::string& dir : directories) {
        if (dir.empty()) continue;
        const std::string candidate = EnsureTrailingBackslash(dir) + n;
        if (auto listed = files.FirstMatch(candidate)) {
            // The name the listing reports replaces the script's spelling, so a wildcard or a
            // different case returns the name that matched.
            return SplitDirectoryAndName(candidate).directory + *listed;
        }
    }
    return n;
}

} // namespace nudge
