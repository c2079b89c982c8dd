// nudge.exe under Wine: the directory chooser (command 23) as the user meets it, driven through
// the robot; what was stored shows in the labels that follow.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "platform/win32/unique_handle.h"
#include "remove_tree.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

// One time-out in milliseconds for every wait in this file; the polling loops below count it off
// in 20 ms steps, so they poll at most 1000 times, not counting the time each poll itself takes.
constexpr DWORD kTimeout = 20000;

// ASCII-only lowering, e.g. "C:\Windows" becomes "c:\windows"; bytes outside A to Z, such as
// Windows-1252 umlauts, stay as they are. Paths are compared through it because the chooser and
// Wine may report a folder in a different case than the script wrote it.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Drops at most one trailing backslash: "C:\prog\" becomes "C:\prog", and an empty text stays
// empty. This lets the current-directory label match the program directory, which is cut before
// its last backslash.
std::string WithoutBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// The dialog and the three controls a case drives; any control may be nullptr, which the test
// asserts against before the case acts.
struct Chooser {
    HWND dialog;
    HWND pathLine;
    HWND folders;
    HWND drives;
};

// Takes the first edit, the first list box and the first combo box the robot reports, and nullptr
// for a kind the dialog lacks.
Chooser Find(HWND dialog) {
    const std::vector<HWND> lists = robot::ListBoxes(dialog);
    const std::vector<HWND> combos = robot::ComboBoxes(dialog);
    return {dialog, robot::FindControl(dialog, "Edit"), lists.empty() ? nullptr : lists[0],
            combos.empty() ? nullptr : combos[0]};
}

// The picture that opens the folder browser: the dialog's one icon.
int PictureId(HWND dialog) {
    // Walks only the dialog's direct children in z-order and returns the control ID of the first
    // static control styled as an icon; 0 stands for none, which the caller asserts against.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        ::GetClassNameW(child, name, 32);
        if (::lstrcmpiW(name, L"Static") == 0 && (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            return ::GetDlgCtrlID(child);
        }
    }
    return 0;
}

// The system's folder browser that the process opened: its visible window with a tree of
// folders. nullptr when none shows within the time-out.
HWND WaitForFolderBrowser(DWORD processId) {
    // One search per poll, so a window found in an earlier round cannot carry over.
    struct Search {
        DWORD processId;
        HWND found;
    };
    for (DWORD waited = 0; waited < kTimeout; waited += 20) {
        Search search{processId, nullptr};
        ::EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                // Returning TRUE moves on to the next top-level window, skipping windows of other
                // processes and hidden ones.
                if (owner != s->processId || !::IsWindowVisible(window)) return TRUE;
                // FindWindowExW looks only at direct children, so the tree of folders must sit
                // right inside the window.
                if (::FindWindowExW(window, nullptr, L"SysTreeView32", nullptr) == nullptr) return TRUE;
                s->found = window;
                // FALSE stops the enumeration at the first match.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        ::Sleep(20);
    }
    return nullptr;
}

// Polls the path line until it reads `expected` (the dialog handles the robot's messages in its
// own time); its last text otherwise.
std::string PathLineBecomes(HWND pathLine, const std::string& expected) {
    // The last text read is returned as the control shows it, not lowered, so a caller can still
    // check its case exactly.
    std::string text;
    for (DWORD waited = 0; waited < kTimeout; waited += 20) {
        text = robot::WindowText(pathLine);
        if (Lower(text) == Lower(expected)) break;
        ::Sleep(20);
    }
    return text;
}

