#include "platform/win32/win32_files.h"

#include <cstring>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "vars/number_text.h"

namespace nudge::win32 {
namespace {

class Win32InputFile final : public InputFile {
public:
    explicit Win32InputFile(UniqueFile file) : file_(std::move(file)) {}
    size_t Read(char* buffer, size_t size) override {
        DWORD got = 0;
        const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        if (!::ReadFile(file_.get(), buffer, want, &got, nullptr)) return 0;
        return got;
    }

private:
    UniqueFile file_;
};

class Win32OutputFile final : public OutputFile {
public:
    explicit Win32OutputFile(UniqueFile file) : file_(std::move(file)) {}
    bool Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            DWORD written = 0;
            const DWORD want = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
            if (!::WriteFile(file_.get(), bytes.data(), want, &written, nullptr) || written == 0) return false;
            bytes.remove_prefix(written);
        }
        return true;
    }
    bool Flush() override { return ::FlushFileBuffers(file_.get()) != 0; }
    bool Truncate(uint64_t length) override { return Seek(length) && ::SetEndOfFile(file_.get()) != 0; }
    bool Seek(uint64_t offset) override {
        LARGE_INTEGER distance;
        distance.QuadPart = static_cast<LONGLONG>(offset);
        return ::SetFilePointerEx(file_.get(), distance, nullptr, FILE_BEGIN) != 0;
    }

private:
    UniqueFile file_;
};

// Windows refuses to copy or rename over a read-only file; Wine run by the superuser does not,
// because it keeps read-only as a permission bit the superuser is not held to. So the refusal
// is made here: true (with "access denied" as the last error) for an existing read-only file.
bool IsReadOnlyFile(const std::wstring& path) {
    const DWORD existing = ::GetFileAttributesW(path.c_str());
    if (existing == INVALID_FILE_ATTRIBUTES || (existing & FILE_ATTRIBUTE_READONLY) == 0) return false;
    ::SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

// Opens a file or directory for nothing but its attributes, with every kind of sharing, so a
// file another program holds open is opened as well.
UniqueFile OpenForAttributes(const std::wstring& path, DWORD flags = 0) {
    return UniqueFile(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
}

// What tells one file apart from every other: its volume and its number on that volume. The
// 128-bit number where the platform has it (ReFS numbers do not fit 64 bits), else the 64-bit
// index. Under Wine both are the Linux inode, and the volume number is the same whichever drive
// letter or link the file is reached through.
struct FileIdentity {
    uint64_t volume = 0;
    BYTE id[16] = {};
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && std::memcmp(id, other.id, sizeof id) == 0;
    }
};

std::optional<FileIdentity> IdentityOf(HANDLE file) {
    FileIdentity identity;
    FILE_ID_INFO wide;
    if (::GetFileInformationByHandleEx(file, FileIdInfo, &wide, sizeof wide)) {
        identity.volume = wide.VolumeSerialNumber;
        std::memcpy(identity.id, wide.FileId.Identifier, sizeof identity.id);
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION basic;
    if (!::GetFileInformationByHandle(file, &basic)) return std::nullopt;
    identity.volume = basic.dwVolumeSerialNumber;
    const uint64_t index = (static_cast<uint64_t>(basic.nFileIndexHigh) << 32) | basic.nFileIndexLow;
    std::memcpy(identity.id, &index, sizeof index);
    return identity;
}

// The platform's final path of an entry, the entry itself opened (not what a link leads to,
// where the platform can tell the two apart).
std::optional<std::wstring> FinalPathOf(const std::wstring& path) {
    UniqueFile file = OpenForAttributes(path, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file) return std::nullopt;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED);
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Wine shows a link made on the Linux side as the file or directory it leads to, and acts on
// that target: DeleteFile of a link to a file deletes the file it leads to, RemoveDirectory of a
// link to an empty directory removes that directory (measured under Wine 8; it ignores
// FILE_FLAG_OPEN_REPARSE_POINT for such links). Such an entry is recognised by its final path,
// which is not its directory's final path followed by its own name. On Windows the entry is
// opened as itself, so a link there passes and is removed as a link. Nullopt when the entry
// cannot be opened (the call itself then fails and reports why).
std::optional<bool> LeadsElsewhere(const std::wstring& path) {
    const std::optional<std::wstring> entry = FinalPathOf(path);
    if (!entry) return std::nullopt;
    wchar_t* namePart = nullptr;
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), &namePart);
        if (length == 0) return std::nullopt;
        if (length < full.size()) break;
        full.resize(length);
    }
    if (namePart == nullptr) return false;  // a root has no directory to compare with
    const std::wstring name = namePart;
    std::wstring directory(full.data(), static_cast<size_t>(namePart - full.data()));
    std::optional<std::wstring> parent = FinalPathOf(directory);
    if (!parent) return true;  // the entry is there but its directory is not: it cannot be confirmed
    while (!parent->empty() && parent->back() == L'\\') parent->pop_back();
    if (EqualsIgnoringCase(*entry, *parent + L'\\' + name)) return false;
    // An 8.3 name or another letter case: the listing's own name of the entry.
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileW(path.c_str(), &data));
    return !find || !EqualsIgnoringCase(*entry, *parent + L'\\' + data.cFileName);
}

