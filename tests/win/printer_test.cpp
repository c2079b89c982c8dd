// The printer object on the test environment's PDF printers: what is drawn through the page
// surface comes out in the PDF that cups-pdf writes. Each PDF is rendered at 300 dots per inch
// (one pixel per printer pixel) and its pixels are checked where the drawing must be.
// Text is checked by dark pixels in its box: Wine's PDF glyphs come out of text extraction in
// a mixed-up order.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/dialog/picture.h"
#include "platform/win32/dialog/persistent_drawing.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_printer.h"
#include "printed_pdf.h"
#include "robot/robot.h"

namespace nudge::win32 {
namespace {

// Pure primaries and white differ by 255 in at least one channel, far beyond the tolerance of 48
// per channel that Near allows, so any two of them are told apart even after the PDF's colour
// handling.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Queue name used only by the margin test, which skips when this printer is not present; its
// printable area is expected to start 10 mm (118 dots at 300 dpi) from the paper's corner.
constexpr const char* kMarginPrinter = "CUPS_PDF_10MM";

// Every test in this fixture needs the folder cups-pdf writes to; SetUp skips the test when
// NUDGE_PDF_DIR is unset, so the fixture's tests run only in the prepared environment.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[512] = {};
        // GetEnvironmentVariableA returns 0 when the variable does not exist.
        if (::GetEnvironmentVariableA("NUDGE_PDF_DIR", folder, sizeof folder) == 0)
            GTEST_SKIP() << "no PDF printer in this environment (./nudge test sets one up)";
        pdfDir_ = folder;
    }

    // A printer object on `device` (empty: the system's default) whose jobs are named `title`
    // and whose TempPic holds `picture`.
    std::unique_ptr<Win32Printer> MakePrinter(const std::string& title, const std::string& device = {}) {
        // The picture source reads picture_ at each call rather than at construction, so assigning
        // picture_ between two draws changes what the next StretchTempPicture or DrawTempPicture
        // uses; the icon-and-metafile case relies on this. The window source gives no owner
        // window.
        return std::make_unique<Win32Printer>(Win32Printer::Sources{
            Widen(device), [title] { return title; }, [this] { return picture_; }, [] { return HWND{}; }});
    }

    // A unique job title (letters and digits: cups-pdf keeps them in the file name).
    static std::string Title(const std::string& name) {
        // Process id, tick count and this call counter together keep titles distinct across test
        // processes and across calls within the same tick, so FindPrintedPdf's name match cannot
        // pick up another job's PDF.
        static int count = 0;
        return "druckprobe" + name + std::to_string(::GetCurrentProcessId()) + "t" + std::to_string(::GetTickCount64()) +
               "x" + std::to_string(++count);
    }

    // Searches the fixture's PDF folder for a finished file whose name contains `title`; returns
    // empty after `timeoutMs`.
    std::string FindPdf(const std::string& title, DWORD timeoutMs) { return FindPrintedPdf(pdfDir_, title, timeoutMs); }
    // The title doubles as the name part of the /tmp files, so each job's .info, .status and .ppm
    // files are separate from other jobs'.
    bool Render(const std::string& pdf, PrintedJob& job, const std::string& title) { return RenderPdf(pdf, job, title); }

    // Ends the job, finds its PDF and renders it.
    void Collect(const std::string& title, PrintedJob& job) {
        // 30 seconds covers cups-pdf converting the job after the printer object has handed it
        // over.
        const std::string pdf = FindPdf(title, 30000);
        // A failed ASSERT here returns only from Collect; every caller therefore checks job.pages
        // itself before indexing into it.
        ASSERT_FALSE(pdf.empty()) << "no PDF named after " << title;
        // On a failed render the pdfinfo report, possibly empty, is printed to show how far
        // rendering got.
        ASSERT_TRUE(Render(pdf, job, title)) << job.info;
    }

