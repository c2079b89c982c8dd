// Reaching the Linux side of Wine from a test: the Linux path of a file, links made on the Linux
// side (which Wine shows as the file or directory they lead to, a directory link with the
// reparse-point attribute), and a drive letter of a test's own mapped onto one of its folders.
// Under Wine a Windows program can start a Linux program (/bin/ln), which is how links and
// drive letters are made here; DefineDosDeviceW returns success under Wine 8 but the new letter
// reaches no file, and CreateSymbolicLinkW returns success and makes nothing.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/wide.h"

namespace nudge::test {

// The Linux path of a Windows path; nullopt when not running under Wine.
inline std::optional<std::string> LinuxPathOf(const std::string& windowsPath) {
    using Convert = char* (*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return std::nullopt;
    char* linux = convert(win32::Widen(windowsPath).c_str());
    if (linux == nullptr) return std::nullopt;
    std::string out = linux;
    ::HeapFree(::GetProcessHeap(), 0, linux);
    return out;
}

// Starts a Linux program. Wine hands back a process that does not wait for the program nor
// report its exit code (measured): callers wait for what it does with WaitUntil.
inline void RunLinux(const std::string& commandLine) {
    std::wstring line = win32::Widen(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return;
    }
    ::WaitForSingleObject(process.hProcess, 10000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

// Whether `done` holds within `timeoutMs`, asked every 10 ms.
template <typename Done>
bool WaitUntil(Done done, DWORD timeoutMs = 5000) {
    for (DWORD waited = 0;; waited += 10) {
        if (done()) return true;
        if (waited >= timeoutMs) return false;
        ::Sleep(10);
    }
}

inline bool PathIsThere(const std::string& path) {
    return ::GetFileAttributesW(win32::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes `link` a Linux symbolic link to `target` (both Windows paths); false when that cannot be
// done here (not under Wine).
inline bool MakeLinuxLink(const std::string& target, const std::string& link) {
    const auto from = LinuxPathOf(target);
    const auto to = LinuxPathOf(link);
    if (!from || !to) return false;
    RunLinux("/bin/ln -s \"" + *from + "\" \"" + *to + "\"");
    return WaitUntil([&] { return PathIsThere(link); });
}

// Removes a Linux link itself (Wine's own calls would act on what it leads to).
inline void RemoveLinuxLink(const std::string& link) {
    const auto path = LinuxPathOf(link);
    if (!path) return;
    RunLinux("/bin/rm -f \"" + *path + "\"");
    WaitUntil([&] { return !PathIsThere(link); });
}

// A free drive letter mapped onto `folder` for the life of the object: a link in the Wine
// prefix's "dosdevices" directory. Letter() is 0 when no letter could be mapped.
class ScratchDrive {
public:
    explicit ScratchDrive(const std::string& folder) {
        const auto target = LinuxPathOf(folder);
        wchar_t prefix[MAX_PATH];
        const DWORD length = ::GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
        if (!target || length == 0 || length >= MAX_PATH) return;
        // A marker file tells that a letter reaches this folder and no other.
        const std::string marker = "scratch-drive.marker";
        const std::wstring markerPath = win32::Widen(folder + "\\" + marker);
        HANDLE file = ::CreateFileW(markerPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        ::CloseHandle(file);
        const DWORD used = ::GetLogicalDrives();
        for (char letter = 'P'; letter <= 'Y' && letter_ == 0; ++letter) {
            if (used & (1u << (letter - 'A'))) continue;
            const std::string device = win32::Narrow(prefix) + "/dosdevices/" +
                                       static_cast<char>(letter - 'A' + 'a') + ":";
            // ln leaves an entry that is there already alone (and then the marker is not seen).
            RunLinux("/bin/ln -s \"" + *target + "\" \"" + device + "\"");
            const std::string seen = std::string{letter, ':', '\\'} + marker;
            if (WaitUntil([&] { return PathIsThere(seen); }, 2000)) {
                letter_ = letter;
                device_ = device;
            }
        }
        ::DeleteFileW(markerPath.c_str());
    }
    ~ScratchDrive() {
        if (letter_ == 0) return;
        RunLinux("/bin/rm -f \"" + device_ + "\"");
        WaitUntil([&] { return !PathIsThere(Root()); });
    }
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    char Letter() const { return letter_; }
    // "G:\"
    std::string Root() const { return std::string{letter_, ':', '\\'}; }

private:
    char letter_ = 0;
    std::string device_;  // Linux path of the link in "dosdevices"
};

} // namespace nudge::test