// Types `path` over the path line and presses OK; the box that refuses it is expected, its
// caption and text checked, and closed. The text of the box is returned.
std::string Refused(const Chooser& c, NudgeProcess& nudge, const std::string& path) {
    // EXPECT rather than ASSERT, because an ASSERT cannot return the string; a failed step is
    // recorded and the rest still runs.
    EXPECT_TRUE(robot::ReplaceText(c.pathLine, path));
    EXPECT_TRUE(robot::PressButton(c.dialog, "OK"));
    HWND box = robot::WaitForWindowShowing(Cp1252("Der eingegebene Pfad ist ungültig"), kTimeout, nudge.Id());
    // Without a box the case cannot close anything, so an empty text comes back and the comparison
    // at the caller fails too.
    if (box == nullptr) {
        ADD_FAILURE() << "no box for " << path;
        return {};
    }
    EXPECT_EQ(robot::WindowText(box), Cp1252("Bitte Verzeichnis wählen"));
    const std::vector<std::string> texts = robot::StaticTexts(box);
    EXPECT_TRUE(robot::PressButton(box, "OK"));
    EXPECT_TRUE(robot::WaitForWindowGone(box, kTimeout));
    // The chooser must stay open after a refusal, so that the next Refused or Confirm can type
    // over the path line again.
    EXPECT_TRUE(::IsWindowVisible(c.dialog));
    // The last static text is the message, e.g. "Der eingegebene Pfad ist ungültig!"; empty when
    // the box had no static text.
    return texts.empty() ? std::string() : texts.back();
}

// An ASSERT failing here returns only from Confirm; the case goes on to wait for the process.
void Confirm(const Chooser& c, const std::string& path) {
    ASSERT_TRUE(robot::ReplaceText(c.pathLine, path));
    ASSERT_TRUE(robot::PressButton(c.dialog, "OK"));
}

// The folders a case works in: the scratch directory holds the script and is the current
// directory; the target, a folder of well-formed 8.3 names (the scratch directory's own name
// has two dots, which the chooser refuses), holds the subfolder "unter".
struct Folders {
    // A reference: a Folders value must not outlive the scratch directory it names.
    const ScratchDir& scratch;
    std::string target;
    std::string operator/(const std::string& name) const { return target + "\\" + name; }
};