    // A 20 x 20 bitmap in four quadrants: red top left, green top right, blue bottom left,
    // yellow bottom right.
    static dialog::SharedPicture FourColours() {
        // The bits pointer is filled by MakeDibSection and written directly, 20 pixels per row.
        void* bits = nullptr;
        UniqueGdiObject bitmap = dialog::MakeDibSection(20, 20, &bits);
        auto* pixels = static_cast<uint32_t*>(bits);
        // Packs a COLORREF into a 32-bit DIB pixel with red in bits 16-23 and blue in the low
        // byte, e.g. kYellow becomes 0x00FFFF00.
        const auto dib = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                pixels[y * 20 + x] = dib(y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kYellow));
        return dialog::PictureFromBitmap(std::move(bitmap));
    }

    // A 32 x 32 icon, red and opaque everywhere.
    static dialog::SharedPicture RedIcon() {
        // The colour bitmap carries alpha, so the icon's colour comes out as its red pixels.
        void* bits = nullptr;
        UniqueGdiObject colour = dialog::MakeDibSection(32, 32, &bits);
        auto* pixels = static_cast<uint32_t*>(bits);
        for (int i = 0; i < 32 * 32; ++i) pixels[i] = 0xFFFF0000;  // alpha, red, green, blue from the top byte
        // A 1-bit-per-pixel row of 32 pixels takes 4 bytes, so 32 rows need 32 * 4 bytes; a zero
        // mask bit marks the pixel as drawn from the colour bitmap.
        const std::vector<unsigned char> zeros(32 * 4, 0);
        UniqueGdiObject mask(::CreateBitmap(32, 32, 1, 1, zeros.data()));  // all opaque
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmMask = static_cast<HBITMAP>(mask.get());
        info.hbmColor = static_cast<HBITMAP>(colour.get());
        // CreateIconIndirect makes its own copies of both bitmaps, so `mask` and `colour` can be
        // freed when this function returns.
        return dialog::PictureFromIcon(::CreateIconIndirect(&info), true);
    }
    // An enhanced metafile filled green, written to a file and loaded as pictures from files are.
    static dialog::SharedPicture GreenMetafile() {
        // Builds the metafile on disk so the picture goes through the same file-loading path that
        // pictures from files use.
        wchar_t folder[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, folder);
        const std::wstring path = std::wstring(folder) + L"nudge_gruen.emf";
        // No reference device and no frame rectangle: the metafile's bounds are taken from what is
        // drawn. A null return makes the caller's ASSERT_TRUE(picture_) fail.
        HDC dc = ::CreateEnhMetaFileW(nullptr, path.c_str(), nullptr, nullptr);
        if (dc == nullptr) return nullptr;
        {
            UniqueGdiObject brush(::CreateSolidBrush(kGreen));
            // A pen in the fill colour keeps the rectangle's border green too, so the whole 60 x
            // 60 area is one colour.
            UniqueGdiObject pen(::CreatePen(PS_SOLID, 1, kGreen));
            SelectedObject selectedBrush(dc, brush.get());
            SelectedObject selectedPen(dc, pen.get());
            ::Rectangle(dc, 0, 0, 60, 60);
        }
        ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc));
        // The file is deleted right after loading, so the check for a null picture happens in the
        // caller.
        dialog::SharedPicture picture = dialog::LoadPictureFile(path);
        ::DeleteFileW(path.c_str());
        return picture;
    }

    // Filled by SetUp from NUDGE_PDF_DIR; a Linux path that ToWindowsPath turns into a Z: path.
    std::string pdfDir_;
    // Shared with each printer made by MakePrinter through its picture source; empty until a test
    // assigns it.
    dialog::SharedPicture picture_;
};

// One job per case: what is drawn, and the pixels that must show it.
struct PageCase {
    const char* name;
    // Runs while the job is open; fatal asserts inside it end only this lambda.
    std::function<void(PrinterAccess&)> draw;
    // Receives the rendered job only after the loop has checked that it has at least one page.
    std::function<void(const PrintedJob&)> check;
};

