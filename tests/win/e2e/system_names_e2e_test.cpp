// nudge.exe under Wine: the system names that ask Windows, checked against what the test itself
// reads from Windows, and the two dialogs they open, answered through the robot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;

using win32::Narrow;
using win32::Widen;

bool EqualNoCase(const std::string& a, const std::string& b) {
    return ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, Widen(a).c_str(), -1, Widen(b).c_str(), -1) == CSTR_EQUAL;
}

std::string ShortPath(const std::string& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = ::GetShortPathNameW(Widen(path).c_str(), buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : Narrow(std::wstring_view(buffer, length));
}

std::string DirectoryOf(UINT (*query)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH];
    const UINT length = query(buffer, MAX_PATH);
    return Narrow(std::wstring_view(buffer, length)) + "\\";
}
UINT WindowsDir(LPWSTR b, UINT n) { return ::GetWindowsDirectoryW(b, n); }
UINT SystemDir(LPWSTR b, UINT n) { return ::GetSystemDirectoryW(b, n); }

TEST(SystemNamesE2E, FoldersFilesAndDisks) {
    ScratchDir dir;
    ::CreateDirectoryW(Widen(dir / "daten").c_str(), nullptr);
    ::CreateDirectoryW(Widen(dir / "daten\\ordner.txt").c_str(), nullptr);  // a directory: never listed
    dir.Write("daten\\a.txt", "eins\r\nzwei\r\ndrei");
    dir.Write("daten\\b.txt", "");
    dir.Write("daten\\versteckt.txt", "x");
    ::SetFileAttributesW(Widen(dir / "daten\\versteckt.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    dir.Write("daten\\c.log", "x");
    dir.Write("Langer Dateiname.text", "lang");
    const std::string shortName = ShortPath(dir / "Langer Dateiname.text");
    ASSERT_FALSE(shortName.empty());

    // "°1.2" keeps the "~" of short names as written.
    dir.Write("namen.ngs", ScriptText("°1.2\n"
                                      "19\t[WINDIR]|[WINSYSDIR]|[TEMPPFAD]|[AKTPFAD]\n"
                                      "22\tf=[TEMPDATEI]\n"
                                      "19\t[f]|[DATEI.EXISTIERT [f]]|[DATEI.LÄNGE [f]]\n"
                                      "19\t[ANZAHLDATEIEN [PFAD]daten\\*.*]|[ANZAHLDATEIEN [PFAD]daten\\*.txt]\n"
                                      "19\t[DATEIEN [PFAD]daten\\*.txt]\n"
                                      "19\t[DATEIEN]\n"
                                      "19\t[DATEIEN]\n"
                                      "19\t[DATEIEN]\n"
                                      "19\t[DATEI.LÄNGE daten\\a.txt]|[DATEI.ZEILENANZAHL daten\\a.txt]|"
                                      "[DATEI.EXISTIERT daten\\fehlt.txt]|[DATEI.LÄNGE daten\\fehlt.txt]\n"
                                      "19\t[DATEI.KURZERNAME [PFAD]Langer Dateiname.text]\n"
                                      "19\t[DATEI.LANGERNAME " + shortName + "]\n"
                                      "19\t[DATEI.LANGERNAME [PFAD]fehlt\\Langer Dateiname.text]\n"
                                      "19\t[DISKFREI]|[DISKGRÖßE]|[DISKTYP]\n"));
    NudgeProcess nudge(dir, dir / "namen.ngs");  // with its directory, which [PFAD] gives
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const std::vector<std::string> seen = nudge.Labels();
    ASSERT_EQ(seen.size(), 12u);

    EXPECT_EQ(seen[0], DirectoryOf(&WindowsDir) + "|" + DirectoryOf(&SystemDir) + "|" + dir.TempPath() + "\\|" +
                           dir.Path() + "\\");

    // The temporary file existed, empty, while the script ran, and is gone after the end.
    const std::string tempFile = seen[1].substr(0, seen[1].find('|'));
    EXPECT_TRUE(EqualNoCase(tempFile.substr(0, dir.TempPath().size()), dir.TempPath())) << tempFile;
    EXPECT_EQ(seen[1].substr(seen[1].find('|')), "|-1|0");
    EXPECT_EQ(::GetFileAttributesW(Widen(tempFile).c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_EQ(seen[2], "4|3");  // the hidden system file counts, the directory does not
    // The walk hands out each .txt file once, in the file system's order, then the empty text.
    std::vector<std::string> walked = {seen[3], seen[4], seen[5]};
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, (std::vector<std::string>{"a.txt", "b.txt", "versteckt.txt"}));
    EXPECT_EQ(seen[6], "");

    EXPECT_EQ(seen[7], Cp1252("16|3|0|DATEI.LÄNGE"));
    EXPECT_EQ(seen[8], shortName);
    EXPECT_TRUE(EqualNoCase(seen[9], dir / "Langer Dateiname.text")) << seen[9];
    EXPECT_EQ(seen[9].substr(seen[9].size() - 21), "Langer Dateiname.text");  // as the file system stores it
    // From the missing part on, the path goes over unchanged.
    EXPECT_TRUE(EqualNoCase(seen[10], dir / "fehlt\\Langer Dateiname.text")) << seen[10];

    // Exact 64-bit byte counts of the current drive.
    const std::string root = dir.Path().substr(0, 3);
    ULARGE_INTEGER available, total, free;
    ASSERT_TRUE(::GetDiskFreeSpaceExW(Widen(root).c_str(), &available, &total, &free));
    const std::string disk = seen[11];
    const size_t bar = disk.find('|');
    const uint64_t reportedFree = std::strtoull(disk.substr(0, bar).c_str(), nullptr, 10);
    EXPECT_EQ(disk.substr(bar + 1), std::to_string(total.QuadPart) + "|" + std::to_string(::GetDriveTypeW(Widen(root).c_str())));
    EXPECT_GT(reportedFree, 0u);
    EXPECT_LE(reportedFree, total.QuadPart);
    const uint64_t drift = reportedFree > free.QuadPart ? reportedFree - free.QuadPart : free.QuadPart - reportedFree;
    EXPECT_LT(drift, 512ull << 20) << "free now " << free.QuadPart << ", reported " << reportedFree;
}

// A visible top-level window of the test process that other processes can find by title.
class TestWindow {
public:
    explicit TestWindow(const std::wstring& title) {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &::DefWindowProcW;
        cls.hInstance = ::GetModuleHandleW(nullptr);
        cls.lpszClassName = L"NudgeE2ETestWindow";
        ::RegisterClassW(&cls);
        window_ = ::CreateWindowExW(0, cls.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                    100, nullptr, nullptr, cls.hInstance, nullptr);
    }
    ~TestWindow() { ::DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    HWND window_;
};

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    if (!::OpenClipboard(owner)) return false;
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* target = static_cast<wchar_t*>(::GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
    ::GlobalUnlock(memory);
    const bool put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    ::CloseClipboard();
    return put;
}

TEST(SystemNamesE2E, WindowsClipboardAndScreen) {
    TestWindow window(L"Editor - Notizen");
    ASSERT_NE(window.get(), nullptr);
    ASSERT_TRUE(PutOnClipboard(window.get(), L"Gr\u00fc\u00dfe aus der Zwischenablage"));
    // The prefix's virtual desktop is the screen programs see.
    ASSERT_EQ(::GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(::GetSystemMetrics(SM_CYSCREEN), 768);

    ScratchDir dir;
    dir.Write("fenster.ngs", ScriptText("19\t[FENSTERDA *EDITOR - NOTIZ*]|[FENSTERDA *GIBTSNICHT*]\n"
                                        "19\t[CLIPBOARD]\n"
                                        "19\t[BILDSCHIRM.BREITE]|[BILDSCHIRM.HÖHE]|[BILDSCHIRM.PIXELPERMM]\n"
                                        "19\t[BILDSCHIRM.FARBE 10]|[BILDSCHIRM.GIBTSNICHT]|[WINNT]\n"));
    NudgeProcess nudge(dir, "fenster.ngs");
    // The test's window must answer while the runtime looks for it.
    MSG msg;
    while (!nudge.Wait(20)) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    const std::vector<std::string> seen = nudge.Labels();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "1|0");
    EXPECT_EQ(seen[1], Cp1252("Grüße aus der Zwischenablage"));
    // (1024 - 1) and (768 - 1) pixels of 15 twips, in millimetres with two decimals.
    EXPECT_EQ(seen[2], "270,67|202,94|3,77952753333333");
    EXPECT_EQ(seen[3], "BILDSCHIRM.FARBE|BILDSCHIRM.GIBTSNICHT|Wahr");
}

TEST(SystemNamesE2E, AnotherInstanceIsSeen) {
    ScratchDir dir;
    dir.Write("erste.ngs", ScriptText("19\t[SCHONDA]\n3\twarte|TWarten\n"));
    dir.Write("zweite.ngs", ScriptText("19\t[SCHONDA]\n"));
    NudgeProcess first(dir, "erste.ngs");
    HWND box = robot::WaitForWindow("Warten", kTimeout, first.Id());
    ASSERT_NE(box, nullptr);
    {
        ScratchDir otherDir;
        otherDir.Write("zweite.ngs", ScriptText("19\t[SCHONDA]\n"));
        NudgeProcess second(otherDir, "zweite.ngs");
        ASSERT_TRUE(second.Wait(kTimeout));
        EXPECT_EQ(second.Labels(), (std::vector<std::string>{"-1"}));
    }
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(first.Wait(kTimeout));
    EXPECT_EQ(first.Labels(), (std::vector<std::string>{"0"}));

    ScratchDir laterDir;
    laterDir.Write("zweite.ngs", ScriptText("19\t[SCHONDA]\n"));
    NudgeProcess later(laterDir, "zweite.ngs");
    ASSERT_TRUE(later.Wait(kTimeout));
    EXPECT_EQ(later.Labels(), (std::vector<std::string>{"0"}));
}

// Waits for the dialog, then presses the button.
void Press(const NudgeProcess& nudge, const std::string& title, const std::string& button) {
    HWND dialog = robot::WaitForWindow(title, kTimeout, nudge.Id());
    ASSERT_NE(dialog, nullptr) << title;
    ASSERT_TRUE(robot::PressButton(dialog, button)) << button;
    ASSERT_TRUE(robot::WaitForWindowGone(dialog, kTimeout));
}

// Waits until the dialog shows `text` in one of its static controls (the browser's status line
// shows the selected folder once it has selected it), as a user would look before pressing OK.
bool WaitForStaticText(HWND dialog, const std::string& text) {
    for (int i = 0; i < 500; ++i) {
        for (const std::string& shown : robot::StaticTexts(dialog)) {
            if (EqualNoCase(shown, text)) return true;
        }
        ::Sleep(20);
    }
    return false;
}

TEST(SystemNamesE2E, ColourDialogAndFolderBrowser) {
    ScratchDir dir;
    // Wine's folder browser does not always preselect a folder made moments before (seen with
    // folders in the scratch directory and at the root of C:); the system directory it always
    // finds.
    std::string target = DirectoryOf(&SystemDir);
    target.pop_back();
    // The browser comes first: under Wine, after several colour dialogs in one process the
    // browser has been seen not to preselect its start folder.
    dir.Write("dialoge.ngs", ScriptText("19\t[VERZEICHNISWAHL Ziel wählen;" + target + "]\n"
                                        "19\t[VERZEICHNISWAHL Ziel wählen]\n"
                                        "19\t[FARBWAHL $255]\n"
                                        "19\t[FARBWAHL $65280]\n"
                                        "19\t[FARBWAHL]\n"));
    NudgeProcess nudge(dir, "dialoge.ngs");
    HWND browser = robot::WaitForWindow(Cp1252("Verzeichnis auswählen"), kTimeout, nudge.Id());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(WaitForStaticText(browser, Cp1252("Ziel wählen")));  // the title line
    EXPECT_TRUE(WaitForStaticText(browser, target));                  // the selection as status text
    Press(nudge, Cp1252("Verzeichnis auswählen"), "OK");
    Press(nudge, Cp1252("Verzeichnis auswählen"), "Abbrechen");
    Press(nudge, "Farbe", "OK");
    Press(nudge, "Farbe", "Abbrechen");
    Press(nudge, "Farbe", "OK");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const std::vector<std::string> seen = nudge.Labels();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(EqualNoCase(seen[0], target)) << seen[0] << " / " << target;
    EXPECT_EQ(seen[1], "");
    EXPECT_EQ(seen[2], "255");     // confirmed at the colour it started with
    EXPECT_EQ(seen[3], "$65280");  // cancelled: the argument as written
    EXPECT_EQ(seen[4], "65280");   // no argument: starts where the last dialog was
}

} // namespace
} // namespace nudge::e2e
