// What Windows sees of nudge.exe itself: a GUI program with our icon and version information.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"

namespace nudge::e2e {
namespace {

TEST(ExecutableE2E, VersionIconAndSubsystem) {
    const std::wstring exe = win32::Widen(NudgeExe());
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block "\\" yields the fixed info, where each version DWORD packs two parts: the
    // high and low words of dwProductVersionMS hold 2 and 0, and the high word of
    // dwProductVersionLS holds 12, giving 2.0.12.
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), 2u);
    EXPECT_EQ(LOWORD(fixed->dwProductVersionMS), 0u);
    EXPECT_EQ(HIWORD(fixed->dwProductVersionLS), 12u);
    wchar_t* productVersion = nullptr;
    // The string table is looked up under one exact hex language and code page key; a table stored
    // under another key makes this query fail.
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\StringFileInfo\\040704B0\\ProductVersion",
                                 reinterpret_cast<void**>(&productVersion), &length));
    EXPECT_STREQ(productVersion, L"2.0.12");

    // An index of -1 with no output arrays asks only for the number of icons in the file.
    EXPECT_GE(::ExtractIconExW(exe.c_str(), -1, nullptr, nullptr, 0), 1u);

    // Maps the image without calling its entry point or loading its imports, so the module handle
    // is the base of the mapped PE headers.
    HMODULE image = ::LoadLibraryExW(exe.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(image, nullptr);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(image);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(reinterpret_cast<char*>(image) + dos->e_lfanew);
    // A GUI subsystem means Windows opens no console window when the program starts.
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    ::FreeLibrary(image);
}

} // namespace
} // namespace nudge::e2e
