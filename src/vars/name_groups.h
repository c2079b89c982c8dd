// The system names with a group prefix: "DATEI." (a file), "BILDSCHIRM." (screen, mouse and
// keyboard) and "JOYSTICK.". Each group answers every name of its prefix; a property the group
// does not have, or a value that cannot be computed, gives the name itself.
#pragma once

#include <memory>
#include <string>

namespace nudge {

class NameChain;
class NameProvider;

std::unique_ptr<NameProvider> MakeFileNames();
std::unique_ptr<NameProvider> MakeScreenNames();
std::unique_ptr<NameProvider> MakeJoystickNames();

// Adds the groups to the chain in the order references test them.
void RegisterNameGroups(NameChain& chain);

// The long and the short (8.3) form of a path, found part by part; parts that do not exist are
// taken over unchanged.
struct PathForms {
    std::string longForm;
    std::string shortForm;
};
class FileSystem;
PathForms LongAndShortForms(FileSystem& files, const std::string& path);

} // namespace nudge