std::string DirectoryFrom(UINT (*query)(LPWSTR, UINT)) {
    // The script world's buffer holds 200 characters; a longer directory is not used.
    wchar_t buffer[200];
    const UINT length = query(buffer, 200);
    if (length == 0 || length >= 200) return {};
    return Narrow(std::wstring_view(buffer, length));
}

UINT WindowsDirectoryW(LPWSTR buffer, UINT size) { return ::GetWindowsDirectoryW(buffer, size); }
UINT SystemDirectoryW(LPWSTR buffer, UINT size) { return ::GetSystemDirectoryW(buffer, size); }

} // namespace

std::string SystemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string out;
    if (length > 0 && text != nullptr) out = Narrow(std::wstring_view(text, length));
    if (text != nullptr) ::LocalFree(text);
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == ' ')) out.pop_back();
    if (out.empty()) out = "Fehler " + std::to_string(code);
    return out;
}

std::unique_ptr<InputFile> Win32Files::OpenRead(const std::string& path, uint64_t offset, std::string& error) {
    UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = SystemErrorText(::GetLastError());
        return nullptr;
    }
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file.get(), distance, nullptr, FILE_BEGIN)) {
        error = SystemErrorText(::GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32InputFile>(std::move(file));
}

std::unique_ptr<OutputFile> Win32Files::OpenNew(const std::string& path) {
    UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        Failed();
        return nullptr;
    }
    return std::make_unique<Win32OutputFile>(std::move(file));
}

