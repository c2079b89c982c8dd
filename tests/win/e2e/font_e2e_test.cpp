// nudge.exe under Wine adding, installing and removing a TrueType font: the fixture is a renamed
// copy of a font of the machine (family "Nudge Probeschrift", made by the environment script).
// What the system's font table holds is read through ANZAHLSCHRIFTEN in the script and by the
// test itself. Every test takes away what it installed: the files, the registry's font list
// entry and Wine's cache entry of the family (through which later processes would still see a
// font another process removed). The tests share the font table (CMake RESOURCE_LOCK "fonts").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;
const wchar_t* const kFamily = L"Nudge Probeschrift";
const wchar_t* const kFontList = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::string FontFixture() {
    char linux[512] = {};
    if (::GetEnvironmentVariableA("NUDGE_FONT_DIR", linux, sizeof linux) == 0) return {};
    std::string path = std::string("Z:") + linux + "/NEU.TTF";
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : path;
}

std::string FontFolder() {
    char windows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\Fonts\\";
}

uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Takes away whatever a test left: the font in the folder, the list entry, Wine's cache entry.
void Undo() {
    ::RemoveFontResourceA((FontFolder() + "NEU.FOT").c_str());
    ::DeleteFileA((FontFolder() + "NEU.FOT").c_str());
    ::DeleteFileA((FontFolder() + "NEU.TTF").c_str());
    HKEY list = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFontList, 0, KEY_SET_VALUE, &list) == ERROR_SUCCESS) {
        ::RegDeleteValueW(list, L"NEU (TrueType)");
        ::RegCloseKey(list);
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Wine\\Fonts\\Cache\\") + kFamily).c_str());
}

class FontE2E : public ::testing::Test {
protected:
    void SetUp() override {
        fixture_ = FontFixture();
        if (fixture_.empty()) GTEST_SKIP() << "no font fixture in this environment (./nudge test makes it)";
        Undo();
    }
    void TearDown() override {
        if (!fixture_.empty()) Undo();
    }
    void PutFont(const ScratchDir& dir, const std::string& name) {
        ASSERT_TRUE(::CopyFileA(fixture_.c_str(), (dir / name).c_str(), FALSE));
    }
    // Runs the script to its end; the texts it wrote with command 40.
    static Texts Run(const ScratchDir& dir, const std::string& name, const std::string& statements) {
        dir.Write(name, ScriptText(statements));
        // Each run's own trace: the runs share the directory.
        ::DeleteFileA((dir / "trace.txt").c_str());
        NudgeProcess nudge(dir, name);
        EXPECT_TRUE(nudge.Wait(kTimeout));
        return TextsOfCode(nudge.Trace(), 40);
    }
    std::string fixture_;
};

TEST_F(FontE2E, AddedWhereItLiesSeenByALaterProcessAndRemoved) {
    ScratchDir dir;
    PutFont(dir, "NEU.TTF");
    const std::string font = dir / "NEU.TTF";
    // Added and removed in the same run.
    const Texts counts = Run(dir, "beides.ngs",
                             "40\t[ANZAHLSCHRIFTEN]\n"
                             "32\t|" + font + "|T\n"
                             "40\t[ANZAHLSCHRIFTEN]\n"
                             "32\t|" + font + "|D\n"
                             "40\t[ANZAHLSCHRIFTEN]\n");
    ASSERT_EQ(counts.size(), 3u);
    const int before = std::stoi(counts[0]);
    EXPECT_EQ(std::stoi(counts[1]), before + 1);
    EXPECT_EQ(std::stoi(counts[2]), before);
    // The resource file stays beside the font; the font folder is not touched.
    // The resource file holds the font's path: its size depends on it (480 bytes and more).
    EXPECT_GE(SizeOf(dir / "NEU.FOT"), 480u);
    EXPECT_FALSE(Exists(FontFolder() + "NEU.TTF"));

    // Added by one process, the font is there for the next one; the name ".TTF" is added to.
    ASSERT_TRUE(::DeleteFileA((dir / "NEU.FOT").c_str()));
    Run(dir, "hinzu.ngs", "32\t|" + dir.Path() + "\\NEU|T\n");
    EXPECT_EQ(Run(dir, "zaehlen.ngs", "40\t[ANZAHLSCHRIFTEN]\n"), Texts{std::to_string(before + 1)});
    Run(dir, "weg.ngs", "32\t|" + font + "|D\n");
    ::RemoveFontResourceA((dir / "NEU.FOT").c_str());
}

