// nudge.exe under Wine writing the settable system names: the clipboard read by another
// process, the current directory, the message-box answer, MCI strings, the mouse over a window
// of the test, the printer's settings in real print jobs, and dialing.
#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>
#include <winspool.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "e2e/missing_printer.h"
#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "printed_pdf.h"

namespace nudge::e2e {
namespace {

using win32::Dots;
using win32::Narrow;
using win32::Near;
using win32::Widen;

// Upper bound in milliseconds for each wait on a nudge.exe run in this file.
constexpr DWORD kTimeout = 20000;

// Reads the clipboard as any other process would. It returns "(held)" when the clipboard cannot be
// opened, so a clash shows up as a mismatch and not as an empty string. It returns an empty string
// when no Unicode text is there.
std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr)) return "(held)";
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            // Converted while the handle is still locked; the unlock only follows a successful
            // lock.
            text = Narrow(chars);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// The expected labels show how ANTWORT treats its input: 9 reads back as 7; -1 leaves a at 7;
// "3abc" is taken as 3; 99999 leaves 3. PFAD is then tried with an absolute folder, a relative
// one, a missing drive, another drive and a bare drive letter.
TEST(SettableNamesE2E, ClipboardAnswerAndCurrentPath) {
    ScratchDir dir;
    ::CreateDirectoryW(Widen(dir / "daten").c_str(), nullptr);
    dir.Write("setzen.ngs", ScriptText("22\tCLIPBOARD=Grüße aus dem Skript\n"
                                       "19\t[CLIPBOARD]\n"
                                       "22\tANTWORT=9\n"
                                       "19\t[ANTWORT] [ANTWORTTEXT]\n"
                                       "22\tANTWORT=-1\n"
                                       "22\ta=[ANTWORT]\n"
                                       "22\tANTWORT=3abc\n"
                                       "22\tANTWORT=99999\n"
                                       "19\t[a] [ANTWORT]\n"
                                       "22\tPFAD=" + dir.Path() + "\\daten\n"
                                       "19\t[AKTPFAD]\n"
                                       "22\tAKTPFAD=..\n"
                                       "22\tPFAD=DATEN\n"
                                       "19\t[AKTPFAD]\n"
                                       "22\tPFAD=Q:\\gibtsnicht\n"
                                       "19\t[AKTPFAD]\n"
                                       "22\tPFAD=Z:\\tmp\n"
                                       "19\t[AKTPFAD]\n"
                                       "22\tPFAD=C:\n"
                                       "19\t[AKTPFAD]\n"));
    NudgeProcess nudge(dir, "setzen.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const std::vector<std::string> seen = nudge.Labels();
    // One label for each of the eight display lines in the script. Checking the count first keeps
    // the indexed reads below in range.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], Cp1252("Grüße aus dem Skript"));
    // Read only after nudge.exe has ended, so the text has outlived the process that wrote it.
    EXPECT_EQ(ClipboardText(), Cp1252("Grüße aus dem Skript"));  // another process reads it
    EXPECT_EQ(seen[1], "7 Nein");
    EXPECT_EQ(seen[2], "7 3");  // 99999 is beyond 16 bits: the answer stays
    EXPECT_EQ(seen[3], dir.Path() + "\\daten\\");
    // "DATEN" is a folder, not drive D; the directory keeps the case it was written in.
    EXPECT_EQ(seen[4], dir.Path() + "\\DATEN\\");
    // Q: does not exist, so the directory set before it is still current.
    EXPECT_EQ(seen[5], dir.Path() + "\\DATEN\\");  // a missing drive changes nothing
    EXPECT_EQ(seen[6], "Z:\\tmp\\");
    // Changing to the bare drive C: goes back to the DATEN folder. So the scratch directory lies
    // on C:, and C: kept its own current directory while Z: was active.
    EXPECT_EQ(seen[7], dir.Path() + "\\DATEN\\");  // drive C remembered its directory
}

// A one-second mono 8-bit WAV file of silence.
std::string SilenceWav() {
    // 8000 one-byte mono samples per second, so 8000 data bytes make one second.
    const uint32_t rate = 8000;
    std::string wav;
    // Appends value in little-endian order, one byte at a time. For example, put(16, 4) adds 10 00
    // 00 00.
    auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wav += "RIFF";
    // The RIFF size counts everything after these eight bytes: 36 bytes of header from "WAVE" up
    // to the data length, plus 8000 data bytes, gives 8036.
    put(36 + rate, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);     // PCM
    put(1, 2);     // mono
    put(rate, 4);
    put(rate, 4);  // bytes per second
    put(1, 2);     // block align
    put(8, 2);     // bits per sample
    wav += "data";
    put(rate, 4);
    // For unsigned 8-bit PCM, 0x80 is the mid level, so every sample is silent.
    wav.append(rate, static_cast<char>(0x80));
    return wav;
}

TEST(SettableNamesE2E, MultimediaAnswersAndErrorTexts) {
    ScratchDir dir;
    dir.Write("stille.wav", SilenceWav());
    // The first open names a file that does not exist, so it fails. The second opens the silent
    // file, sets milliseconds as the time format and asks for its length.
    dir.Write("mci.ngs", ScriptText("22\tMULTIMEDIA=open C:\\fehlt.wav alias x\n"
                                    "19\t[MULTIMEDIA]|[MULTIMEDIAFEHLER]\n"
                                    "22\tMULTIMEDIA=open \"" + dir.Path() + "\\stille.wav\" alias s\n"
                                    "22\tMULTIMEDIA=set s time format ms\n"
                                    "22\tMULTIMEDIA=status s length\n"
                                    "19\t[MULTIMEDIA]|[MULTIMEDIAFEHLER]\n"
                                    "22\tMULTIMEDIA=close s\n"));
    NudgeProcess nudge(dir, "mci.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const std::vector<std::string> seen = nudge.Labels();
    ASSERT_EQ(seen.size(), 2u);

    // The system's own text for the failure, in the user's language.
    wchar_t answer[201] = {};
    // The same failing open is repeated here under another alias so that it cannot clash with the
    // script's. Its error code yields the text the runtime should have shown.
    const MCIERROR code = ::mciSendStringW(L"open C:\\fehlt.wav alias y", answer, 200, nullptr);
    ASSERT_NE(code, 0u);
    wchar_t error[201] = {};
    ASSERT_TRUE(::mciGetErrorStringW(code, error, 200));
    EXPECT_EQ(seen[0], "|" + Narrow(error));
    // Wine has no text for success; the runtime then remembers the empty text.
    wchar_t success[201] = {};
    const std::string successText = ::mciGetErrorStringW(0, success, 200) ? Narrow(success) : std::string();
    // The length of the one-second file in milliseconds is 1000.
    EXPECT_EQ(seen[1], "1000|" + successText);
}

// A top-most window of the test that counts the presses it receives.
class PressTarget {
public:
    // Static so that Proc, which has no object, can count. The test resets all three before each
    // run.
    static inline int downs = 0;
    static inline int doubles = 0;
    static inline int rightDowns = 0;

    PressTarget() {
        WNDCLASSW cls{};
        // Without CS_DBLCLKS the window would get a second WM_LBUTTONDOWN in place of
        // WM_LBUTTONDBLCLK.
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = &Proc;
        cls.hInstance = ::GetModuleHandleW(nullptr);
        cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        cls.lpszClassName = L"NudgeE2EPressTarget";
        ::RegisterClassW(&cls);
        // The window spans pixels 200 to 400 across and 200 to 300 down. The script's point at
        // 300,250 pixels lands inside it. WS_EX_TOPMOST keeps it above the other windows there.
        window_ = ::CreateWindowExW(WS_EX_TOPMOST, cls.lpszClassName, L"Ziel", WS_POPUP | WS_VISIBLE, 200, 200, 200,
                                    100, nullptr, nullptr, cls.hInstance, nullptr);
    }
    ~PressTarget() { ::DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN) ++downs;
        if (message == WM_LBUTTONDBLCLK) ++doubles;
        if (message == WM_RBUTTONDOWN) ++rightDowns;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND window_;
};

// Pixels as script millimetres (15 twips per pixel), German decimal comma.
std::string Millimetres(int pixels) {
    char text[32];
    // 15 twips per pixel divided by 56.692913 twips per millimetre (1440 / 25.4). For example, 300
    // pixels gives 4500 / 56.692913 = 79.3750.
    std::snprintf(text, sizeof text, "%.4f", pixels * 15 / 56.692913);
    std::string out = text;
    // snprintf writes a '.' in the C locale; the script expects a comma.
    out[out.find('.')] = ',';
    return out;
}

TEST(SettableNamesE2E, MouseMovesAndPresses) {
    PressTarget target;
    ASSERT_NE(target.get(), nullptr);
    PressTarget::downs = PressTarget::doubles = PressTarget::rightDowns = 0;
    ScratchDir dir;
    // Half the screen's width, then 10 mm; then over the target, a press, and after more than
    // the double-click time a double press and a right press.
    dir.Write("maus.ngs", ScriptText("22\tBILDSCHIRM.MAUSX=0,5\n"
                                     "22\tBILDSCHIRM.MAUSY=10\n"
                                     "19\t[BILDSCHIRM.MAUSX]|[BILDSCHIRM.MAUSY]\n"
                                     "22\tBILDSCHIRM.MAUSX=" + Millimetres(300) + "\n"
                                     "22\tBILDSCHIRM.MAUSY=" + Millimetres(250) + "\n"
                                     "19\t[BILDSCHIRM.MAUSX]|[BILDSCHIRM.MAUSY]\n"
                                     "22\tBILDSCHIRM.MAUSKNOPF=1\n"
                                     "31\tP'1'\n"
                                     "22\tBILDSCHIRM.MAUSKNOPF=4\n"
                                     "31\tP'1'\n"
                                     "22\tBILDSCHIRM.MAUSKNOPF=2\n"
                                     "31\tP'0,5'\n"
                                     "19\tfertig\n"));
    NudgeProcess nudge(dir, "maus.ngs");
    MSG msg;
    // The window belongs to this thread, so its messages must be dispatched here while nudge.exe
    // runs. Otherwise Proc never sees the presses.
    while (!nudge.Wait(20)) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    // A few more rounds after the process ends pick up input that was still queued.
    for (int i = 0; i < 10; ++i) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        ::Sleep(20);
    }
    const std::vector<std::string> seen = nudge.Labels();
    ASSERT_EQ(seen.size(), 3u);
    // 512 and 38 pixels, read back in millimetres with two decimals.
    EXPECT_EQ(seen[0], "135,47|10,05");
    // 79.375 and 66.146 mm from Millimetres(300) and Millimetres(250), rounded to two decimals.
    EXPECT_EQ(seen[1], "79,38|66,15");
    // The press, then the double press: its first half a press, its second a double click.
    EXPECT_EQ(PressTarget::downs, 2);
    EXPECT_EQ(PressTarget::doubles, 1);
    EXPECT_EQ(PressTarget::rightDowns, 1);
}

TEST(SettableNamesE2E, DialingAsksNothingWhenTheSystemTakesTheCall) {
    ScratchDir dir;
    dir.Write("waehlen.ngs", ScriptText("22\tNUMMERWÄHLEN=0301234567,Amt\n19\tweiter\n"));
    NudgeProcess nudge(dir, "waehlen.ngs");
    // A message box would keep the script from its end.
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // Exactly one label shows that the script went on past the dial line.
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"weiter"});
}

