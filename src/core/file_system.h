// The file system as the portable interpreter sees it. The Win32 layer implements it on the W
// functions of kernel32; unit tests give the interpreter an in-memory one.
//
// Paths are Windows-1252 script text with Windows path rules ("\" separators, drive letters,
// case-insensitive names). Calls that change something return false on failure and leave the
// reason in LastError().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nudge {

class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to `size` bytes; returns how many were read (0 at the end or on an error).
    virtual size_t Read(char* buffer, size_t size) = 0;
};

class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool Write(std::string_view bytes) = 0;
    // Writes everything buffered through to the disk; false when that fails (a full disk shows
    // here at the latest).
    virtual bool Flush() = 0;
    // Makes the file `length` bytes long (cutting it, or adding zeros) and puts the next write
    // at `length`. Cutting never needs room on the disk, so a write that failed on a full disk
    // can be taken back with it.
    virtual bool Truncate(uint64_t length) = 0;
    // Puts the next write at byte `offset` (0 = first byte).
    virtual bool Seek(uint64_t offset) = 0;
};

// One entry of a directory listing.
struct DirectoryEntry {
    std::string name;         // as the file system stores it
    std::string shortName;    // the 8.3 alias; empty when the name needs none
    uint32_t attributes = 0;  // the platform's attribute bits (attr::)
    uint64_t size = 0;
    uint64_t lastWrite = 0;   // time of the last change in the platform's file-time units;
                              // FileSystem::LocalDateSerial turns it into a local date
};

// Attribute bits of directory entries; the values are the platform's, because scripts and
// stored masks use them as numbers.
namespace attr {
inline constexpr uint32_t kReadOnly = 0x01;
inline constexpr uint32_t kHidden = 0x02;
inline constexpr uint32_t kSystem = 0x04;
inline constexpr uint32_t kDirectory = 0x10;
inline constexpr uint32_t kArchive = 0x20;
// A junction or symbolic link: for a directory, its entries are another directory's.
inline constexpr uint32_t kReparsePoint = 0x400;
} // namespace attr

// Attributes, size and time of last change of one file or directory.
struct FileStatus {
    uint32_t attributes = 0;  // attr:: bits, kDirectory for a directory
    uint64_t size = 0;
    uint64_t lastWrite = 0;   // platform file-time units, as in DirectoryEntry
};

// Why a call of the file system failed, as far as the commands tell failures apart.
enum class FileFailure {
    None,
    FileNotFound,
    PathNotFound,   // a directory on the way does not exist (or the drive)
    AlreadyExists,
    AccessDenied,   // read-only, a directory where a file was meant, no rights
    InUse,          // another process holds the file open
    DiskFull,
    Other,
};

struct FileError {
    FileFailure kind = FileFailure::None;
    std::string text;  // the platform's description, in the user's language
};

// What the platform's version-aware installer (VerInstallFile) answered: its result bits and
// the name of the temporary file it left behind, when VIF_TEMPFILE is among the bits.
struct VersionedInstall {
    uint32_t bits = 0;
    std::string tempName;
};

namespace vif {
inline constexpr uint32_t kTempFile = 0x00000001;
inline constexpr uint32_t kMismatch = 0x00000002;
inline constexpr uint32_t kSourceOld = 0x00000004;
inline constexpr uint32_t kDifferentLanguage = 0x00000008;
inline constexpr uint32_t kFileInUse = 0x00000080;
inline constexpr uint32_t kForceInstall = 0x0001;  // the flag of the repeated call
} // namespace vif

struct DiskSpace {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;  // all free bytes of the volume, not only the caller's quota
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens a file for reading bytes, positioned at `offset` (0 = first byte). On failure
    // returns nullptr and puts the system's description of the error into `error`.
    virtual std::unique_ptr<InputFile> OpenRead(const std::string& path, uint64_t offset,
                                                std::string& error) = 0;
    // Creates (or truncates) a file for writing; nullptr (and LastError) on failure.
    virtual std::unique_ptr<OutputFile> OpenNew(const std::string& path) = 0;
    // Opens a file for appending, creating it when missing; nullptr (and LastError) on failure.
    // Every write goes to the end; such a file cannot be cut or sought (see OpenAt).
    virtual std::unique_ptr<OutputFile> OpenAppend(const std::string& path) = 0;
    // Deletes a file (not a directory).
    virtual bool Remove(const std::string& path) = 0;
    // The first name a directory listing of `pattern` gives (wildcards allowed, hidden and
    // system entries and directories included), in the letter case the file system stores.
    virtual std::optional<std::string> FirstMatch(const std::string& pattern) = 0;
    // A new, empty, uniquely named file "TMP....tmp" in the temporary directory; "" on failure.
    virtual std::string NewTempFile() = 0;
    virtual std::string WindowsDir() = 0;
    virtual std::string SystemDir() = 0;
    // Directory of the running executable, without a trailing "\".
    virtual std::string ProgramDir() = 0;
    // Full path of the running executable.
    virtual std::string ProgramPath() = 0;
    virtual std::optional<uint64_t> FileSize(const std::string& path) = 0;

