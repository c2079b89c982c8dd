// The file system of the portable interpreter, on the W functions of kernel32.
#pragma once

#include "platform/win32/windows_api.h"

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
    std::optional<std::string> FullPath(const std::string& path) override;
    std::optional<bool> SameFile(const std::string& a, const std::string& b) override;

    const FileError& LastError() override { return lastError_; }
    std::optional<FileStatus> StatusOf(const std::string& path) override;
    bool SetAttributes(const std::string& path, uint32_t attributes) override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Replace(const std::string& replacement, const std::string& target) override;
    bool CreateDirectory(const std::string& path) override;
    bool RemoveDirectory(const std::string& path) override;
    bool SetCurrentDirectory(const std::string& path) override;
    bool SetDriveDirectory(char drive, const std::string& path) override;
    std::unique_ptr<OutputFile> OpenAt(const std::string& path, uint64_t offset) override;
    VersionedInstall InstallVersioned(uint32_t flags, const std::string& sourceName, const std::string& targetName,
                                      const std::string& sourceDir, const std::string& targetDir) override;

private:
    // Records the calling thread's last error and returns false, so a failing call reads
    // `return Failed();`.
    bool Failed();
    // Refuses to act on a link that leads elsewhere (see LeadsElsewhere): true when `path` is
    // one, with LastError set.
    bool RefusedAsLink(const std::wstring& path);
    FileError lastError_;
};

// How the commands tell a Win32 error code apart.
FileFailure ClassifyError(DWORD code);


// The system's description of an error code, in the user's language, without the line end.
std::string SystemErrorText(DWORD code);

} // namespace nudge::win32