// What the test reads of the default printer itself.
struct PrinterView {
    std::string name;
    std::string port;
    std::string driver;
    int bits = 0;
    int horzRes = 0;
    int vertRes = 0;
    int dotsX = 0;
    int dotsY = 0;
};

// Reads the printer's port and driver from its level-2 information. It asks GetPrinterW once for
// the size and then fills a buffer of that size. Device capabilities come from an information
// context, so no job is started. Any step that fails leaves its fields empty or 0.
PrinterView ViewOf(const std::wstring& printer) {
    PrinterView view;
    view.name = Narrow(printer);
    HANDLE handle = nullptr;
    if (::OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &handle, nullptr)) {
        DWORD needed = 0;
        ::GetPrinterW(handle, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        if (needed != 0 && ::GetPrinterW(handle, 2, buffer.data(), needed, &needed)) {
            const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
            view.port = Narrow(info->pPortName);
            view.driver = Narrow(info->pDriverName);
        }
        ::ClosePrinter(handle);
    }
    if (HDC dc = ::CreateICW(L"WINSPOOL", printer.c_str(), nullptr, nullptr)) {
        view.bits = ::GetDeviceCaps(dc, BITSPIXEL);
        view.horzRes = ::GetDeviceCaps(dc, HORZRES);
        view.vertRes = ::GetDeviceCaps(dc, VERTRES);
        view.dotsX = ::GetDeviceCaps(dc, LOGPIXELSX);
        view.dotsY = ::GetDeviceCaps(dc, LOGPIXELSY);
        ::DeleteDC(dc);
    }
    return view;
}

