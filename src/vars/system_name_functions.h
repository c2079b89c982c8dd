// The system names that ask the platform, shared between the files that compute them and the
// table in system_names.cpp. Each gives the value, or nothing when it cannot be computed (the
// reference then gives the name itself).
#pragma once

#include <optional>
#include <string>

namespace nudge {

class Runtime;
struct NameQuery;

using NameValue = std::optional<std::string>;

// Machine, desktop and dialogs (system_names_machine.cpp).
NameValue CurrentPath(Runtime& rt, const NameQuery& q);
NameValue SpecialFolder(Runtime& rt, const NameQuery& q);
NameValue ColourChoice(Runtime& rt, const NameQuery& q);
NameValue ScreenColours(Runtime& rt, const NameQuery& q);
NameValue FolderChoice(Runtime& rt, const NameQuery& q);
NameValue WindowsVersion(Runtime& rt, const NameQuery& q);
NameValue WindowsNt(Runtime& rt, const NameQuery& q);
NameValue ClipboardText(Runtime& rt, const NameQuery& q);
NameValue MultimediaText(Runtime& rt, const NameQuery& q);
NameValue MultimediaError(Runtime& rt, const NameQuery& q);
NameValue AlreadyRunning(Runtime& rt, const NameQuery& q);
NameValue TempPath(Runtime& rt, const NameQuery& q);
NameValue TempFile(Runtime& rt, const NameQuery& q);
NameValue ProgramFor(Runtime& rt, const NameQuery& q);
NameValue DdeTopic(Runtime& rt, const NameQuery& q);
NameValue FontCount(Runtime& rt, const NameQuery& q);
NameValue FontName(Runtime& rt, const NameQuery& q);

// The OLE object's members (ole_object.cpp).
NameValue OleMember(Runtime& rt, const NameQuery& q);

// Drives and directory listings (system_names_disks.cpp).
NameValue DiskName(Runtime& rt, const NameQuery& q);
NameValue DiskType(Runtime& rt, const NameQuery& q);
NameValue DiskSize(Runtime& rt, const NameQuery& q);
NameValue DiskFree(Runtime& rt, const NameQuery& q);
NameValue FileCount(Runtime& rt, const NameQuery& q);
NameValue NextFile(Runtime& rt, const NameQuery& q);

// 2 to the power of the screen's bits per pixel (1 bit counts as 4), as number text.
std::string ColourCountText(Runtime& rt, int bitsPerPixel);

} // namespace nudge
