// nudge.exe under Wine: the script's dialog windows (commands 38 and 39) seen from outside, the
// way a user sees them: their place on the screen, styles, controls and pixels, and what happens
// when the user closes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;

double PixelsPerMm() {
    HDC dc = ::GetDC(nullptr);
    const double pixels = ::GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
    ::ReleaseDC(nullptr, dc);
    return pixels;
}

// Polls `test` about every 20 ms; true once it holds, false when the timeout passes first.
template <class Test>
bool Eventually(Test test, DWORD timeoutMs = kTimeout) {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    do {
        if (test()) return true;
        ::Sleep(20);
    } while (::GetTickCount64() < until);
    return test();
}

// The first visible child of `window` of class `className` whose text is `text`.
HWND Child(HWND window, const std::string& className, const std::string& text) {
    struct Search {
        std::wstring cls, text;
        HWND found = nullptr;
    } search{win32::Widen(className), win32::Widen(text)};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t cls[64] = {}, text[256] = {};
            ::GetClassNameW(child, cls, 64);
            ::GetWindowTextW(child, text, 256);
            if (::IsWindowVisible(child) && _wcsicmp(cls, s.cls.c_str()) == 0 && s.text == text) {
                s.found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A bottom-up 24-bit BMP of width x height pixels in one colour (0x00RRGGBB).
std::string SolidBmp(int width, int height, uint32_t rgb) {
    const int row = (width * 3 + 3) & ~3;
    const uint32_t pixels = static_cast<uint32_t>(row * height);
    std::string bmp(54 + pixels, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = 54 + static_cast<size_t>(y * row + x * 3);
            bmp[at] = static_cast<char>(rgb & 0xFF);
            bmp[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);
            bmp[at + 2] = static_cast<char>((rgb >> 16) & 0xFF);
        }
    return bmp;
}

TEST(DialogE2E, PlacedInMillimetresAndClosingTheLastWindowEndsTheProgram) {
    ScratchDir dir;
    dir.Write("fenster.ngs", ScriptText("39\tHallo|X'-50'Y'10'W'40'H'30'Q\n"
                                        "19\tnach Q\n"
                                        "19\tProgramm_Abbruch\n"
                                        "45\n"));
    NudgeProcess nudge(dir, "fenster.ngs");
    HWND window = robot::WaitForWindow("Hallo", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    const double mm = PixelsPerMm();
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_NEAR(rect.left, ::GetSystemMetrics(SM_CXSCREEN) - 50 * mm, 1.0);
    EXPECT_NEAR(rect.top, 10 * mm, 1.0);
    EXPECT_NEAR(rect.right - rect.left, 40 * mm, 1.0);
    EXPECT_NEAR(rect.bottom - rect.top, 30 * mm, 1.0);
    // The design border: fixed, a close box but neither minimise nor maximise box.
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_NE(style & WS_SYSMENU, 0);

    // No "Anzeige_Schließen" handler: a click on the close box ends the program as an abort by
    // the user does.
    ASSERT_TRUE(robot::ClickCloseBox(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{"Programm_Abbruch"}));
}

TEST(DialogE2E, StyleLettersAndTopmostOnlyWhileRepeated) {
    ScratchDir dir;
    dir.Write("stil.ngs", ScriptText("22\tn=0\n"
                                     "39\tStil|ANSTW'60'H'40'Q\n"
                                     "19\tAnzeige_Schlie\xC3\x9F" "en\n"
                                     "22\tn=[n]+1\n"
                                     "6\tZwei|[n]=2\n"
                                     "22\tFensterNichtSchlie\xC3\x9F" "en=1\n"
                                     "39\t|B'4'\n"
                                     "45\n"
                                     "19\tZwei\n"
                                     "45\n"));
    NudgeProcess nudge(dir, "stil.ngs");
    HWND window = robot::WaitForWindow("Stil", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME);
    EXPECT_NE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // The first close is refused by the handler, which also sends a command without T: the
    // window stays, no longer topmost.
    ASSERT_TRUE(robot::CloseWindow(window));
    EXPECT_TRUE(Eventually([&] { return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0; }));
    // A close while the handler still runs would only be queued, and could not be refused: give
    // the handler its last statement.
    ::Sleep(300);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(nudge.Wait(0));

    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // A jump goes on behind its target label, so «Zwei» itself is not traced.
    EXPECT_EQ(nudge.Labels(), (Texts{"Anzeige_Schlie\xDF" "en", "Anzeige_Schlie\xDF" "en"}));
}

TEST(DialogE2E, ModalWaitEndsWhenItsWindowIsUnloadedFromItsOwnCloseHandler) {
    ScratchDir dir;
    dir.Write("zwei.ngs", ScriptText("39\tHaupt|X'10'Y'10'W'60'H'40'\n"
                                     "39\tZweites|G'b'X'80'Y'10'W'60'H'40'Q\n"
                                     "19\tnach Q [AktivesFenster]\n"
                                     "39\t|U\n"
                                     "19\tEnde\n"
                                     "6\tSchluss\n"
                                     "19\tAnzeige_Schlie\xC3\x9F" "en\n"
                                     "39\t|G'b'U\n"
                                     "45\n"
                                     "19\tSchluss\n"));
    NudgeProcess nudge(dir, "zwei.ngs");
    HWND second = robot::WaitForWindow("Zweites", kTimeout, nudge.Id());
    ASSERT_NE(second, nullptr);
    HWND main = robot::WaitForWindow("Haupt", kTimeout, nudge.Id());
    ASSERT_NE(main, nullptr);
    // The modal window keeps the other one disabled while it waits.
    EXPECT_TRUE(Eventually([&] { return !::IsWindowEnabled(main); }));

    // Another window is still loaded, so closing this one does not end the program; the
    // handler unloads it itself, which ends the modal wait.
    ASSERT_TRUE(robot::CloseWindow(second));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(nudge.Labels(), (Texts{"Anzeige_Schlie\xDF" "en", "nach Q b", "Ende"}));
}

TEST(DialogE2E, ElementsTheirRolesStatesAndNames) {
    ScratchDir dir;
    dir.Write("elemente.ngs",
              // The elements go into the window while it is still hidden (38 loads it); the last
              // command shows it, and the script waits endlessly (a modal showing would hide and
              // show the window once more while the test looks at it).
              ScriptText("38\tOK|DI'ok'\n"
                         "38\tAbbrechen|CI'ok'\n"
                         "38\tHaken|KVI'haken'X'5'Y'20'W'40'H'6'\n"
                         "38\tEins|PI'eins'X'5'Y'30'W'30'H'6'V\n"
                         "38\tZwei|PI'zwei'X'40'Y'30'W'30'H'6'V\n"
                         "38\tHallo Welt|TI'feld'X'5'Y'40'W'50'H'6'\n"
                         "38\tBeschriftung|LI'feld'X'5'Y'50'W'50'H'5'\n"
                         "38\tOhne Namen|X'60'Y'60'\n"
                         "38\tVersteckt|I'weg'U\n"
                         "19\t[ANZEIGE.ELEMENT haken]|[ANZEIGE.ELEMENT eins]|[ANZEIGE.ELEMENT ZWEI]|"
                         "[ANZEIGE.ELEMENT.TEXT ok]|[ANZEIGE.ELEMENT feld]|[ANZEIGE.ELEMENT.TEXT 6]|"
                         "[ANZEIGE.ELEMENT fehlt]|[ANZEIGE.GIBTSNICHT]\n"
                         "39\tElemente|W'120'H'90'\n"
                         "31\tE\n"
                         "19\tProgramm_Abbruch\n"
                         "45\n"));
    NudgeProcess nudge(dir, "elemente.ngs");
    HWND window = robot::WaitForWindow("Elemente", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);

    // The window shows before its controls have painted: wait until they are there.
    HWND ok = nullptr, tick = nullptr, one = nullptr, two = nullptr;
    ASSERT_TRUE(Eventually([&] {
        ok = Child(window, "Button", "Abbrechen");
        tick = Child(window, "Button", "Haken");
        one = Child(window, "Button", "Eins");
        two = Child(window, "Button", "Zwei");
        return ok && tick && one && two;
    }));
    // The same name changed the first button: new caption, no longer the default button.
    EXPECT_EQ(::GetWindowLongW(ok, GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
    EXPECT_EQ(Child(window, "Button", "OK"), nullptr);
    EXPECT_EQ(Child(window, "Button", "Versteckt"), nullptr);  // U: made, but hidden
    ASSERT_NE(Child(window, "Button", "Ohne Namen"), nullptr);

    EXPECT_EQ(::SendMessageW(tick, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Option buttons of a window are one group: selecting «Zwei» cleared «Eins».
    EXPECT_EQ(::SendMessageW(one, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(::SendMessageW(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    // A real mouse click on «Eins».
    ASSERT_TRUE(robot::ClickControl(one));
    EXPECT_TRUE(Eventually([&] { return ::SendMessageW(one, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    EXPECT_EQ(::SendMessageW(two, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Places are millimetres in the client area.
    const double mm = PixelsPerMm();
    RECT box{};
    ::GetWindowRect(tick, &box);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_NEAR(box.left, 5 * mm, 1.0);
    EXPECT_NEAR(box.top, 20 * mm, 1.0);
    EXPECT_NEAR(box.right - box.left, 40 * mm, 1.0);
    HWND field = robot::FindControl(window, "Edit");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(robot::WindowText(field), "Hallo Welt");

    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // A label and a text field of the same name: the label (the later kind) answers. The first
    // element without a name of its own is named after its position: the seventh is «6».
    EXPECT_EQ(nudge.Labels(), (Texts{"-1|0|-1|Abbrechen|Beschriftung|Ohne Namen||", "Programm_Abbruch"}));
}

TEST(DialogE2E, GradientBackgroundAndPointColours) {
    ScratchDir dir;
    // Red at the top to blue at the bottom; the first band is one step away from red.
    dir.Write("verlauf.ngs", ScriptText("39\tVerlauf|W'80'H'60'B'$255'R'$16711680'V\n"
                                        "19\t[ANZEIGE.FARBE 0,0]|[ANZEIGE.FARBE 500,500]|[ANZEIGE.FARBE 10]\n"
                                        "39\t|Q\n"
                                        "19\tProgramm_Abbruch\n"
                                        "45\n"));
    NudgeProcess nudge(dir, "verlauf.ngs");
    HWND window = robot::WaitForWindow("Verlauf", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    RECT client{};
    ::GetClientRect(window, &client);
    POINT top{client.left + 2, client.top + 1}, bottom{client.left + 2, client.bottom - 1};
    ::ClientToScreen(window, &top);
    ::ClientToScreen(window, &bottom);
    COLORREF topColour = 0, bottomColour = 0;
    EXPECT_TRUE(Eventually([&] {
        HDC screen = ::GetDC(nullptr);
        topColour = ::GetPixel(screen, top.x, top.y);
        bottomColour = ::GetPixel(screen, bottom.x, bottom.y);
        ::ReleaseDC(nullptr, screen);
        return bottomColour == RGB(0, 0, 255);
    }));
    EXPECT_EQ(topColour, RGB(253, 0, 2));
    EXPECT_EQ(bottomColour, RGB(0, 0, 255));

    // Close only once the script has read the colours (a close before that ends the program).
    EXPECT_TRUE(Eventually([&] { return !nudge.Labels().empty(); }));
    ASSERT_TRUE(robot::CloseWindow(window));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // A point outside the drawing is -1; an argument without "," gives the name.
    EXPECT_EQ(nudge.Labels(), (Texts{"131325|-1|ANZEIGE.FARBE", "Programm_Abbruch"}));
}

TEST(DialogE2E, ImagesFromFilesAndFromOtherImages) {
    ScratchDir dir;
    dir.Write("breit.bmp", SolidBmp(40, 20, 0xFF0000));
    dir.Write("bild.bmp", SolidBmp(8, 8, 0x00FF00));
    dir.Write("kaputt.bmp", "kein Bild");
    // Sizes are read back in millimetres: 40 x 20 pixels at this screen's resolution.
    dir.Write("bilder.ngs",
              ScriptText("38\tbreit.bmp|BI'bild.bmp'\n"
                         "19\t[ANZEIGE.ELEMENT.TYP bild.bmp]|[ANZEIGE.ELEMENT bild.bmp BREITE]\n"
                         // The element name wins over the file of that name.
                         "38\tBILD.BMP|BI'kopie'\n"
                         "19\t[ANZEIGE.ELEMENT kopie BREITE]|[ANZEIGE.ELEMENT kopie H\xC3\x96HE]\n"
                         // A file that is no picture keeps the picture the image had.
                         "38\tkaputt.bmp|BI'kopie'\n"
                         "19\t[ANZEIGE.ELEMENT kopie TYP]\n"
                         // Width alone keeps the picture's proportions.
                         "38\tbreit.bmp|BI'prop'W'30'\n"
                         "19\t[ANZEIGE.ELEMENT prop BREITE]|[ANZEIGE.ELEMENT prop H\xC3\x96HE]\n"
                         // A window that was never shown cannot be printed; the script goes on.
                         "39\t|D\n"
                         "19\tnach D\n"));
    NudgeProcess nudge(dir, "bilder.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const Texts labels = nudge.Labels();
    ASSERT_EQ(labels.size(), 5u);
    // Number texts are German: "10,58".
    auto millimetres = [](std::string text) {
        text = text.substr(0, text.find('|'));
        for (char& c : text)
            if (c == ',') c = '.';
        return std::stod(text);
    };
    EXPECT_EQ(labels[0].substr(0, 2), "1|");
    EXPECT_NEAR(millimetres(labels[0].substr(2)), 40 / PixelsPerMm(), 0.1);
    EXPECT_NEAR(millimetres(labels[1]), 40 / PixelsPerMm(), 0.1);
    EXPECT_NEAR(millimetres(labels[1].substr(labels[1].find('|') + 1)), 20 / PixelsPerMm(), 0.1);
    EXPECT_EQ(labels[2], "1");
    // Sizes come back as the platform placed them, on whole pixels.
    const double pixel = 1 / PixelsPerMm();
    EXPECT_NEAR(millimetres(labels[3]), 30, pixel);
    EXPECT_NEAR(millimetres(labels[3].substr(labels[3].find('|') + 1)), 15, pixel);
    EXPECT_EQ(labels[4], "nach D");
}

TEST(DialogE2E, ClipboardHeldByAnotherProgramGivesNoPicture) {
    // This test process puts a bitmap on the clipboard and keeps the clipboard open while the
    // script asks for it.
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"Halter", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    ::SetClipboardData(CF_BITMAP, ::CreateBitmap(3, 2, 1, 32, nullptr));
    ScratchDir dir;
    dir.Write("clip.ngs", ScriptText("38\t%clip%|BI'bild'\n"
                                     "19\t[ANZEIGE.ELEMENT bild TYP]\n"));
    NudgeProcess held(dir, "clip.ngs");
    // The holder's window answers its messages meanwhile, as a program's window would.
    bool ended = false;
    for (const ULONGLONG until = ::GetTickCount64() + kTimeout; !ended && ::GetTickCount64() < until;) {
        ended = held.Wait(20);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    const Texts whileHeld = held.Labels();
    ::CloseClipboard();
    ASSERT_TRUE(ended);
    EXPECT_EQ(whileHeld, (Texts{"0"}));

    ::DestroyWindow(owner);
    NudgeProcess free(dir, "clip.ngs");
    ASSERT_TRUE(free.Wait(kTimeout));
    EXPECT_EQ(free.Labels(), (Texts{"0", "1"}));  // the trace of the first run, then this one
}

// The PDFs the test environment's PDF printer has written (the Linux folder in NUDGE_PDF_DIR,
// reached through drive Z:).
std::vector<std::string> PrintedPdfs(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(win32::Widen(folder + "\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(folder + "\\" + win32::Narrow(found.cFileName));
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

TEST(DialogE2E, PrintsTheVisibleWindowOnThePrinter) {
    char linux[512] = {};
    if (::GetEnvironmentVariableA("NUDGE_PDF_DIR", linux, sizeof linux) == 0)
        GTEST_SKIP() << "no PDF printer in this environment (./nudge test sets one up)";
    std::string folder = std::string("Z:") + linux;
    for (char& c : folder)
        if (c == '/') c = '\\';
    const size_t before = PrintedPdfs(folder).size();

    ScratchDir dir;
    dir.Write("druck.ngs", ScriptText("39\tDruckfenster|W'80'H'50'B'$65280'\n"
                                      "38\tAuf Papier|LX'5'Y'5'W'60'H'5'\n"
                                      "39\t|D\n"
                                      "19\tgedruckt\n"));
    NudgeProcess nudge(dir, "druck.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{"gedruckt"}));
    // The PDF printer converts the job in the background.
    std::vector<std::string> pdfs;
    EXPECT_TRUE(Eventually([&] { return (pdfs = PrintedPdfs(folder)).size() > before; }, 30000));
    ASSERT_GT(pdfs.size(), before);
    std::string newest;
    FILETIME newestTime{};
    for (const std::string& pdf : pdfs) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (::GetFileAttributesExW(win32::Widen(pdf).c_str(), GetFileExInfoStandard, &data) &&
            ::CompareFileTime(&data.ftLastWriteTime, &newestTime) > 0) {
            newestTime = data.ftLastWriteTime;
            newest = pdf;
        }
    }
    // The file grows while the job is converted; it is whole once it ends with its trailer.
    std::string bytes;
    EXPECT_TRUE(Eventually([&] { return (bytes = ReadWholeFile(newest)).find("%%EOF") != std::string::npos; }, 30000));
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // One page, carrying the picture of the window.
    EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
    EXPECT_NE(bytes.find("/Image"), std::string::npos);
}

} // namespace
} // namespace nudge::e2e