std::string DefaultPrinter() {
    wchar_t name[256] = {};
    DWORD size = 256;
    // Returns an empty string when there is no default printer or the name does not fit in 256
    // characters.
    return ::GetDefaultPrinterW(name, &size) ? Narrow(name) : std::string();
}

std::string Decimal(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    std::string out = text;
    // Swaps the decimal point for a comma, if there is one. For example, "%.7g" of 209.9733
    // becomes "209,9733".
    if (const size_t dot = out.find('.'); dot != std::string::npos) out[dot] = ',';
    return out;
}

TEST(SettableNamesE2E, PrinterNamesAndSettingsInRealJobs) {
    char linux[512] = {};
    // The variable holds the folder where the PDF printer puts its output. It is passed unchanged
    // to FindPrintedPdf.
    if (::GetEnvironmentVariableA("NUDGE_PDF_DIR", linux, sizeof linux) == 0)
        GTEST_SKIP() << "no PDF printer in this environment (./nudge test sets one up)";
    const std::string printer = DefaultPrinter();
    ASSERT_FALSE(printer.empty());
    const PrinterView view = ViewOf(Widen(printer));
    ASSERT_GT(view.dotsX, 0);

    // The process id and tick count make the title unique, so the PDF search finds this job's file
    // and not one from an earlier run.
    const std::string title = "druckernamen" + std::to_string(::GetCurrentProcessId()) + "t" +
                              std::to_string(::GetTickCount64());
    ScratchDir dir;
    // Read everything, change the copies, then a landscape job and a job at half size.
    dir.Write("drucker.ngs",
              ScriptText("^" + title + "\n°2,0\n"
                         "19\t[DRUCKER.NAME]|[DRUCKER.ANSCHLUSS]|[DRUCKER.TREIBER]|[DRUCKER.FARBEN]\n"
                         "19\t[DRUCKER.BREITE]|[DRUCKER.HÖHE]|[DRUCKER.PIXELPERMM]|[DRUCKER.SEITE]\n"
                         "19\t[DRUCKER.AUSRICHTUNG]|[DRUCKER.DOPPELSEITIG]|[DRUCKER.KOPIEN]|[DRUCKER.ZOOM]|"
                         "[DRUCKER.SCHRIFT]|[DRUCKER.GIBTSNICHT]\n"
                         "22\tDRUCKER.KOPIEN=3\n"
                         "22\tDRUCKER.DOPPELSEITIG=2\n"
                         "22\tDRUCKER.KOPIEN=0\n"
                         "22\tDRUCKER.ZOOM=0\n"
                         "19\t[DRUCKER.KOPIEN]|[DRUCKER.DOPPELSEITIG]|[DRUCKER.ZOOM]\n"
                         "22\tDRUCKER.KOPIEN=1\n"
                         "22\tDRUCKER.AUSRICHTUNG=2\n"
                         "19\t[DRUCKER.AUSRICHTUNG]|[DRUCKER.BREITE]|[DRUCKER.HÖHE]\n"
                         "15\tPC'12'X'40'Y'40'W'40'H'40'FR\n"
                         "19\t[DRUCKER.SEITE]\n"
                         "36\tquer|X'0'Y'0'E\n"
                         "19\t[DRUCKER.SEITE]\n"));
    NudgeProcess nudge(dir, "drucker.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const std::vector<std::string> seen = nudge.Labels();
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0], view.name + "|" + view.port + "|" + view.driver + "|" +
                           std::to_string(static_cast<long long>(std::pow(2.0, view.bits == 1 ? 4 : view.bits))));
    // Printable size in millimetres from dots and dots per inch. For example, 4960 dots at 600 dpi
    // gives 209.97 mm.
    const double width = view.horzRes * 25.4 / view.dotsX;
    const double height = view.vertRes * 25.4 / view.dotsY;
    const std::string portrait = Decimal(width, "%.7g") + "|" + Decimal(height, "%.7g");
    // 56.692913 / (1440 / dotsX) reduces to dotsX / 25.4, the printer's dots per millimetre. For
    // 600 dpi this is 23.622.
    EXPECT_EQ(seen[1], portrait + "|" + Decimal(56.692913 / (1440.0 / view.dotsX), "%.15g") + "|0");
    EXPECT_EQ(seen[2], "1|1|1|100|Arial|DRUCKER.GIBTSNICHT");
    // Three copies kept; duplex falls back to single-sided on a printer without it; 0 copies
    // and a zoom of 0 are refused.
    EXPECT_EQ(seen[3], "3|1|100");
    // After the orientation is set to 2, width and height change places.
    EXPECT_EQ(seen[4], "2|" + Decimal(height, "%.7g") + "|" + Decimal(width, "%.7g"));
    EXPECT_EQ(seen[5], "1");  // the job opened with the rectangle
    EXPECT_EQ(seen[6], "0");  // and ended with E

    const std::string pdf = win32::FindPrintedPdf(linux, title, 30000);
    ASSERT_FALSE(pdf.empty()) << "no PDF named after " << title;
    win32::PrintedJob job;
    ASSERT_TRUE(win32::RenderPdf(pdf, job, title)) << job.info;
    ASSERT_EQ(job.pages.size(), 1u);
    const win32::PageImage& page = job.pages[0];
    // Landscape: wider than high once rendered, the rectangle where the script put it.
    EXPECT_GT(page.width, page.height) << job.info;
    // The red point lies inside the drawn rectangle; the white one lies outside it.
    EXPECT_TRUE(Near(page.At(Dots(60), Dots(60)), RGB(255, 0, 0)));
    EXPECT_TRUE(Near(page.At(Dots(90), Dots(60)), RGB(255, 255, 255)));
}

