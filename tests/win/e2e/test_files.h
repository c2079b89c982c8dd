// Making and inspecting files and directories for the end-to-end tests of the file commands,
// straight through the W functions (not through the runtime's own file layer under test).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide.h"

namespace nudge::e2e {

inline void MakeDirectory(const std::string& path, DWORD attributes = 0) {
    ASSERT_TRUE(::CreateDirectoryW(win32::Widen(path).c_str(), nullptr)) << path;
    if (attributes != 0) ::SetFileAttributesW(win32::Widen(path).c_str(), attributes);
}

inline void MakeFile(const std::wstring& path, const std::string& bytes, DWORD attributes = 0) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    if (attributes != 0) ::SetFileAttributesW(path.c_str(), attributes);
}
inline void MakeFile(const std::string& path, const std::string& bytes, DWORD attributes = 0) {
    MakeFile(win32::Widen(path), bytes, attributes);
}

inline DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(win32::Widen(path).c_str()); }
inline bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

} // namespace nudge::e2e