std::unique_ptr<OutputFile> Win32Files::OpenAppend(const std::string& path) {
    UniqueFile file(::CreateFileW(Widen(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        Failed();
        return nullptr;
    }
    return std::make_unique<Win32OutputFile>(std::move(file));
}

bool Win32Files::Remove(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (RefusedAsLink(wide)) return false;
    return ::DeleteFileW(wide.c_str()) != 0 || Failed();
}

std::optional<std::string> Win32Files::FirstMatch(const std::string& pattern) {
    if (pattern.empty()) return std::nullopt;
    WIN32_FIND_DATAW data;
    // FindFirstFile lists hidden and system entries and directories as well.
    UniqueFind find(::FindFirstFileW(Widen(pattern).c_str(), &data));
    if (!find) return std::nullopt;
    return Narrow(data.cFileName);
}

std::string Win32Files::NewTempFile() {
    wchar_t directory[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, directory);
    if (length == 0 || length > MAX_PATH) return {};
    wchar_t name[MAX_PATH];
    if (::GetTempFileNameW(directory, L"TMP", 0, name) == 0) return {};
    return Narrow(name);
}

std::string Win32Files::WindowsDir() { return DirectoryFrom(&WindowsDirectoryW); }
std::string Win32Files::SystemDir() { return DirectoryFrom(&SystemDirectoryW); }

std::string Win32Files::ProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string Win32Files::ProgramDir() {
    const std::string path = ProgramPath();
    const size_t cut = path.rfind('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::optional<uint64_t> Win32Files::FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

double Win32Files::LocalDateSerial(uint64_t fileTime) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(fileTime);
    time.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
    SYSTEMTIME utc;
    SYSTEMTIME local;
    // The time zone rules of the file's own date (summer or winter time), not today's.
    if (!::FileTimeToSystemTime(&time, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return 0;
    return DateSerial(local.wYear, local.wMonth, local.wDay) + TimeSerial(local.wHour, local.wMinute, local.wSecond);
}

bool Win32Files::ListEntries(const std::string& pattern, const std::function<bool(const DirectoryEntry&)>& visit) {
    if (pattern.empty()) return false;
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileW(Widen(pattern).c_str(), &data));
    if (!find) return false;
    do {
        DirectoryEntry entry;
        entry.name = Narrow(data.cFileName);
        entry.shortName = Narrow(data.cAlternateFileName);
        entry.attributes = data.dwFileAttributes;
        entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entry.lastWrite = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                          data.ftLastWriteTime.dwLowDateTime;
        if (!visit(entry)) break;
    } while (::FindNextFileW(find.get(), &data));
    return true;
}

std::string Win32Files::CurrentDirectory() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) return {};
        if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

std::optional<DiskSpace> Win32Files::SpaceOf(const std::string& root) {
    const std::wstring wide = Widen(root);
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    ULARGE_INTEGER free;
    if (::GetDiskFreeSpaceExW(wide.c_str(), &available, &total, &free)) {
        return DiskSpace{total.QuadPart, free.QuadPart};
    }
    // The cluster counts, as 32-bit values, when the exact call fails.
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    if (!::GetDiskFreeSpaceW(wide.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) {
        return std::nullopt;
    }
    const uint32_t cluster = sectorsPerCluster * bytesPerSector;
    return DiskSpace{static_cast<uint32_t>(cluster * totalClusters), static_cast<uint32_t>(cluster * freeClusters)};
}

std::optional<std::string> Win32Files::VolumeLabel(const std::string& root) {
    wchar_t label[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(Widen(root).c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
        return std::nullopt;
    }
    return Narrow(label);
}

int Win32Files::DriveType(const std::string& root) {
    return static_cast<int>(::GetDriveTypeW(Widen(root).c_str()));
}

FileFailure ClassifyError(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS: return FileFailure::None;
    case ERROR_FILE_NOT_FOUND: return FileFailure::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return FileFailure::PathNotFound;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return FileFailure::AlreadyExists;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileFailure::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileFailure::InUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileFailure::DiskFull;
    default: return FileFailure::Other;
    }
}

bool Win32Files::RefusedAsLink(const std::wstring& path) {
    const std::optional<bool> elsewhere = LeadsElsewhere(path);
    if (!elsewhere || !*elsewhere) return false;
    lastError_.kind = FileFailure::AccessDenied;
    lastError_.text = "Der Eintrag ist eine Verkn\xFCpfung; was sie erreicht, bleibt unver\xE4ndert.";
    return true;
}

std::optional<std::string> Win32Files::FullPath(const std::string& path) {
    const std::wstring wide = Widen(path);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) {
            // The empty path fails without a reason of its own.
            if (::GetLastError() == ERROR_SUCCESS) ::SetLastError(ERROR_INVALID_NAME);
            Failed();
            return std::nullopt;
        }
        if (length < buffer.size()) return Narrow(std::wstring_view(buffer.data(), length));
        buffer.resize(length);
    }
}

std::optional<bool> Win32Files::SameFile(const std::string& a, const std::string& b) {
    // `b` first: callers name second the one that is more often missing, which ends it at once.
    std::optional<FileIdentity> identities[2];
    const std::string* paths[2] = {&b, &a};
    for (int i = 0; i < 2; ++i) {
        UniqueFile file = OpenForAttributes(Widen(*paths[i]));
        if (!file) {
            const DWORD code = ::GetLastError();
            const FileFailure kind = ClassifyError(code);
            if (kind == FileFailure::FileNotFound || kind == FileFailure::PathNotFound) return false;
            Failed();
            return std::nullopt;
        }
        identities[i] = IdentityOf(file.get());
        if (!identities[i]) {
            Failed();
            return std::nullopt;
        }
    }
    return *identities[0] == *identities[1];
}

bool Win32Files::Failed() {
    const DWORD code = ::GetLastError();
    lastError_.kind = ClassifyError(code);
    lastError_.text = SystemErrorText(code);
    return false;
}

std::optional<FileStatus> Win32Files::StatusOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) {
        Failed();
        return std::nullopt;
    }
    FileStatus status;
    status.attributes = data.dwFileAttributes;
    status.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.lastWrite =
        (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return status;
}

bool Win32Files::SetAttributes(const std::string& path, uint32_t attributes) {
    // FILE_ATTRIBUTE_NORMAL is how the platform spells "no attribute at all".
    const DWORD value = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileAttributesW(Widen(path).c_str(), value) != 0 || Failed();
}

bool Win32Files::CopyFile(const std::string& from, const std::string& to) {
    const std::wstring target = Widen(to);
    if (IsReadOnlyFile(target)) return Failed();
    return ::CopyFileW(Widen(from).c_str(), target.c_str(), FALSE) != 0 || Failed();
}

bool Win32Files::Rename(const std::string& from, const std::string& to) {
    const std::wstring source = Widen(from);
    if (RefusedAsLink(source)) return false;
    return ::MoveFileExW(source.c_str(), Widen(to).c_str(), MOVEFILE_COPY_ALLOWED) != 0 || Failed();
}

bool Win32Files::Replace(const std::string& replacement, const std::string& target) {
    const std::wstring to = Widen(target);
    if (IsReadOnlyFile(to)) return Failed();
    // One rename over the old file: the directory entry switches from the old content to the
    // new one, and WRITE_THROUGH returns only when the switch is on the disk.
    return ::MoveFileExW(Widen(replacement).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
               0 ||
           Failed();
}

bool Win32Files::CreateDirectory(const std::string& path) {
    return ::CreateDirectoryW(Widen(path).c_str(), nullptr) != 0 || Failed();
}

bool Win32Files::RemoveDirectory(const std::string& path) {
    const std::wstring wide = Widen(path);
    if (RefusedAsLink(wide)) return false;
    return ::RemoveDirectoryW(wide.c_str()) != 0 || Failed();
}

bool Win32Files::SetCurrentDirectory(const std::string& path) {
    return ::SetCurrentDirectoryW(Widen(path).c_str()) != 0 || Failed();
}

bool Win32Files::SetDriveDirectory(char drive, const std::string& path) {
    const char letter = (drive >= 'a' && drive <= 'z') ? static_cast<char>(drive - 'a' + 'A') : drive;
    const std::string current = CurrentDirectory();
    if (current.size() >= 2 && current[1] == ':' && (current[0] & ~0x20) == letter) return SetCurrentDirectory(path);
    // Every drive's current directory lives in a hidden environment variable "=X:"; relative
    // paths like "D:DATEN" are resolved against it.
    const wchar_t name[] = {L'=', static_cast<wchar_t>(letter), L':', L'\0'};
    return ::SetEnvironmentVariableW(name, Widen(path).c_str()) != 0 || Failed();
}

std::unique_ptr<OutputFile> Win32Files::OpenAt(const std::string& path, uint64_t offset) {
    UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    if (!file || !::SetFilePointerEx(file.get(), distance, nullptr, FILE_BEGIN)) {
        Failed();
        return nullptr;
    }
    return std::make_unique<Win32OutputFile>(std::move(file));
}

VersionedInstall Win32Files::InstallVersioned(uint32_t flags, const std::string& sourceName,
                                              const std::string& targetName, const std::string& sourceDir,
                                              const std::string& targetDir) {
    wchar_t temp[256] = {};
    UINT tempLength = 255;
    VersionedInstall result;
    // The platform's declaration takes writable strings although it only reads them.
    std::wstring source = Widen(sourceName);
    std::wstring target = Widen(targetName);
    std::wstring fromDir = Widen(sourceDir);
    std::wstring toDir = Widen(targetDir);
    wchar_t currentDir[1] = {L'\0'};
    result.bits = ::VerInstallFileW(flags, source.data(), target.data(), fromDir.data(), toDir.data(), currentDir,
                                    temp, &tempLength);
    result.tempName = Narrow(temp);
    return result;
}

} // namespace nudge::win32