TEST(SettableNamesE2E, ZoomPrintsAtHalfSize) {
    char linux[512] = {};
    if (::GetEnvironmentVariableA("NUDGE_PDF_DIR", linux, sizeof linux) == 0)
        GTEST_SKIP() << "no PDF printer in this environment (./nudge test sets one up)";
    const std::string title = "druckerzoom" + std::to_string(::GetCurrentProcessId()) + "t" +
                              std::to_string(::GetTickCount64());
    ScratchDir dir;
    dir.Write("zoom.ngs", ScriptText("^" + title + "\n°2,0\n"
                                     "22\tDRUCKER.ZOOM=50\n"
                                     "19\t[DRUCKER.ZOOM]\n"
                                     "15\tPC'12'X'40'Y'40'W'40'H'40'FR\n"
                                     "36\t|E\n"));
    NudgeProcess nudge(dir, "zoom.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    // The zoom of 50 is accepted and reads back unchanged.
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"50"});
    const std::string pdf = win32::FindPrintedPdf(linux, title, 30000);
    ASSERT_FALSE(pdf.empty()) << "no PDF named after " << title;
    win32::PrintedJob job;
    ASSERT_TRUE(win32::RenderPdf(pdf, job, title)) << job.info;
    ASSERT_EQ(job.pages.size(), 1u);
    const win32::PageImage& page = job.pages[0];
    // The rectangle from 40 to 80 mm lies from 20 to 40 mm at half size.
    EXPECT_TRUE(Near(page.At(Dots(30), Dots(30)), RGB(255, 0, 0)));
    // 30 mm lies inside the scaled rectangle from 20 to 40 mm; 60 mm lies outside it, on white
    // paper.
    EXPECT_TRUE(Near(page.At(Dots(60), Dots(60)), RGB(255, 255, 255)));
}

TEST(SettableNamesE2E, PrinterNamesWithoutAPrinter) {
    ScratchDir dir;
    dir.Write("ohne.ngs", ScriptText("19\t[DRUCKER.NAME]|[DRUCKER.BREITE]|[DRUCKER.SEITE]|[DRUCKER.KOPIEN]\n"
                                     "22\tDRUCKER.KOPIEN=2\n"
                                     "19\tweiter\n"));
    // Made after the files are written but before the process starts, so nudge.exe starts without
    // a default printer.
    MissingDefaultPrinter missing;
    NudgeProcess nudge(dir, "ohne.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(),
              (std::vector<std::string>{"DRUCKER.NAME|DRUCKER.BREITE|DRUCKER.SEITE|DRUCKER.KOPIEN", "weiter"}));
}

} // namespace
} // namespace nudge::e2e
