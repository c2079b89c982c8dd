// The file system of the portable interpreter, on the W functions of kernel32.
#pragma once

#include <windows.h>

#include "core/host.h"

namespace nudge::win32 {

class Win32Files final : public FileSystem {
public:
    std::unique_ptr<InputFile> OpenRead(const std::string& path, uint64_t offset, std::string& error) override;
    std::unique_ptr<OutputFile> OpenNew(const std::string& path) override;
    std::unique_ptr<OutputFile> OpenAppend(const std::string& path) override;
    bool Remove(const std::string& path) override;
    std::optional<std::string> FirstMatch(const std::string& pattern) override;
    std::string NewTempFile() override;
    std::string WindowsDir() override;
    std::string SystemDir() override;
    std::string ProgramDir() override;
    std::string ProgramPath() override;
    std::optional<uint64_t> FileSize(const std::string& path) override;
    bool ListEntries(const std::string& pattern, const std::function<bool(const DirectoryEntry&)>& visit) override;
    double LocalDateSerial(uint64_t fileTime) override;
    std::string CurrentDirectory() override;
    std::optional<DiskSpace> SpaceOf(const std::string& root) override;
    std::optional<std::string> VolumeLabel(const std::string& root) override;
    int DriveType(const std::string& root) override;
};


// The system's description of an error code, in the user's language, without the line end.
std::string SystemErrorText(DWORD code);

} // namespace nudge::win32
