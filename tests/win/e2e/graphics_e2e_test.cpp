// nudge.exe under Wine printing a script's text, shapes and pictures on the test environment's
// PDF printer, and drawing on its dialog window: the PDF is rendered at 300 dots per inch and
// its pixels are checked where the script put things.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "printed_pdf.h"

namespace nudge::e2e {
namespace {

using win32::Dots;
using win32::Near;

constexpr DWORD kTimeout = 20000;

// A 20 x 20 bitmap file in four quadrants: red top left, green top right, blue bottom left,
// yellow bottom right.
std::string FourColourBmp() {
    const int side = 20;
    const int row = side * 3;  // 60 bytes, a multiple of 4
    std::string bmp;
    auto put = [&bmp](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bmp += "BM";
    put(54 + row * side, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(side, 4);
    put(side, 4);  // bottom-up
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(row * side, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x) {
            const COLORREF c = y < 10 ? (x < 10 ? RGB(255, 0, 0) : RGB(0, 255, 0))
                                      : (x < 10 ? RGB(0, 0, 255) : RGB(255, 255, 0));
            bmp += static_cast<char>(GetBValue(c));
            bmp += static_cast<char>(GetGValue(c));
            bmp += static_cast<char>(GetRValue(c));
        }
    }
    return bmp;
}

TEST(GraphicsE2E, AScriptPrintsTextShapesPicturesAndItsWindowOnTwoPages) {
    char linux[512] = {};
    if (::GetEnvironmentVariableA("NUDGE_PDF_DIR", linux, sizeof linux) == 0)
        GTEST_SKIP() << "no PDF printer in this environment (./nudge test sets one up)";
    const std::string title = "grafikprobe" + std::to_string(::GetCurrentProcessId()) + "t" +
                              std::to_string(::GetTickCount64());
    ScratchDir dir;
    dir.Write("vier.bmp", FourColourBmp());
    dir.Write("druck.ngs", ScriptText("^" + title + "\n°2,0\n"
                                      // A green window, printed as a picture.
                                      "39\tFenster|W'60'H'40'\n"
                                      "15\tC'10'X'0'Y'0'W'60'H'40'FR\n"
                                      "36\tHallo|X'20'Y'20'S'20'\n"
                                      "15\tPC'12'X'20'Y'50'W'40'H'20'FR\n"
                                      "51\t" + dir.Path() + "\\vier.bmp|X'100'Y'50'W'40'A\n"
                                      "51\t%ANZEIGE%|X'20'Y'150'W'40'A\n"
                                      "36\tSeite 1|X'20'Y'120'L\n"
                                      "36\tSeite 2|X'20'Y'20'S'20'E\n"
                                      "19\tgedruckt\n"));
    NudgeProcess nudge(dir, "druck.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"gedruckt"}));

    const std::string pdf = win32::FindPrintedPdf(linux, title, 30000);
    ASSERT_FALSE(pdf.empty()) << "no PDF named after " << title;
    win32::PrintedJob job;
    ASSERT_TRUE(win32::RenderPdf(pdf, job, title)) << job.info;
    ASSERT_EQ(job.Pages(), 2) << job.info;
    ASSERT_EQ(job.pages.size(), 2u);
    const win32::PageImage& first = job.pages[0];
    // "Hallo" in 20 points from (20, 20) mm: dark pixels in its box, none above it.
    EXPECT_GT(first.DarkIn(Dots(20), Dots(20), Dots(45), Dots(28)), 200);
    EXPECT_EQ(first.DarkIn(Dots(20), Dots(5), Dots(45), Dots(18)), 0);
    // The filled red rectangle, and white beside it.
    EXPECT_TRUE(Near(first.At(Dots(40), Dots(60)), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(first.At(Dots(65), Dots(60)), RGB(255, 255, 255)));
    // The bitmap 40 mm wide with its proportions: 40 x 40 mm, its quadrants in place.
    EXPECT_TRUE(Near(first.At(Dots(110), Dots(60)), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(first.At(Dots(130), Dots(60)), RGB(0, 255, 0)));
    EXPECT_TRUE(Near(first.At(Dots(110), Dots(80)), RGB(0, 0, 255)));
    EXPECT_TRUE(Near(first.At(Dots(130), Dots(80)), RGB(255, 255, 0)));
    EXPECT_TRUE(Near(first.At(Dots(110), Dots(95)), RGB(255, 255, 255)));
    // The window's drawing, green.
    EXPECT_TRUE(Near(first.At(Dots(25), Dots(155)), RGB(0, 255, 0)));
    // "Seite 1" and the new page with "Seite 2" at its top.
    EXPECT_GT(first.DarkIn(Dots(20), Dots(120), Dots(35), Dots(124)), 20);
    EXPECT_GT(job.pages[1].DarkIn(Dots(20), Dots(20), Dots(50), Dots(28)), 200);
}

} // namespace
} // namespace nudge::e2e
