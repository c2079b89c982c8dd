// nudge.exe under Wine saving pictures with BILDSPEICHERN: the screen to a BMP file, a bitmap
// file through the clipboard and back to a file, and sources or targets that cannot be used,
// which leave an existing file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/fillable_drive.h"
#include "e2e/script_fixture.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

uint32_t Le(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// A 24-bit BMP file's pixels, top row first; false when it is no such file.
struct Bmp {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};
bool ReadBmp24(const std::string& bytes, Bmp& bmp) {
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || Le(bytes, 28, 2) != 24) return false;
    bmp.width = static_cast<int>(Le(bytes, 18, 4));
    const auto heightField = static_cast<int32_t>(Le(bytes, 22, 4));
    bmp.height = heightField < 0 ? -heightField : heightField;
    const size_t offset = Le(bytes, 10, 4);
    const size_t row = ((static_cast<size_t>(bmp.width) * 3 + 3) / 4) * 4;
    if (bmp.width <= 0 || bmp.height <= 0 || bytes.size() < offset + row * bmp.height) return false;
    bmp.pixels.clear();
    for (int y = 0; y < bmp.height; ++y) {
        const size_t fileRow = heightField < 0 ? y : bmp.height - 1 - y;
        for (int x = 0; x < bmp.width; ++x) {
            const size_t at = offset + fileRow * row + static_cast<size_t>(x) * 3;
            bmp.pixels.push_back(RGB(static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                                     static_cast<uint8_t>(bytes[at])));
        }
    }
    return true;
}

// A 6 x 4 bitmap file whose every pixel differs, rows from the bottom up, 24 bits.
std::string PatternBmp(std::vector<COLORREF>& topDown) {
    const int width = 6;
    const int height = 4;
    const int row = 20;  // 18 bytes padded to 4
    std::string bmp = "BM";
    auto put = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(54 + row * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(row * height, 4);
    put(3780, 4);
    put(3780, 4);
    put(0, 4);
    put(0, 4);
    topDown.clear();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) topDown.push_back(RGB(40 * x + 5, 60 * y + 7, 255 - 30 * x - 10 * y));
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = topDown[y * width + x];
            bmp += static_cast<char>(GetBValue(c));
            bmp += static_cast<char>(GetGValue(c));
            bmp += static_cast<char>(GetRValue(c));
        }
        bmp += std::string(row - width * 3, '\0');
    }
    return bmp;
}

TEST(PictureSavingE2E, TheScreenIsSavedAsABmpOfItsSize) {
    ScratchDir dir;
    dir.Write("schirm.ngs", ScriptText("22\tBILDSPEICHERN %DESKTOP%=" + dir.Path() + "\\d.bmp\n"
                                       "19\tfertig\n"));
    NudgeProcess nudge(dir, "schirm.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"fertig"}));
    Bmp bmp;
    ASSERT_TRUE(ReadBmp24(ReadWholeFile(dir / "d.bmp"), bmp));
    EXPECT_EQ(bmp.width, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(bmp.height, ::GetSystemMetrics(SM_CYSCREEN));
}

TEST(PictureSavingE2E, ABitmapGoesThroughTheClipboardAndBackToAFile) {
    ScratchDir dir;
    std::vector<COLORREF> expected;
    dir.Write("muster.bmp", PatternBmp(expected));
    // The value names the clipboard in any letter case; the source "%CLIP%" reads it back.
    dir.Write("clip.ngs", ScriptText("22\tBILDSPEICHERN muster.bmp=%clip%\n"
                                     "22\tBILDSPEICHERN %CLIP%=" + dir.Path() + "\\zurueck.bmp\n"
                                     "19\tfertig\n"));
    NudgeProcess nudge(dir, "clip.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"fertig"}));
    Bmp bmp;
    ASSERT_TRUE(ReadBmp24(ReadWholeFile(dir / "zurueck.bmp"), bmp));
    EXPECT_EQ(bmp.width, 6);
    EXPECT_EQ(bmp.height, 4);
    EXPECT_EQ(bmp.pixels, expected);
}

TEST(PictureSavingE2E, WhatCannotBeLoadedOrWrittenLeavesTheTargetAlone) {
    ScratchDir dir;
    dir.Write("ziel.bmp", "altes Bild");
    dir.Write("kaputt.bmp", "kein Bild\r\n");
    const std::string target = dir.Path() + "\\ziel.bmp";
    // Sources that give no picture, then targets no file can be written to; the script goes on
    // after each failed assignment.
    dir.Write("schlecht.ngs", ScriptText("22\tBILDSPEICHERN fehlt.bmp=" + target + "\n"
                                         "22\tBILDSPEICHERN kaputt.bmp=" + target + "\n"
                                         "22\tBILDSPEICHERN " + dir.Path() + "=" + target + "\n"
                                         "22\tBILDSPEICHERN %DESKTOP%=" + dir.Path() + "\n"
                                         "22\tBILDSPEICHERN %DESKTOP%=CON\n"
                                         "22\tBILDSPEICHERN %DESKTOP%=" + dir.Path() + "\\fehlt\\d.bmp\n"
                                         "22\tBILDSPEICHERN %DESKTOP%=\n"
                                         "19\tfertig\n"));
    NudgeProcess nudge(dir, "schlecht.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"fertig"}));
    EXPECT_EQ(ReadWholeFile(target), "altes Bild");
    // Nothing new beside the target: no temporary file, no folder.
    std::vector<std::string> names = dir.List("");
    for (const std::string& name : names) {
        EXPECT_TRUE(name == "ziel.bmp" || name == "kaputt.bmp" || name == "schlecht.ngs" || name == "tmp" ||
                    name.find("trace") != std::string::npos)
            << name;
    }
}

// A drive that fills up while the picture is written: the old file stays byte for byte, and the
// temporary file that took the part written is gone. The drive is a small tmpfs of its own.
TEST(PictureSavingE2E, AFullDriveLeavesTheOldFile) {
    FillableDrive drive("1m");
    if (!drive.Unavailable().empty()) GTEST_SKIP() << "no drive to fill: " << drive.Unavailable();
    const std::string target = drive.Root() + "schirm.bmp";
    {
        win32::UniqueFile file(::CreateFileW(win32::Widen(target).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                             nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ::WriteFile(file.get(), "altes Bild", 10, &written, nullptr);
    }
    ASSERT_TRUE(drive.FillUp());
    ScratchDir dir;
    // The screen as a BMP takes megabytes, far more than the drive has left.
    dir.Write("voll.ngs", ScriptText("22\tBILDSPEICHERN %DESKTOP%=" + target + "\n19\tfertig\n"));
    NudgeProcess nudge(dir, "voll.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"fertig"}));
    EXPECT_EQ(ReadWholeFile(target), "altes Bild");
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    win32::UniqueFind find(::FindFirstFileW(win32::Widen(drive.Root() + "*").c_str(), &found));
    ASSERT_TRUE(find);
    do {
        const std::string name = win32::Narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(find.get(), &found));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fuellung.bin", "schirm.bmp"}));
}

} // namespace
} // namespace nudge::e2e
