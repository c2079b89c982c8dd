// The file names that embedded files get beside a source, and the names of a source's parts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nudge::author {

// One file name (UTF-8) per embedded name (Windows-1252), in the same order, safe on Windows and
// Linux alike: no directory separators, drive letters, wildcards or control characters, no
// device names (CON, NUL, COM1...), no trailing dot or space, and no two equal when letter case
// is ignored (a later one gets "~2", "~3"... in front of its extension). `extra` names are
// appended (UTF-8) and kept apart from the others the same way (the file of a kept area).
std::vector<std::string> SafeFileNames(const std::vector<std::string>& embeddedNames,
                                       const std::vector<std::string>& extra = {});

// "DIR/NAME.ngt" -> "DIR/NAME_dateien": the folder of the embedded files beside a source.
std::filesystem::path FilesFolderOf(const std::filesystem::path& source);

// The file extension of sources.
inline constexpr const char* kSourceExtension = ".ngt";

bool IsSourcePath(const std::filesystem::path& path);

} // namespace nudge::author
