#include "platform/win32/file_replacement.h"

#include <algorithm>
#include <cwctype>

#include "platform/win32/unique_handle.h"

namespace nudge::win32 {
namespace {

// A new, empty file in a folder with a name no other file there has; removed again when the
// object goes, unless it was moved over its target before.
class TemporaryFileBeside {
public:
    // `folder` ends with a separator.
    explicit TemporaryFileBeside(const std::wstring& folder) {
        static unsigned counter = 0;
        const std::wstring process = std::to_wstring(::GetCurrentProcessId());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::wstring candidate = folder + L"~nudge" + process + L"-" + std::to_wstring(counter++) + L".tmp";
            // CREATE_NEW never opens a file that is already there, so nothing of someone else's
            // is overwritten or later deleted.
            file_.reset(::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
            if (file_) {
                path_ = std::move(candidate);
                return;
            }
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return;  // no such folder, no rights
        }
    }
    ~TemporaryFileBeside() {
        file_.reset();
        if (!path_.empty()) ::DeleteFileW(path_.c_str());
    }
    TemporaryFileBeside(const TemporaryFileBeside&) = delete;
    TemporaryFileBeside& operator=(const TemporaryFileBeside&) = delete;

    explicit operator bool() const { return static_cast<bool>(file_); }

    // The whole content, on the disk when this returns true.
    bool Write(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file_.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
            done += written;
        }
        return ::FlushFileBuffers(file_.get()) != 0;
    }

    // One rename over the target: the directory entry switches from the old content to the new
    // one, and WRITE_THROUGH returns only when the switch is on the disk.
    bool MoveOver(const std::wstring& target) {
        file_.reset();
        if (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return false;
        }
        path_.clear();
        return true;
    }

private:
    UniqueFile file_;
    std::wstring path_;
};

} // namespace

std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return {};
    full.resize(length);
    return full;
}

bool IsDeviceName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    // "con.bmp" and "con " name the device as well: the system ignores an extension and
    // trailing spaces after these names.
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" ||
        name == L"CONOUT$") {
        return true;
    }
    return name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0) &&
           name[3] >= L'1' && name[3] <= L'9';
}

bool WriteFileReplacing(const std::wstring& target, const std::vector<uint8_t>& bytes) {
    if (target.empty() || IsDeviceName(target)) return false;
    const std::wstring full = FullPath(target);
    // "\\.\" is the device namespace: whatever it names is no file in a folder.
    if (full.empty() || full.rfind(L"\\\\.\\", 0) == 0) return false;
    const size_t slash = full.find_last_of(L"\\/");
    if (slash == std::wstring::npos || slash + 1 == full.size()) return false;  // a folder, not a file
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return false;
    }
    TemporaryFileBeside temporary(full.substr(0, slash + 1));
    return temporary && temporary.Write(bytes) && temporary.MoveOver(full);
}

} // namespace nudge::win32