TEST_F(PrinterTest, DrawingsComeOutWhereTheyWereDrawn) {
    picture_ = FourColours();
    // Reused by the "two pages" case, which captures it by reference.
    const DrawFont arial{"Arial", 20};
    // Written by the text case's draw and read by its check, which runs later in the same loop
    // pass.
    double textWidth = 0;
    double textHeight = 0;

    const std::vector<PageCase> cases = {
        {"text",
         [&](PrinterAccess& printer) {
             const TextExtent size = printer.Page().MeasureText(arial, "Hallo Welt");
             textWidth = size.width;
             textHeight = size.height;
             EXPECT_TRUE(printer.Page().WriteText(arial, 0, 10, 20, "Hallo Welt"));
         },
         [&](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             ASSERT_GT(textWidth, 20);
             ASSERT_GT(textHeight, 5);
             // Dots(10) = lround(10 * 11.811) = 118 and Dots(20) = 236, so the text's box starts
             // at pixel (118, 236).
             const int left = Dots(10);
             const int top = Dots(20);
             const int right = Dots(10 + textWidth);
             const int bottom = Dots(20 + textHeight);
             // 2000 dark pixels require real glyphs, not a stray mark; the left quarter check then
             // ties the glyphs to the given x.
             EXPECT_GT(page.DarkIn(left, top, right, bottom), 2000) << "the letters fill their box";
             EXPECT_GT(page.DarkIn(left, top, left + (right - left) / 4, bottom), 200) << "starting at its left edge";
             // The strips stop 2 pixels short of the box so edge anti-aliasing and rounding of the
             // box bounds do not count as stray ink.
             EXPECT_EQ(page.DarkIn(left - 60, top - 60, left - 2, bottom + 60), 0) << "nothing left of the box";
             EXPECT_EQ(page.DarkIn(left - 60, top - 60, right + 60, top - 2), 0) << "nothing above the box";
             EXPECT_EQ(page.DarkIn(right + 2, top - 60, right + 200, bottom + 60), 0) << "nothing right of the box";
         }},
        {"rectangle",
         [](PrinterAccess& printer) { EXPECT_TRUE(printer.Page().DrawRectangle(20, 40, 30, 15, kRed, true)); },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             // DrawRectangle takes x, y, width, height: this one spans 20..50 mm across and 40..55
             // mm down, with its centre near (35, 47.5) mm.
             EXPECT_TRUE(Near(page.At(Dots(35), Dots(47)), kRed));
             for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                      {Dots(20) + 3, Dots(40) + 3}, {Dots(50) - 3, Dots(55) - 3}}) {
                 EXPECT_TRUE(Near(page.At(x, y), kRed)) << x << "," << y << " inside the corner";
             }
             for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                      {Dots(20) - 3, Dots(47)}, {Dots(50) + 3, Dots(47)}, {Dots(35), Dots(40) - 3}, {Dots(35), Dots(55) + 3}}) {
                 EXPECT_TRUE(Near(page.At(x, y), kWhite)) << x << "," << y << " outside an edge";
             }
         }},
        {"outline",
         [](PrinterAccess& printer) { EXPECT_TRUE(printer.Page().DrawRectangle(20, 40, 30, 15, kBlue, false)); },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             // A filled=false rectangle leaves the interior at the paper's white.
             EXPECT_TRUE(Near(page.At(Dots(35), Dots(47)), kWhite)) << "the inside is left as it was";
             bool edge = false;
             // Scans 2 pixels either side of 20 mm because a one-pixel outline may fall on either
             // neighbour of the rounded position.
             for (int d = -2; d <= 2; ++d) edge = edge || Near(page.At(Dots(20) + d, Dots(47)), kBlue);
             EXPECT_TRUE(edge) << "a blue left edge at 20 mm";
         }},
        {"ellipse",
         [](PrinterAccess& printer) { EXPECT_TRUE(printer.Page().DrawEllipse(300, 600, 900, 900, kBlue, true)); },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             // DrawEllipse takes box corners in pixels: left 300, top 600, right 900, bottom 900,
             // so its centre is (600, 750).
             EXPECT_TRUE(Near(page.At(600, 750), kBlue)) << "centre";
             EXPECT_TRUE(Near(page.At(303, 750), kBlue)) << "inside the left end";
             EXPECT_TRUE(Near(page.At(297, 750), kWhite)) << "left of it";
             // (310, 610) lies inside the bounding box but outside the curve, which distinguishes
             // an ellipse from a filled rectangle.
             EXPECT_TRUE(Near(page.At(310, 610), kWhite)) << "the box's corner is outside the ellipse";
         }},
        {"line",
         [](PrinterAccess& printer) { EXPECT_TRUE(printer.Page().DrawLine(10, 100, 110, 100, kGreen)); },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             // Samples near both ends and in the middle of the 10..110 mm line.
             for (int x : {Dots(11), Dots(60), Dots(109)}) {
                 int green = 0;
                 int row = -1;
                 // Scans nine rows around 100 mm (pixel 1181); exactly one green row means the
                 // line is one printer pixel thick.
                 for (int d = -4; d <= 4; ++d) {
                     if (!Near(page.At(x, Dots(100) + d), kGreen)) continue;
                     ++green;
                     row = Dots(100) + d;
                 }
                 EXPECT_EQ(green, 1) << "one pixel thick at " << x;
                 EXPECT_NEAR(row, Dots(100), 2) << "at 100 mm";
             }
             // Dots(110) + 4 = 1303, just past the line's end.
             EXPECT_TRUE(Near(page.At(Dots(110) + 4, Dots(100)), kWhite)) << "it ends at 110 mm";
         }},
        {"mirrored picture",
         // Left-right mirrored: the caller gives the right edge and a negative width.
         [](PrinterAccess& printer) { EXPECT_TRUE(printer.StretchTempPicture(900, 300, -600, 600)); },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             EXPECT_TRUE(Near(page.At(450, 450), kGreen)) << "top left shows the top right";
             EXPECT_TRUE(Near(page.At(750, 450), kRed));
             EXPECT_TRUE(Near(page.At(450, 750), kYellow));
             EXPECT_TRUE(Near(page.At(750, 750), kBlue));
             EXPECT_TRUE(Near(page.At(303, 303), kGreen)) << "from 300 px";
             EXPECT_TRUE(Near(page.At(896, 896), kBlue)) << "to 900 px";
             EXPECT_TRUE(Near(page.At(296, 450), kWhite));
             EXPECT_TRUE(Near(page.At(904, 450), kWhite));
         }},
        {"picture mirrored both ways",
         [](PrinterAccess& printer) { EXPECT_TRUE(printer.StretchTempPicture(900, 900, -600, -600)); },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             EXPECT_TRUE(Near(page.At(450, 450), kYellow));
             EXPECT_TRUE(Near(page.At(750, 450), kBlue));
             EXPECT_TRUE(Near(page.At(450, 750), kGreen));
             EXPECT_TRUE(Near(page.At(750, 750), kRed));
         }},
        {"parts of a picture in millimetres",
         [](PrinterAccess& printer) {
             // 10 * 25.4 / 96 is about 2.65 mm, the size of one 10-pixel quadrant of the 20 x 20
             // bitmap.
             const double half = 10 * 25.4 / 96;  // a quadrant: 10 pixels at the screen's 96 dpi
             // Destination 20..50 mm square, source from (half, half) with size half: only the
             // yellow bottom right quadrant, stretched.
             EXPECT_TRUE(printer.Page().DrawTempPicture(20, 20, 30, 30, half, half, half, half));
             // The whole bitmap into 60..100 mm across and 20..40 mm down, so quadrant centres
             // fall at 70 or 90 mm across and 25 or 35 mm down.
             EXPECT_TRUE(printer.Page().DrawTempPicture(60, 20, 40, 20, 0, 0, 2 * half, 2 * half));
         },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             for (const auto& [x, y] : std::vector<std::pair<double, double>>{{20.5, 20.5}, {35, 35}, {49.5, 49.5}}) {
                 EXPECT_TRUE(Near(page.At(Dots(x), Dots(y)), kYellow)) << "the bottom right quadrant at " << x << "," << y;
             }
             EXPECT_TRUE(Near(page.At(Dots(19.5), Dots(35)), kWhite));
             EXPECT_TRUE(Near(page.At(Dots(70), Dots(25)), kRed)) << "the whole picture, stretched wide";
             EXPECT_TRUE(Near(page.At(Dots(90), Dots(25)), kGreen));
             EXPECT_TRUE(Near(page.At(Dots(70), Dots(35)), kBlue));
             EXPECT_TRUE(Near(page.At(Dots(90), Dots(35)), kYellow));
             EXPECT_TRUE(Near(page.At(Dots(100.5), Dots(30)), kWhite));
         }},
        {"icon and metafile stretched",
         [this](PrinterAccess& printer) {
             // Reassigning picture_ mid-draw works because the printer's picture source reads it
             // at each call.
             picture_ = RedIcon();
             ASSERT_TRUE(picture_);
             EXPECT_TRUE(printer.StretchTempPicture(300, 300, 600, 600));
             picture_ = GreenMetafile();
             ASSERT_TRUE(picture_);
             // The metafile is stretched into 1200..1800 across and 300..600 down, so it is
             // checked at its centre (1500, 450) and just below at 610.
             EXPECT_TRUE(printer.StretchTempPicture(1200, 300, 600, 300));
             // Restores the fixture's bitmap after this case.
             picture_ = FourColours();
         },
         [](const PrintedJob& job) {
             const PageImage& page = job.pages[0];
             for (const auto& [x, y] : std::vector<std::pair<int, int>>{{305, 305}, {600, 600}, {895, 895}}) {
                 EXPECT_TRUE(Near(page.At(x, y), kRed)) << "icon at " << x << "," << y;
             }
             EXPECT_TRUE(Near(page.At(295, 600), kWhite));
             EXPECT_TRUE(Near(page.At(1500, 450), kGreen)) << "metafile";
             EXPECT_TRUE(Near(page.At(1500, 610), kWhite)) << "the metafile's box ends at 600 px";
         }},
        {"two pages",
         [&](PrinterAccess& printer) {
             // No output yet, so no job and page 0.
             EXPECT_EQ(printer.PageNumber(), 0);
             EXPECT_TRUE(printer.Page().WriteText(arial, 0, 10, 10, "Seite 1"));
             EXPECT_EQ(printer.PageNumber(), 1);
             EXPECT_TRUE(printer.NewPage());
             // NewPage alone does not produce output; the counter points at the page the next
             // drawing will go to.
             EXPECT_EQ(printer.PageNumber(), 2) << "the next output begins page 2";
             // With no output since the last NewPage, this call must not leave an empty page,
             // which the check's page count of 2 confirms.
             EXPECT_TRUE(printer.NewPage()) << "a second new page without output adds no empty page";
             EXPECT_TRUE(printer.Page().DrawRectangle(10, 50, 20, 20, kRed, true));
             EXPECT_EQ(printer.PageNumber(), 2);
         },
         [](const PrintedJob& job) {
             ASSERT_EQ(job.pages.size(), 2u);
             EXPECT_GT(job.pages[0].DarkIn(Dots(10), Dots(10), Dots(40), Dots(20)), 200) << "Seite 1 on page 1";
             EXPECT_TRUE(Near(job.pages[0].At(Dots(20), Dots(60)), kWhite));
             EXPECT_TRUE(Near(job.pages[1].At(Dots(20), Dots(60)), kRed)) << "the rectangle on page 2";
             EXPECT_EQ(job.pages[1].DarkIn(Dots(10), Dots(10), Dots(40), Dots(20)), 0);
         }},
    };

    // Each pass uses a fresh title and printer, ends the job, then finds and renders its PDF
    // before the check runs.
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string title = Title("");
        auto printer = MakePrinter(title);
        ASSERT_TRUE(printer->Present());
        // 1440 twips per inch divided by 300 pixels per inch gives 4.8.
        EXPECT_NEAR(printer->Page().TwipsPerPixelX(), 4.8, 1e-9) << "a 300 dpi printer";
        EXPECT_NEAR(printer->Page().AreaWidth(), 210, 1) << "A4 without margins";
        c.draw(*printer);
        EXPECT_TRUE(printer->EndJob());
        // Ending the job resets the page counter to 0.
        EXPECT_EQ(printer->PageNumber(), 0);
        PrintedJob job;
        Collect(title, job);
        // Only the "two pages" case expects more than one page; its own check asserts the count.
        if (c.name != std::string("two pages")) {
            EXPECT_EQ(job.Pages(), 1);
        }
        ASSERT_FALSE(job.pages.empty());
        // 210 mm at 11.811 dots per mm is 2480.3, so 2480 pixels wide.
        EXPECT_NEAR(job.pages[0].width, 2480, 2) << "A4 at 300 dpi";
        c.check(job);
    }
}

