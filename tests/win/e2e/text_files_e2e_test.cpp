// nudge.exe under Wine: commands 8 (write a line) and 47 (read a line or bytes) on real files,
// with their failure messages answered by the robot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/limits.h"
#include "e2e/fillable_drive.h"
#include "e2e/script_fixture.h"
#include "e2e/test_files.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

#include <winioctl.h>  // after <windows.h>, which the fixture brings

namespace nudge::e2e {
namespace {

using win32::Widen;
using Texts = std::vector<std::string>;

constexpr DWORD kTimeout = 20000;
constexpr const char* kWriteCaption = "Fehler beim Schreiben in Datei";
constexpr const char* kReadCaption = "Fehler beim Lesen aus Datei";

// Answers `count` failure messages of the process with Ignore, in the order they come, and
// returns each one's caption and text ("caption: text").
Texts IgnoreFailures(NudgeProcess& nudge, size_t count) {
    Texts seen;
    for (size_t i = 0; i < count; ++i) {
        HWND box = nullptr;
        std::string caption;
        for (DWORD waited = 0; box == nullptr && waited < kTimeout; waited += 200) {
            for (const char* c : {kWriteCaption, kReadCaption}) {
                box = robot::WaitForWindow(c, 100, nudge.Id());
                if (box != nullptr) {
                    caption = c;
                    break;
                }
            }
        }
        if (box == nullptr) {
            ADD_FAILURE() << "message " << i + 1 << " of " << count << " did not come";
            break;
        }
        const Texts texts = robot::StaticTexts(box);
        seen.push_back(caption + ": " + (texts.empty() ? std::string() : texts.back()));
        EXPECT_TRUE(robot::PressButton(box, "Ignorieren"));
        EXPECT_TRUE(robot::WaitForWindowGone(box, kTimeout));
    }
    return seen;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST(TextFilesE2E, WritingAndReadingLinesOnRealFiles) {
    ScratchDir dir;
    // Names relative to the scratch directory, whose own name holds a "." (see the failures).
    dir.Write("cr.txt", "a\rb\rc");
    dir.Write("offen.txt", "a\r\nb");
    dir.Write("leer.txt", "");
    dir.Write("lang.txt", std::string(1 << 20, 'x') + "\r\nende\r\n");
    dir.Write("schreiben.ngs", ScriptText("8\tneu.txt|eins|\n"
                                          "8\tneu.txt|vier|A\n"
                                          "8\tneu.txt|zwei|HZ'1'\n"
                                          "8\tneu.txt|null|Z'1'\n"
                                          "8\tneu.txt|DREI|HT'ZW*'\n"
                                          "8\tneu.txt||RZ'1'\n"
                                          "8\tneu.txt|EI|PO'2'\n"
                                          "8\tGr\xC3\xBC\xC3\x9F" "e \xC3\xA4\xC3\xB6.txt|Gr\xC3\xBC\xC3\x9F" "e|\n"
                                          "8\tGr\xC3\xBC\xC3\x9F" "e \xC3\xA4\xC3\xB6.txt|Ma\xC3\x9F|A\n"
                                          "47\ta=Gr\xC3\xBC\xC3\x9F" "e \xC3\xA4\xC3\xB6.txt|T'MA*'\n"
                                          "40\t[a]|[DATEI.ENDE]\n"
                                          "8\tcr.txt|neu|Z'2'\n"
                                          "8\toffen.txt|neu|A\n"
                                          "8\tleer.txt|erste|Z'1'\n"
                                          "47\tb=lang.txt|Z'1'\n"
                                          "8\tkopie.txt|[b]|\n"
                                          "47\tc=lang.txt|Z'2'\n"
                                          "40\t[c]|[DATEI.ENDE]\n"
                                          "8\tlang.txt|neu|HZ'1'\n"
                                          "47\tc=lang.txt|Z'2'\n"
                                          "40\t[c]|[DATEI.ENDE]\n"));
    NudgeProcess nudge(dir, "schreiben.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), (Texts{Cp1252("Ma\xC3\x9F|-1"), "ende|-1", "neu|0"}));
    EXPECT_EQ(ReadWholeFile(dir / "neu.txt"), "eEIs\r\nzwei\r\nDREI\r\nvier\r\n");
    EXPECT_EQ(ReadWholeFile(dir / Cp1252("Gr\xC3\xBC\xC3\x9F" "e \xC3\xA4\xC3\xB6.txt")),
              Cp1252("Gr\xC3\xBC\xC3\x9F" "e\r\nMa\xC3\x9F\r\n"));
    EXPECT_EQ(ReadWholeFile(dir / "cr.txt"), "a\rneu\r\nb\rc");
    EXPECT_EQ(ReadWholeFile(dir / "offen.txt"), "a\r\nb\r\nneu\r\n");
    EXPECT_EQ(ReadWholeFile(dir / "leer.txt"), "erste\r\n");
    EXPECT_EQ(ReadWholeFile(dir / "kopie.txt"), std::string(1 << 20, 'x') + "\r\n");
    EXPECT_EQ(ReadWholeFile(dir / "lang.txt"), std::string(1 << 20, 'x') + "\r\nneu\r\nende\r\n");
    // No temporary file stays behind.
    for (const std::string& name : dir.List("")) EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
}

TEST(TextFilesE2E, ReadingBytesAndTheEndOfFile) {
    ScratchDir dir;
    dir.Write("zehn.txt", "0123456789");
    dir.Write("drei.txt", "eins\r\nzwei\r\ndrei\r\n");
    dir.Write("lesen.ngs", ScriptText("47\ta=zehn.txt|O'3'L'100'\n"
                                      "40\t[a]|[DATEI.ENDE]\n"
                                      "47\ta=zehn.txt|O'1'L'2'\n"
                                      "40\t[a]|[DATEI.ENDE]\n"
                                      "47\ta=drei.txt|Z'2'\n"
                                      "40\t[a]|[DATEI.ENDE]\n"
                                      "47\ta=drei.txt|Z'3'\n"
                                      "40\t[a]|[DATEI.ENDE]\n"
                                      "47\ta=drei.txt\n"
                                      "40\t<[a]>|[DATEI.ENDE]\n"
                                      "47\ta=zehn.txt|O'11'L'1'\n"
                                      "40\t<[a]>\n"
                                      "22\ta=bleibt\n"
                                      "47\ta=fehlt.txt|Z'1'\n"
                                      "40\t<[a]>\n"));
    NudgeProcess nudge(dir, "lesen.ngs");
    const Texts messages = IgnoreFailures(nudge, 2);
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40),
              (Texts{"23456789|-1", "01|0", "zwei|0", "drei|-1", "<>|-1", "<>", "<>"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::string(kReadCaption) + ": Fehlschlag\r\nDie Leseposition liegt hinter dem Ende der Datei.");
    EXPECT_TRUE(StartsWith(messages[1], std::string(kReadCaption) + ": Fehlschlag\r\n")) << messages[1];
    EXPECT_GT(messages[1].size(), std::string(kReadCaption).size() + 14) << "the platform's description is missing";
}

// Every failure shows the message and leaves the files as they were, with no temporary file.
TEST(TextFilesE2E, FailuresLeaveTheFileAsItWas) {
    ScratchDir dir;
    ASSERT_TRUE(::CreateDirectoryW(Widen(dir / "daten.alt").c_str(), nullptr));
    dir.Write("daten.alt\\liesmich", "alt\r\n");
    dir.Write("nurlesen.txt", "alt\r\n");
    ASSERT_TRUE(::SetFileAttributesW(Widen(dir / "nurlesen.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    dir.Write("gesperrt.txt", "alt\r\n");
    dir.Write("fremd.txt", "alt\r\n");
    dir.Write("fremd.TMP", "jemandes Datei");
    // The scratch directory's name ends in ".tmp.e2e", so the temporary name of a file named
    // with the full path is the file itself.
    dir.Write("voll.txt", "alt\r\n");
    win32::UniqueFile held(::CreateFileW(Widen(dir / "gesperrt.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    // Open for others to read and write, but not to delete or rename: the edit is written, and
    // the rename over the original fails.
    dir.Write("geteilt.txt", "alt\r\n");
    win32::UniqueFile shared(::CreateFileW(Widen(dir / "geteilt.txt").c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(shared);
    dir.Write("fehler.ngs", ScriptText("8\tdaten.alt\\liesmich|neu|Z'1'\n"
                                       "8\tnurlesen.txt|neu|Z'1'\n"
                                       "8\tnurlesen.txt|neu|A\n"
                                       "8\tnurlesen.txt|neu|PO'1'\n"
                                       "8\tnurlesen.txt|neu|L\n"
                                       "8\tgesperrt.txt|neu|Z'1'\n"
                                       "22\ta=bleibt\n"
                                       "47\ta=gesperrt.txt|Z'1'\n"
                                       "40\t[a]\n"
                                       "8\tgeteilt.txt|neu|Z'1'\n"
                                       "8\tfremd.txt|neu|Z'1'\n"
                                       "8\t" + (dir / "voll.txt") + "|neu|Z'1'\n"
                                       "19\tEnde\n"));
    NudgeProcess nudge(dir, "fehler.ngs");
    const Texts messages = IgnoreFailures(nudge, 10);
    ASSERT_TRUE(nudge.Wait(kTimeout));
    held.reset();
    shared.reset();
    EXPECT_EQ(nudge.Labels(), Texts{"Ende"});
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), Texts{"bleibt"});
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    ASSERT_EQ(messages.size(), 10u) << all;
    for (size_t i = 0; i < messages.size(); ++i) {
        const std::string caption = i == 6 ? kReadCaption : kWriteCaption;
        EXPECT_TRUE(StartsWith(messages[i], caption + ": Fehlschlag\r\n")) << i << ": " << messages[i];
        EXPECT_GT(messages[i].size(), caption.size() + 14) << i << ": the description is missing";
    }
    for (size_t i = 1; i <= 4; ++i) EXPECT_NE(messages[i].find("schreibgesch"), std::string::npos) << messages[i];
    EXPECT_NE(messages[8].find("fremd.TMP"), std::string::npos) << messages[8];
    for (const char* name : {"daten.alt\\liesmich", "nurlesen.txt", "gesperrt.txt", "geteilt.txt", "fremd.txt", "voll.txt"}) {
        EXPECT_EQ(ReadWholeFile(dir / name), "alt\r\n") << name;
    }
    EXPECT_EQ(ReadWholeFile(dir / "fremd.TMP"), "jemandes Datei");
    Texts names = dir.List("");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Texts{"daten.alt", "fehler.ngs", "fremd.TMP", "fremd.txt", "gesperrt.txt", "geteilt.txt",
                            "nurlesen.txt", "tmp", "trace.txt", "voll.txt"}));
    EXPECT_EQ(dir.List("daten.alt"), Texts{"liesmich"});
    ::SetFileAttributesW(Widen(dir / "nurlesen.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Command 8 on a drive that is full: the new content of L, the line of A and the bytes of P
// each fail part-way, and every file is afterwards byte for byte what it was, with no
// temporary file left. The drive is a small tmpfs of its own (see FillableDrive).
TEST(TextFilesE2E, AFullDriveLeavesTheFileAsItWas) {
    FillableDrive drive("1m");
    if (!drive.Unavailable().empty()) GTEST_SKIP() << "no drive to fill: " << drive.Unavailable();
    // 11100 bytes of lines, the last one without a line end.
    std::string original;
    for (int i = 1; original.size() < 11100; ++i) original += "Zeile " + std::to_string(i) + " mit etwas Text\r\n";
    original.resize(11100);
    const std::string text(12288, 'n');
    struct Case {
        std::string name;
        std::string options;
    };
    const Case cases[] = {
        {"neu.txt", "L"},
        {"anhang.txt", "A"},
        {"stelle.txt", "PO'11001'"},  // overwrites the last 100 bytes, then extends
        {"zeile.txt", "Z'2'"},        // a line edit, through the temporary file as ever
    };
    std::string script;
    for (const Case& c : cases) {
        MakeFile(drive.Root() + c.name, original);
        script += "8\t" + drive.Root() + c.name + "|" + text + "|" + c.options + "\n";
    }
    ASSERT_TRUE(drive.FillUp());
    ScratchDir dir;
    dir.Write("voll.ngs", ScriptText(script + "19\tEnde\n"));
    NudgeProcess nudge(dir, "voll.ngs");
    const Texts messages = IgnoreFailures(nudge, std::size(cases));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Texts{"Ende"});
    for (const std::string& m : messages) {
        EXPECT_TRUE(StartsWith(m, std::string(kWriteCaption) + ": Fehlschlag\r\nDie ")) << m;
    }
    for (const Case& c : cases) {
        const std::string after = ReadWholeFile(drive.Root() + c.name);
        EXPECT_TRUE(after == original) << c.options << ": " << after.size() << " bytes";
    }
    Texts names;
    WIN32_FIND_DATAW found;
    win32::UniqueFind find(::FindFirstFileW(Widen(drive.Root() + "*").c_str(), &found));
    ASSERT_TRUE(find);
    do {
        const std::string name = win32::Narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(find.get(), &found));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Texts{"anhang.txt", "fuellung.bin", "neu.txt", "stelle.txt", "zeile.txt"}));
}

// Reads longer than a value may be (256 MB) fail with the platform's out-of-memory text before
// they take the memory: the variable is emptied and the script goes on. The file is sparse: a
// line of 300 MB of zeros without any CR.
TEST(TextFilesE2E, ReadsLongerThanAValueFail) {
    ScratchDir dir;
    {
        win32::UniqueFile file(::CreateFileW(Widen(dir / "gross.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size;
        size.QuadPart = 300ll << 20;
        ASSERT_TRUE(::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.get()));
    }
    dir.Write("gross.ngs", ScriptText("22\ta=alt\n"
                                      "47\ta=gross.bin|O'1'L'300000000'\n"
                                      "40\t<[a]>\n"
                                      "22\tb=alt\n"
                                      "47\tb=gross.bin|Z'1'\n"
                                      "40\t<[b]>\n"
                                      "19\tEnde\n"));
    NudgeProcess nudge(dir, "gross.ngs");
    const Texts messages = IgnoreFailures(nudge, 2);
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Texts{"Ende"});
    const std::string message = std::string(kReadCaption) + ": Fehlschlag\r\n" + kOutOfMemoryText;
    EXPECT_EQ(messages, (Texts{message, message}));
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), (Texts{"<>", "<>"}));
}

// Byte mode on a file of more than 2 GB reads at its far end without reading the rest. The file
// is sparse: only the bytes written take room on the disk.
TEST(TextFilesE2E, ByteModeOnAFileBeyondTwoGigabytes) {
    ScratchDir dir;
    constexpr LONGLONG kMarkAt = 2147483646;  // byte 2147483647, counted from 1
    constexpr LONGLONG kSize = kMarkAt + 15;
    ULARGE_INTEGER freeBytes{};
    ASSERT_TRUE(::GetDiskFreeSpaceExW(Widen(dir.Path()).c_str(), &freeBytes, nullptr, nullptr));
    if (freeBytes.QuadPart < static_cast<ULONGLONG>(kSize) + (256ull << 20)) {
        GTEST_SKIP() << "the disk has " << freeBytes.QuadPart / (1 << 20)
                     << " MB free; a 2 GB file needs more if the file system does not keep it sparse";
    }
    {
        win32::UniqueFile file(::CreateFileW(Widen(dir / "riesig.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        DWORD returned = 0;
        ::DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        LARGE_INTEGER at;
        at.QuadPart = kMarkAt;
        ASSERT_TRUE(::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN));
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), "MARKE-am-Ende!!", 15, &written, nullptr));
        at.QuadPart = kSize;
        ASSERT_TRUE(::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.get()));
    }
    // The second read asks for 2 GB and gets the 15 bytes up to the end.
    dir.Write("riesig.ngs", ScriptText("47\ta=riesig.bin|O'2147483647'L'5'\n"
                                       "40\t[a]|[DATEI.ENDE]\n"
                                       "47\ta=riesig.bin|O'2147483000+647'L'2147483647'\n"
                                       "40\t[a]|[DATEI.ENDE]\n"));
    NudgeProcess nudge(dir, "riesig.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40), (Texts{"MARKE|0", "MARKE-am-Ende!!|-1"}));
}

} // namespace
} // namespace nudge::e2e
