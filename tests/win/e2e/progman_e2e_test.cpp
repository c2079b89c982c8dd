// Commands 43 and 42 under Wine, whose explorer (the virtual desktop's process) answers the
// Program Manager service: the Start-menu folders and shortcuts that 43 leaves, and the group
// choice of 42 driven by the robot. Wine opens a folder window for every group it creates or
// shows; the robot closes them after each case.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/dde_peer_process.h"
#include "e2e/script_fixture.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

// The user's Start-menu program folder.
std::string ProgramsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, 0, path))) return {};
    return win32::Narrow(path);
}

bool Exists(const std::string& path) {
    return ::GetFileAttributesW(win32::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The target of a shortcut file, "" when it cannot be read.
std::string ShortcutTarget(const std::string& lnk) {
    win32::ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.put())))) {
        return {};
    }
    win32::ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put())))) return {};
    if (FAILED(file->Load(win32::Widen(lnk).c_str(), STGM_READ))) return {};
    wchar_t target[MAX_PATH] = {};
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, 0))) return {};
    ::CharLowerW(target);  // the shell may write the path in another case
    return win32::Narrow(target);
}

// Wine's folder windows of a group (class ExplorerWClass, titled with the group's name).
std::vector<HWND> FolderWindows(const std::string& group) {
    struct Search {
        std::wstring title;
        std::vector<HWND> found;
    } search{win32::Widen(group), {}};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t cls[64] = {};
            wchar_t title[512] = {};
            ::GetClassNameW(window, cls, 64);
            ::GetWindowTextW(window, title, 512);
            if (std::wstring(cls) == L"ExplorerWClass" && s->title == title) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Closes the group's folder windows; how many there were.
size_t CloseFolderWindows(const std::string& group) {
    // The windows open in processes of their own shortly after the command, one after another.
    std::vector<HWND> windows;
    if (Eventually([&] { return !(windows = FolderWindows(group)).empty(); }, 5000)) {
        ::Sleep(1500);
        windows = FolderWindows(group);
    }
    for (HWND window : windows) robot::CloseWindow(window);
    for (HWND window : windows) robot::WaitForWindowGone(window, kTimeout);
    return windows.size();
}

class ProgmanE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        programs_ = ProgramsFolder();
        ASSERT_FALSE(programs_.empty());
    }
    void TearDown() override { ::CoUninitialize(); }
    // Runs a script of 43 statements to its end.
    void Run(const std::string& statements) {
        dir_.Write("p.ngs", ScriptText(statements));
        NudgeProcess nudge(dir_, "p.ngs");
        ASSERT_TRUE(nudge.Wait(60000));
    }
    std::string Group(const std::string& group) const { return programs_ + "\\" + Cp1252(group); }
    ScratchDir dir_;
    std::string programs_;
};

TEST_F(ProgmanE2E, GroupsAndEntries) {
    const std::string notepad = "c:\\windows\\system32\\notepad.exe";
    const std::string group = "Nudge22 Gruppe Ä";
    ASSERT_FALSE(Exists(Group(group)));
    // A new group with its file, then the entry.
    Run("43\t" + notepad + "|Meine App|" + group + "|meingrp|\n");
    EXPECT_GE(CloseFolderWindows(Cp1252(group)), 1u);  // CreateGroup and ShowGroup open them
    ASSERT_TRUE(Exists(Group(group)));
    EXPECT_EQ(ShortcutTarget(Group(group) + "\\Meine App.lnk"), notepad);

    // Into the existing group; a name with brackets goes quoted.
    Run("43\t" + notepad + "|App (alt)|" + group + "||\n");
    CloseFolderWindows(Cp1252(group));
    EXPECT_EQ(ShortcutTarget(Group(group) + "\\App (alt).lnk"), notepad);
    // Replacing: the entry of that name is the new one.
    Run("43\tc:\\windows\\system32\\winver.exe|Meine App|" + group + "||\n");
    CloseFolderWindows(Cp1252(group));
    EXPECT_EQ(ShortcutTarget(Group(group) + "\\Meine App.lnk"), "c:\\windows\\system32\\winver.exe");

    // I removes the entry and leaves the others.
    Run("43\t|Meine App|" + group + "||I\n");
    CloseFolderWindows(Cp1252(group));
    EXPECT_FALSE(Exists(Group(group) + "\\Meine App.lnk"));
    EXPECT_TRUE(Exists(Group(group) + "\\App (alt).lnk"));

    // G removes the group, whatever else is written; no folder window.
    Run("43\tx|App (alt)|" + group + "||IG\n");
    EXPECT_FALSE(Exists(Group(group)));
    EXPECT_EQ(CloseFolderWindows(Cp1252(group)), 0u);
}

TEST_F(ProgmanE2E, GroupChoice) {
    const std::string group = "Nudge22 Auswahl";
    Run("43\t||" + group + "|x|\n");
    CloseFolderWindows(group);
    ASSERT_TRUE(Exists(Group(group)));

    struct Case {
        const char* what;
        std::string result;  // what [G] reads afterwards
    };
    const Case cases[] = {{"Weiter", "Neu Gr\xFCppchen"}, {"Escape", ""}, {"close box", ""}, {"Abbrechen", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;  // a trace of its own
        dir.Write("c.ngs", ScriptText("22\tG=alt\n42\tG=Büro Werkzeug|nudge22 auswahl\n19\tGruppe [G].\n"));
        NudgeProcess nudge(dir, "c.ngs");
        HWND dialog = robot::WaitForWindow(Cp1252("Gruppe wählen"), kTimeout, nudge.Id());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(robot::StaticTexts(dialog),
                  (Lines{"&Bitte eine Gruppe f\xFCr", "B\xFCro Werkzeug",
                         "ausw\xE4hlen oder den neuen Gruppennamen \xFC" "bernehmen bzw. \xE4ndern:"}));
        const std::vector<HWND> combos = robot::ComboBoxes(dialog);
        ASSERT_EQ(combos.size(), 1u);
        const Lines entries = robot::ListEntries(combos[0]);
        ASSERT_TRUE(std::find(entries.begin(), entries.end(), group) != entries.end())
            << ::testing::PrintToString(entries);
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
            return ::lstrcmpiW(win32::Widen(a).c_str(), win32::Widen(b).c_str()) < 0;
        }));
        // The proposal in another case selects the group's entry, which the field then shows.
        EXPECT_EQ(robot::ComboChoice(combos[0]),
                  static_cast<int>(std::find(entries.begin(), entries.end(), group) - entries.begin()));
        HWND edit = robot::FindControl(dialog, "Edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(robot::WindowText(edit), group);
        if (c.result.empty()) {
            if (std::string(c.what) == "Escape") ASSERT_TRUE(robot::PostKey(edit, VK_ESCAPE));
            if (std::string(c.what) == "close box") ASSERT_TRUE(robot::CloseWindow(dialog));
            if (std::string(c.what) == "Abbrechen") ASSERT_TRUE(robot::PressButton(dialog, "&Abbrechen"));
        } else {
            ASSERT_TRUE(robot::ReplaceText(edit, c.result));
            ASSERT_TRUE(robot::PressButton(dialog, "&Weiter"));
        }
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.Labels(), Lines{"Gruppe " + c.result + "."});
    }
    Run("43\t||" + group + "||G\n");
    EXPECT_FALSE(Exists(Group(group)));
}

} // namespace
} // namespace nudge::e2e