    // Lists the entries that match `pattern` (wildcards in its last part; hidden and system
    // entries, directories, "." and ".." included) in the file system's order, handing each to
    // `visit` until it returns false. False when the pattern is invalid or matches nothing.
    virtual bool ListEntries(const std::string& pattern,
                             const std::function<bool(const DirectoryEntry&)>& visit) = 0;
    // A file time of a listing as the local date and time it stands for (date serial). Kept
    // apart from the listing because the conversion costs more than listing an entry.
    virtual double LocalDateSerial(uint64_t fileTime) = 0;
    // The current directory (of the current drive).
    virtual std::string CurrentDirectory() = 0;
    // Size and free space of the volume that holds `root` ("C:\", a directory, a UNC share).
    virtual std::optional<DiskSpace> SpaceOf(const std::string& root) = 0;
    // The volume label of the drive whose root is `root` ("C:\"); nullopt when it cannot be read.
    virtual std::optional<std::string> VolumeLabel(const std::string& root) = 0;
    // The platform's drive type of `root` (0 unknown, 1 no root directory, 2 removable, 3 fixed,
    // 4 remote, 5 CD-ROM, 6 RAM disk).
    virtual int DriveType(const std::string& root) = 0;
    // The full form every file call reads `path` as: made absolute against the current
    // directory (a drive-relative "D:X" against that drive's), "/" read as "\", repeated
    // separators, "." and ".." resolved. Links are not followed. nullopt (and LastError) when the
    // platform cannot make it.
    virtual std::optional<std::string> FullPath(const std::string& path) = 0;
    // Whether `a` and `b` name one and the same existing file or directory, however they are
    // spelled (another drive letter for the same folder, a link, an 8.3 name, a hard link).
    // False when either does not exist; nullopt (and LastError) when it cannot be told.
    virtual std::optional<bool> SameFile(const std::string& a, const std::string& b) = 0;

    // --- Changing files and directories. Each call that returns false sets LastError().

    // The reason of the latest failed call.
    virtual const FileError& LastError() = 0;
    // Attributes, size and time of a file or directory; nullopt (and LastError) when missing.
    virtual std::optional<FileStatus> StatusOf(const std::string& path) = 0;
    // Sets the attribute bits (read-only, hidden, system, archive) of a file or directory.
    virtual bool SetAttributes(const std::string& path, uint32_t attributes) = 0;
    // Copies a file, replacing an existing target (a read-only target is refused).
    virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
    // Renames or moves a file or directory (to another drive as well); fails when `to` exists.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Puts `replacement` in the place of `target` in one step: afterwards the target path holds
    // either the old or the new content, never a partial one. `replacement` is gone on success.
    virtual bool Replace(const std::string& replacement, const std::string& target) = 0;
    virtual bool CreateDirectory(const std::string& path) = 0;
    // Removes an empty directory.
    virtual bool RemoveDirectory(const std::string& path) = 0;
    // Makes `path` the current directory; a path on another drive makes that drive current.
    virtual bool SetCurrentDirectory(const std::string& path) = 0;
    // Sets the directory a drive remembers as its current one ("D:" alone means it) without
    // changing the current drive; for the current drive this is SetCurrentDirectory.
    virtual bool SetDriveDirectory(char drive, const std::string& path) = 0;
    // Opens an existing file for writing at byte `offset` (0 = first byte) without cutting it;
    // writing past the end makes the file longer.
    virtual std::unique_ptr<OutputFile> OpenAt(const std::string& path, uint64_t offset) = 0;
    // The platform's version-aware installer: puts `sourceName` of `sourceDir` into `targetDir`
    // as `targetName`, expanding a compressed file and keeping a newer installed version.
    virtual VersionedInstall InstallVersioned(uint32_t flags, const std::string& sourceName,
                                              const std::string& targetName, const std::string& sourceDir,
                                              const std::string& targetDir) = 0;
};

} // namespace nudge