// Both parts share one test so the empty job, had it been sent, would land before the drawn one.
TEST_F(PrinterTest, AJobOpensAtTheFirstOutputAndProgramEndSendsOnlyOneWithDrawing) {
    // Nothing drawn: measuring, an empty text, a new page and sizes open no job, and program
    // end leaves no PDF behind.
    const std::string empty = Title("leer");
    {
        auto printer = MakePrinter(empty);
        const DrawFont arial;
        EXPECT_GT(printer->Page().MeasureText(arial, "Hallo").width, 0);
        // A4's 297 mm height is over 280 on the default printer without margins.
        EXPECT_GT(printer->Page().AreaHeight(), 280);
        EXPECT_TRUE(printer->Page().WriteText(arial, 0, 10, 10, ""));
        EXPECT_TRUE(printer->NewPage());
        double x = -1;
        double y = -1;
        EXPECT_TRUE(printer->PhysicalOffsetMm(x, y));
        EXPECT_EQ(printer->PageNumber(), 0) << "no job is open";
        // Output that fails does not open a job either; the next checks confirm PageNumber stays
        // 0.
        EXPECT_FALSE(printer->Page().WriteText(arial, 0, 1e12, 10, "weit weg")) << "beyond the coordinate range";
        EXPECT_FALSE(printer->Page().FontUsable(DrawFont{"Arial", 100000}));
        EXPECT_FALSE(printer->Page().FontUsable(DrawFont{"Arial", 0}));
        // An unknown face name still yields a usable font, while sizes of 0 and 100000 are
        // rejected.
        EXPECT_TRUE(printer->Page().FontUsable(DrawFont{"Keine Schrift dieses Namens", 10})) << "substituted";
        EXPECT_EQ(printer->PageNumber(), 0) << "failed output opens no job";
        // Called with no job open; the final FindPdf check shows it sends nothing.
        printer->FinishAtProgramEnd();
    }
    // Something drawn, then program end without an end of job: the job is sent.
    const std::string drawn = Title("ende");
    {
        auto printer = MakePrinter(drawn);
        EXPECT_TRUE(printer->Page().DrawRectangle(10, 10, 10, 10, kRed, true));
        EXPECT_EQ(printer->PageNumber(), 1);
        // Sends the open job; afterwards the counter is back to 0 as after EndJob.
        printer->FinishAtProgramEnd();
        EXPECT_EQ(printer->PageNumber(), 0);
    }
    PrintedJob job;
    Collect(drawn, job);
    EXPECT_EQ(job.Pages(), 1);
    ASSERT_FALSE(job.pages.empty());
    EXPECT_TRUE(Near(job.pages[0].At(Dots(15), Dots(15)), kRed));
    // The sent job came after the empty one: had that one been printed it would be there by now.
    EXPECT_EQ(FindPdf(empty, 1000), "");
}

