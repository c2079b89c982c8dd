// Files written in one step: the new content goes to a temporary file beside the target, and a
// single rename puts it in the target's place. A reader never sees half a file, and a write
// that fails anywhere leaves an existing target exactly as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nudge::win32 {

// The absolute form of `path` (GetFullPathNameW: against the current directory, "." and ".."
// resolved); empty when the system cannot make it.
std::wstring FullPath(const std::wstring& path);

// True for a name the system keeps for a device (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9,
// CONIN$, CONOUT$), with or without an extension and in any folder: "C:\x\con.bmp" is the
// console, not a file.
bool IsDeviceName(const std::wstring& path);

// Writes `bytes` as the file `target`, replacing an existing file. False, with nothing created
// and an existing file untouched, for an empty name, a device name, a directory, a read-only
// file, a folder that does not exist or any failure while writing.
bool WriteFileReplacing(const std::wstring& target, const std::vector<uint8_t>& bytes);

} // namespace nudge::win32