TEST_F(FontE2E, InstallCopiesIntoTheFontFolderAndListsIt) {
    ScratchDir dir;
    PutFont(dir, "NEU.TTF");
    const Texts counts = Run(dir, "installieren.ngs",
                             "40\t[ANZAHLSCHRIFTEN]\n"
                             "32\t|" + dir.Path() + "\\NEU|\n"
                             "40\t[ANZAHLSCHRIFTEN]\n");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(std::stoi(counts[1]), std::stoi(counts[0]) + 1);
    EXPECT_EQ(SizeOf(FontFolder() + "NEU.TTF"), SizeOf(fixture_));
    EXPECT_GE(SizeOf(FontFolder() + "NEU.FOT"), 480u);
    EXPECT_FALSE(Exists(dir / "NEU.FOT"));
    wchar_t listed[64] = {};
    DWORD size = sizeof listed;
    ASSERT_EQ(::RegGetValueW(HKEY_LOCAL_MACHINE, kFontList, L"NEU (TrueType)", RRF_RT_REG_SZ, nullptr, listed, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(listed), L"NEU.TTF");

    // Named in the font folder (in another case), the font is not copied onto itself: no
    // failure message holds the script up, and it runs to its end.
    std::string lower = FontFolder() + "neu.ttf";
    for (char& c : lower) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Run(dir, "nochmal.ngs", "32\t|" + lower + "|\n40\tfertig\n"), Texts{"fertig"});
    // D with the font named in the font folder removes its list entry. (Wine loads every font
    // file of the font folder into a new process, so a later process still counts it while the
    // file lies there.)
    Run(dir, "entfernen.ngs", "32\t|" + FontFolder() + "NEU.TTF|D\n");
    size = sizeof listed;
    EXPECT_NE(::RegGetValueW(HKEY_LOCAL_MACHINE, kFontList, L"NEU (TrueType)", RRF_RT_REG_SZ, nullptr, listed, &size),
              ERROR_SUCCESS);
}

TEST_F(FontE2E, WhatIsNoFontLeavesNoTrace) {
    ScratchDir dir;
    PutFont(dir, "NEU.TTF");
    dir.Write("KAPUTT.TTF", "Das ist keine Schrift.\r\n");
    PutFont(dir, "ECHT.FOT");
    const Texts counts = Run(dir, "nichts.ngs",
                             "25\tNein\n"
                             "40\t[ANZAHLSCHRIFTEN]\n"
                             // Two parts: "NEU.TTF" is the unused first part, the font is "T.TTF".
                             "32\tNEU.TTF|T\n"
                             "32\t|" + (dir / "KAPUTT.TTF") + "|T\n"
                             "32\t|" + (dir / "FEHLT.TTF") + "|T\n"
                             "32\t|" + (dir / "ECHT.FOT") + "|T\n"
                             "40\t[ANZAHLSCHRIFTEN]\n");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[1], counts[0]);
    Texts names = dir.List("");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Texts{"ECHT.FOT", "KAPUTT.TTF", "NEU.TTF", "nichts.ngs", "tmp", "trace.txt"}));
    EXPECT_EQ(SizeOf(dir / "ECHT.FOT"), SizeOf(fixture_));
    EXPECT_FALSE(Exists(FontFolder() + "T.TTF"));
}

} // namespace
} // namespace nudge::e2e