TEST_F(PrinterTest, TheMarginPrinterReportsItsOffsetAndDrawsInsideIt) {
    const std::string title = Title("rand");
    auto printer = MakePrinter(title, kMarginPrinter);
    if (!printer->Present()) GTEST_SKIP() << kMarginPrinter << " is not set up (./nudge sets it up)";
    double x = 0;
    double y = 0;
    ASSERT_TRUE(printer->PhysicalOffsetMm(x, y));
    // 10 mm * 11.811 = 118.1, so a 10 mm physical offset rounds to 118 printer pixels on each
    // axis.
    EXPECT_EQ(std::lround(x * kDotsPerMm), 118);
    EXPECT_EQ(std::lround(y * kDotsPerMm), 118);
    // 210 mm paper less 10 mm on each side leaves 190 mm.
    EXPECT_NEAR(printer->Page().AreaWidth(), 190, 0.5) << "the printable area";
    // The corner of the printable area is 10 mm from the paper's corner.
    EXPECT_TRUE(printer->Page().DrawRectangle(0, 0, 10, 10, kRed, true));
    // Querying the offset must not disturb or close the open job.
    EXPECT_TRUE(printer->PhysicalOffsetMm(x, y)) << "also while the job is open";
    EXPECT_EQ(std::lround(x * kDotsPerMm), 118);
    EXPECT_TRUE(printer->EndJob());
    PrintedJob job;
    Collect(title, job);
    ASSERT_EQ(job.pages.size(), 1u);
    const PageImage& page = job.pages[0];
    // The 10 mm square starts at the printable corner, pixel 118; Dots(10) - 3 = 115 more puts the
    // inner far corner at 233.
    EXPECT_TRUE(Near(page.At(118 + 3, 118 + 3), kRed));
    EXPECT_TRUE(Near(page.At(118 + Dots(10) - 3, 118 + Dots(10) - 3), kRed));
    // 3 pixels outside the printable corner, left and above, the paper stays white.
    EXPECT_TRUE(Near(page.At(118 - 3, 118 + 50), kWhite));
    EXPECT_TRUE(Near(page.At(118 + 50, 118 - 3), kWhite));
}