class TargetFolder {
public:
    // The name mixes the process ID modulo 100000 with the case number, e.g. process 1234567 and
    // case 3 give "C:\E2E34567_3", so each case starts in a folder of its own.
    explicit TargetFolder(int number)
        : path_("C:\\E2E" + std::to_string(::GetCurrentProcessId() % 100000) + "_" + std::to_string(number)) {
        ::CreateDirectoryW(win32::Widen(path_).c_str(), nullptr);
        ::CreateDirectoryW(win32::Widen(path_ + "\\unter").c_str(), nullptr);
        // An empty file created with CREATE_NEW; the case for M uses it as a path that is not a
        // folder. The handle is closed when file leaves the constructor.
        win32::UniqueFile file(::CreateFileW(win32::Widen(path_ + "\\datei.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    // Removes the whole tree, including folders the script made inside it.
    ~TargetFolder() { test::RemoveTree(path_); }
    // Copying is deleted so that two objects never remove the same tree.
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// One run of the chooser: what labels it in failures, the script text after "Z=", what the user
// does in the dialog, and the label Z must show afterwards.
struct Case {
    const char* what;
    std::string tail;  // after "Z="; "<dir>" stands for the target folder
    std::function<void(const Chooser& c, NudgeProcess& nudge, const Folders& dir)> act;
    // Z as the label after the dialog shows it, or nullopt when the program ended there.
    std::function<std::optional<std::string>(const Folders& dir)> stored;
};

// Replaces every "<dir>" (5 characters), searching from the start each time: "Ziel|<dir>|N"
// becomes "Ziel|C:\E2E4567_1|N".
std::string Replaced(std::string text, const std::string& dir) {
    for (size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>")) text.replace(at, 5, dir);
    return text;
}

TEST(DirectoryChoiceE2E, TheChooserAsTheUserMeetsIt) {
    // A stored function that gives the same text whatever the folders are.
    const auto fixed = [](std::string value) {
        return [value](const Folders&) { return std::optional<std::string>(value); };
    };
    const Case cases[] = {
        {"the start folder with V, OK stores the path line", Cp1252("Zielverzeichnis wählen|C:\\windows\\|V'MeinProg'"),
         [](const Chooser& c, NudgeProcess&, const Folders&) {
             EXPECT_EQ(Lower(robot::WindowText(c.pathLine)), "c:\\windows\\meinprog\\");
             const std::vector<std::string> texts = robot::StaticTexts(c.dialog);
             EXPECT_EQ(texts, (std::vector<std::string>{Cp1252("Zielverzeichnis wählen"), "Verzeichnis:"}));
             const std::vector<std::string> folders = robot::ListEntries(c.folders);
             ASSERT_GE(folders.size(), 2u);
             EXPECT_EQ(Lower(folders[0]), "c:\\");
             EXPECT_EQ(Lower(folders[1]), "windows");
             EXPECT_EQ(robot::ComboChoice(c.drives) >= 0, true);
             ASSERT_TRUE(robot::PressButton(c.dialog, "OK"));
         },
         [](const Folders&) { return std::optional<std::string>("c:\\windows\\meinprog\\"); }},
        {"a drive-relative path is read in the drive's root", "Ziel|<dir>|",
         [](const Chooser& c, NudgeProcess&, const Folders&) { Confirm(c, "C:ALT"); }, fixed("c:\\alt\\")},
        {"refused names keep the dialog open; a blank is permitted", "Ziel|<dir>|",
         [](const Chooser& c, NudgeProcess& nudge, const Folders&) {
             for (const char* bad : {"C:\\Daten[1]\\", "C:\\LANGNAME.TEXT\\", "C:\\A.B.C\\", "C:\\X*"}) {
                 EXPECT_EQ(Refused(c, nudge, bad), Cp1252("Der eingegebene Pfad ist ungültig!")) << bad;
             }
             Confirm(c, "C:\\Neuer Ordner\\");
         },
         fixed("c:\\neuer ordner\\")},
        {"N refuses an existing folder", "Ziel|<dir>|N",
         [](const Chooser& c, NudgeProcess& nudge, const Folders& dir) {
             Refused(c, nudge, dir / "unter");
             Confirm(c, dir / "neu");
         },
         [](const Folders& dir) { return std::optional<std::string>(Lower(dir / "neu\\")); }},
        {"M refuses a missing folder", "Ziel|<dir>|M",
         [](const Chooser& c, NudgeProcess& nudge, const Folders& dir) {
             Refused(c, nudge, dir / "fehlt");
             Refused(c, nudge, dir / "datei.txt");  // a file is no folder
             Confirm(c, dir / "unter");
         },
         [](const Folders& dir) { return std::optional<std::string>(Lower(dir / "unter\\")); }},
        {"a drive that is not there: the system's description", "Ziel|<dir>|C",
         [](const Chooser& c, NudgeProcess& nudge, const Folders&) {
             // Wine's description of a missing drive.
             EXPECT_EQ(Refused(c, nudge, "Q:\\X"), Cp1252("Der eingegebene Pfad ist ungültig:\r\nPfad nicht gefunden.!"));
             ASSERT_TRUE(robot::PressButton(c.dialog, "Abbrechen"));
         },
         fixed("")},
        {"a drive chosen in the drive list: its root", "Ziel|<dir>|V'MeinProg'C",
         [](const Chooser& c, NudgeProcess&, const Folders&) {
             std::string z;
             for (const std::string& entry : robot::ListEntries(c.drives)) {
                 if (entry.rfind("z:", 0) == 0) z = entry;
             }
             ASSERT_FALSE(z.empty());
             ASSERT_TRUE(robot::ChooseEntry(c.drives, z));
             EXPECT_EQ(PathLineBecomes(c.pathLine, "Z:\\MeinProg\\"), "Z:\\MeinProg\\");
             ASSERT_TRUE(robot::PressButton(c.dialog, "OK"));
         },
         fixed("z:\\meinprog\\")},
        {"a double click in the folder list opens the folder", "Ziel|<dir>|V'MeinProg'",
         [](const Chooser& c, NudgeProcess&, const Folders& dir) {
             ASSERT_TRUE(robot::DoubleClickEntry(c.folders, "unter"));
             const std::string expected = dir / "unter\\MeinProg\\";
             EXPECT_EQ(Lower(PathLineBecomes(c.pathLine, expected)), Lower(expected));
             ASSERT_TRUE(robot::PressButton(c.dialog, "OK"));
         },
         [](const Folders& dir) { return std::optional<std::string>(Lower(dir / "unter\\meinprog\\")); }},
        {"a start folder that does not exist: the current one", "Ziel|C:\\gibt es nicht\\|C",
         [](const Chooser& c, NudgeProcess&, const Folders& dir) {
             EXPECT_EQ(Lower(robot::WindowText(c.pathLine)), Lower(dir.scratch.Path() + "\\"));
             ASSERT_TRUE(robot::PressButton(c.dialog, "Abbrechen"));
         },
         fixed("")},
        {"the picture opens the folder browser; its choice lands in the path line", "Ziel|<dir>|V'MeinProg'",
         [](const Chooser& c, NudgeProcess& nudge, const Folders& dir) {
             ASSERT_TRUE(robot::ReplaceText(c.pathLine, "anders"));
             const int picture = PictureId(c.dialog);
             ASSERT_NE(picture, 0);
             ASSERT_TRUE(robot::PressButtonId(c.dialog, picture));
             HWND browser = WaitForFolderBrowser(nudge.Id());
             ASSERT_NE(browser, nullptr);
             ASSERT_TRUE(robot::PressButton(browser, "OK"));
             ASSERT_TRUE(robot::WaitForWindowGone(browser, kTimeout));
             // The browser opened at the folder list's folder, and OK took it.
             const std::string expected = dir / "MeinProg\\";
             EXPECT_EQ(Lower(PathLineBecomes(c.pathLine, expected)), Lower(expected));
             ASSERT_TRUE(robot::PressButton(c.dialog, "OK"));
         },
         [](const Folders& dir) { return std::optional<std::string>(Lower(dir / "meinprog\\")); }},
        {"Escape with C gives the empty text", "Ziel|<dir>|C",
         [](const Chooser& c, NudgeProcess&, const Folders&) { ASSERT_TRUE(robot::PostKey(c.pathLine, VK_ESCAPE)); },
         fixed("")},
        {"Cancel without C ends the program", "Ziel|<dir>|",
         [](const Chooser& c, NudgeProcess&, const Folders&) {
             ASSERT_TRUE(robot::PressButton(c.dialog, "Abbrechen"));
         },
         [](const Folders&) { return std::optional<std::string>(); }},
    };
    // Everything before the last backslash of the executable's path, lowered: "C:\x\nudge.exe"
    // gives "c:\x".
    const std::string exe = NudgeExe();
    const std::string programDir = Lower(exe.substr(0, exe.rfind('\\')));
    int number = 0;
    for (const Case& c : cases) {
        // Every failure within this iteration is reported with the case's description.
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        // Pre-increment: the first case gets folder number 1.
        const TargetFolder target(++number);
        const Folders dir{scratch, target.Path()};
        // Z starts as "alt", command 23 stores into Z, then two labels trace Z and the current
        // directory. The tail is inserted with "<dir>" replaced and is not passed through
        // ScriptText.
        scratch.Write("datei.ngs", ScriptText("22\tZ=alt\n23\tZ=") + Replaced(c.tail, target.Path()) +
                                       ScriptText("\n19\t[Z]\n19\t[AKTPFAD]\n"));
        NudgeProcess nudge(scratch, "datei.ngs");
        HWND dialog = robot::WaitForWindow(Cp1252("Bitte Verzeichnis wählen"), kTimeout, nudge.Id());
        ASSERT_NE(dialog, nullptr);
        const Chooser chooser = Find(dialog);
        ASSERT_NE(chooser.pathLine, nullptr);
        ASSERT_NE(chooser.folders, nullptr);
        ASSERT_NE(chooser.drives, nullptr);
        c.act(chooser, nudge, dir);
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.ExitCode(), 0u);
        const std::vector<std::string> labels = nudge.Labels();
        const std::optional<std::string> stored = c.stored(dir);
        // Two labels when the script went on; none when the dialog ended the program before any
        // label ran.
        ASSERT_EQ(labels.size(), stored ? 2u : 0u);
        if (stored) {
            EXPECT_EQ(Lower(labels[0]), Lower(*stored));
            // Whatever was chosen, the script goes on in the program's own directory.
            EXPECT_EQ(Lower(WithoutBackslash(labels[1])), programDir);
        }
    }
}

} // namespace
} // namespace nudge::e2e
