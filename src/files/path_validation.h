// The check a typed target directory passes before the directory chooser closes: a well-formed
// absolute path of permitted characters, in 8.3 form where a component has an extension, and
// existing or not as the script asked.
#pragma once

#include <string>

namespace nudge {

class FileSystem;

enum class ExistenceRule {
    Any,
    MustExist,     // an existing directory (a file of that name does not do)
    MustNotExist,  // nothing of that name yet, so a new directory can be made there
};

struct PathVerdict {
    bool valid = false;
    std::string path;     // the path as checked: trimmed, with its drive and a trailing "\"
    std::string failure;  // the system's description when a platform call refused the path
};

// Whether `c` may stand in a path component once upper-cased: letters, digits, the German
// letters and a set of punctuation; never "\", ":", "*", "?", "<", ">", "|", '"', "[", "]".
bool IsPermittedPathCharacter(char c);

// Checks `typed` against the rules; `defaultDrive` ("C:") goes in front of a path that starts
// with a single "\". A drive-relative "D:ALT" is read as "D:\ALT".
PathVerdict ValidateDirectoryPath(FileSystem& files, const std::string& typed, const std::string& defaultDrive,
                                  ExistenceRule rule);

// The text of the box that refuses a path: "Der eingegebene Pfad ist ungültig", the system's
// description on a line of its own when there is one, then "!".
std::string InvalidPathMessage(const PathVerdict& verdict);

} // namespace nudge