// The print-setup dialog, driven as a user would: the orientation option must be pressed with
// a real click message (BM_CLICK), then OK or Cancel.
class SetupDialogRobot {
public:
    // The thread runs while the calling thread sits inside ShowSetupDialog, so the robot must be
    // constructed before that call; it waits up to 15 seconds for the dialog in this process and
    // gives up silently if none appears.
    SetupDialogRobot(bool landscape, bool ok) {
        thread_ = std::thread([this, landscape, ok] {
            HWND dialog = robot::WaitForWindow("Druckereinrichtung", 15000, ::GetCurrentProcessId());
            if (dialog == nullptr) return;
            seen_ = true;
            if (landscape) {
                HWND option = ::FindWindowExW(dialog, nullptr, L"Button", nullptr);
                // Walks only the dialog's direct Button children; when none matches, `option` ends
                // as nullptr.
                for (; option != nullptr; option = ::FindWindowExW(dialog, option, L"Button", nullptr)) {
                    std::string text = robot::WindowText(option);
                    // Strips the ampersands of keyboard mnemonics so captions compare as shown.
                    std::erase(text, '&');
                    if (text == "Querformat") break;
                }
                if (option == nullptr) {
                    // The option may sit inside a group box's child.
                    option = FindDescendant(dialog, "Querformat");
                }
                if (option != nullptr) {
                    ::SendMessageW(option, BM_CLICK, 0, 0);
                    // Reads the check state back after the click, so Ticked reports what the
                    // option shows rather than that a message was sent.
                    ticked_ = ::SendMessageW(option, BM_GETCHECK, 0, 0) == BST_CHECKED;
                }
            }
            // Pressed in every case where the dialog appeared, so ShowSetupDialog always gets a
            // button to return on.
            robot::PressButton(dialog, ok ? "OK" : "Abbrechen");
        });
    }
    ~SetupDialogRobot() {
        // Joining here keeps a still-running thread from ending the program when the robot goes
        // out of scope.
        if (thread_.joinable()) thread_.join();
    }
    // Joins first, so the answer is final once the robot's thread has finished.
    bool Seen() {
        if (thread_.joinable()) thread_.join();
        return seen_;
    }
    bool Ticked() {
        if (thread_.joinable()) thread_.join();
        return ticked_;
    }

private:
    // EnumChildWindows also visits children of children, so this finds the caption at any depth;
    // it returns nullptr when none matches.
    static HWND FindDescendant(HWND parent, const std::string& caption) {
        struct Search {
            std::string caption;
            HWND found = nullptr;
        } search{caption};
        ::EnumChildWindows(
            parent,
            [](HWND child, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                std::string text = robot::WindowText(child);
                std::erase(text, '&');
                if (text != s->caption) return TRUE;
                s->found = child;
                // Returning FALSE stops the enumeration at the first match.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::thread thread_;
    // Atomic because the robot's thread writes these while the test thread may read them.
    std::atomic<bool> seen_{false};
    std::atomic<bool> ticked_{false};
};

// The first dialog is cancelled and must change nothing; only the second, confirmed with
// landscape, changes the page.
TEST_F(PrinterTest, ASetupChoiceOfLandscapeTurnsTheNextPage) {
    const std::string title = Title("quer");
    auto printer = MakePrinter(title);
    ASSERT_TRUE(printer->Present());
    const double portraitWidth = printer->Page().AreaWidth();
    {
        SetupDialogRobot robot(false, false);
        EXPECT_FALSE(printer->ShowSetupDialog()) << "cancelled";
        EXPECT_TRUE(robot.Seen());
    }
    EXPECT_EQ(printer->PageNumber(), 0) << "the dialog opens no job";
    EXPECT_NEAR(printer->Page().AreaWidth(), portraitWidth, 1e-9);
    {
        SetupDialogRobot robot(true, true);
        EXPECT_TRUE(printer->ShowSetupDialog());
        ASSERT_TRUE(robot.Seen());
        EXPECT_TRUE(robot.Ticked()) << "the landscape option took the click";
    }
    // Landscape A4 is 297 mm wide with no margins.
    EXPECT_NEAR(printer->Page().AreaWidth(), 297, 1) << "landscape A4";
    // At x = 250 mm this rectangle would lie beyond a 210 mm wide portrait page.
    EXPECT_TRUE(printer->Page().DrawRectangle(250, 10, 20, 20, kRed, true)) << "only on a wide page";
    EXPECT_TRUE(printer->EndJob());
    PrintedJob job;
    Collect(title, job);
    ASSERT_EQ(job.pages.size(), 1u);
    // pdfinfo reports the turned page; the renderer shows it as it would be read.
    const bool turned = job.Rotation() == 90 || job.Rotation() == 270 || job.pages[0].width > job.pages[0].height;
    EXPECT_TRUE(turned) << job.info;
    // 297 mm at 11.811 dots per mm is 3507.9, so the long side is 3508 pixels.
    EXPECT_NEAR(std::max(job.pages[0].width, job.pages[0].height), 3508, 2) << "A4 at 300 dpi";
    // The system's default printer stays what it was.
    auto fresh = MakePrinter(Title("danach"));
    // A new printer object on the default device sees portrait again: the setup choice stayed with
    // the first object.
    EXPECT_NEAR(fresh->Page().AreaWidth(), portraitWidth, 1e-9);
}

TEST_F(PrinterTest, ASetupChoiceDuringAJobTurnsItsNextPage) {
    const std::string title = Title("wechsel");
    auto printer = MakePrinter(title);
    ASSERT_TRUE(printer->Present());
    const double portraitWidth = printer->Page().AreaWidth();
    // y = 250 mm fits only on the tall portrait page open now.
    EXPECT_TRUE(printer->Page().DrawRectangle(10, 250, 20, 20, kRed, true)) << "low on a tall page";
    {
        SetupDialogRobot robot(true, true);
        EXPECT_TRUE(printer->ShowSetupDialog());
        ASSERT_TRUE(robot.Seen());
    }
    // The open page is already begun, so the setup choice waits for the next page.
    EXPECT_NEAR(printer->Page().AreaWidth(), portraitWidth, 1e-9) << "the open page keeps its size";
    EXPECT_EQ(printer->PageNumber(), 1);
    EXPECT_TRUE(printer->NewPage());
    EXPECT_NEAR(printer->Page().AreaWidth(), 297, 1) << "the next page is landscape before its first output";
    EXPECT_TRUE(printer->Page().DrawRectangle(250, 10, 20, 20, kBlue, true)) << "far right on a wide page";
    EXPECT_EQ(printer->PageNumber(), 2);
    EXPECT_TRUE(printer->EndJob());
    PrintedJob job;
    Collect(title, job);
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_TRUE(Near(job.pages[0].At(Dots(20), Dots(260)), kRed)) << "page 1 upright";
    // Measured: in the middle of a job the PDF keeps an upright sheet and the landscape page
    // lies on it turned, as a printer feeds it: its (x, y) is at (y, 297 - x) of the sheet.
    EXPECT_TRUE(Near(job.pages[1].At(Dots(20), Dots(297 - 260)), kBlue)) << "page 2 turned";
    // A point near the sheet's top left corner stays white, so page 2 is not drawn unturned.
    EXPECT_TRUE(Near(job.pages[1].At(Dots(20), Dots(20)), kWhite));
}

// A printer that is not there (a queue deleted meanwhile, no printing system): every output
// fails at once, nothing waits, and no job is counted.
TEST(MissingPrinterTest, EveryOutputFailsQuietly) {
    // A device name that names no printer; the title and picture sources are never needed.
    Win32Printer printer(Win32Printer::Sources{L"Kein Drucker da", [] { return std::string("weg"); },
                                               [] { return dialog::SharedPicture(); }, [] { return HWND{}; }});
    EXPECT_FALSE(printer.Present());
    DrawingSurface& page = printer.Page();
    // With no device the area is 0, while TwipsPerPixelX stays positive so callers dividing by it
    // get finite results.
    EXPECT_EQ(page.AreaWidth(), 0);
    EXPECT_GT(page.TwipsPerPixelX(), 0) << "finite for the callers' arithmetic";
    EXPECT_FALSE(page.WriteText(DrawFont{}, 0, 10, 10, "Hallo"));
    EXPECT_FALSE(page.DrawRectangle(10, 10, 10, 10, 0, true));
    EXPECT_FALSE(page.DrawEllipse(0, 0, 100, 100, 0, false));
    EXPECT_FALSE(page.DrawLine(0, 0, 10, 10, 0));
    double x = -1;
    double y = -1;
    EXPECT_FALSE(printer.PhysicalOffsetMm(x, y));
    EXPECT_FALSE(printer.NewPage());
    EXPECT_FALSE(printer.EndJob());
    EXPECT_EQ(printer.PageNumber(), 0);
    // Called with no printer and no job; it must return without sending or waiting.
    printer.FinishAtProgramEnd();
}

} // namespace
} // namespace nudge::win32
