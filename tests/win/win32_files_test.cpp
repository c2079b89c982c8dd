// The Win32 side of file access and of the loader, on Wine's real file system.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "core/end_program.h"
#include "platform/win32/hidden_form.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_host.h"
#include "remove_tree.h"
#include "services/embedded_files.h"
#include "services/locate_file.h"
#include "start/interpreter.h"
#include "start/loader.h"
#include "wine_host.h"

namespace nudge::win32 {
namespace {

// A fresh directory under the temporary directory, removed with everything in it afterwards.
class TempDirTest : public ::testing::Test {
protected:
    // One Win32Files serves each test; the tests read LastError() right after the call that
    // failed, before any other call on this object.
    Win32Files files;
    // Each test works inside this directory, and TearDown removes it with everything in it.
    std::string dir;

    void SetUp() override {
        const std::string temp = files.NewTempFile();
        ASSERT_FALSE(temp.empty());
        // NewTempFile creates the file, so it is removed again; its name with ".d" appended then
        // gives a directory name not taken by that file.
        files.Remove(temp);
        dir = temp + ".d";
        ASSERT_TRUE(::CreateDirectoryW(Widen(dir).c_str(), nullptr));
    }
    void TearDown() override { test::RemoveTree(dir); }

    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed open or write.
    void Write(const std::string& path, const std::string& bytes) {
        auto out = files.OpenNew(path);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->Write(bytes));
    }

    // Returns the whole content from offset on, or the error text in angle brackets, so a failed
    // open shows in the compared value instead of looking like an empty file.
    std::string Read(const std::string& path, uint64_t offset = 0) {
        std::string error;
        auto in = files.OpenRead(path, offset, error);
        if (!in) return "<" + error + ">";
        std::string all;
        // The loop reads 4096-byte chunks until Read returns 0.
        char buffer[4096];
        while (size_t n = in->Read(buffer, sizeof buffer)) all.append(buffer, n);
        return all;
    }
};

TEST_F(TempDirTest, ReadsWritesAndAppendsFilesWithGermanNames) {
    // The name holds bytes above 0x7F, so the file calls only find it when the conversion maps
    // those bytes both ways.
    const std::string name = dir + "\\Gr\xFC\xDF" "e \x80.txt";
    Write(name, "eins\r\n");
    auto more = files.OpenAppend(name);
    ASSERT_TRUE(more);
    ASSERT_TRUE(more->Write("zwei"));
    // The append stream is destroyed before reading back, as the checks below expect all of "zwei"
    // in the file.
    more.reset();
    EXPECT_EQ(Read(name), "eins\r\nzwei");
    // Offset 6 is the length of "eins\r\n", so reading starts right at "zwei".
    EXPECT_EQ(Read(name, 6), "zwei");
    // The pattern differs from the stored name in case and by a wildcard; FirstMatch returns the
    // name as the disk stores it, without the directory.
    EXPECT_EQ(files.FirstMatch(dir + "\\GR\xDC\xDF" "E*.TXT"), std::optional<std::string>("Gr\xFC\xDF" "e \x80.txt"));
    EXPECT_TRUE(files.Remove(name));
    // After removal the exact name matches nothing, so FirstMatch gives nullopt.
    EXPECT_FALSE(files.FirstMatch(name).has_value());
}

TEST_F(TempDirTest, MissingFileGivesTheSystemsErrorText) {
    std::string error;
    EXPECT_EQ(files.OpenRead(dir + "\\fehlt.ngs", 0, error), nullptr);
    EXPECT_FALSE(error.empty());
    // OpenRead must hand back an error text with no CR in it.
    EXPECT_EQ(error.find('\r'), std::string::npos);
}

TEST_F(TempDirTest, ListingIncludesHiddenSystemEntriesAndDirectories) {
    const std::string hidden = dir + "\\versteckt.dat";
    Write(hidden, "x");
    // With the hidden and system attributes set, FirstMatch must still find the entry.
    ASSERT_TRUE(::SetFileAttributesW(Widen(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(::CreateDirectoryW(Widen(dir + "\\Unterordner").c_str(), nullptr));
    EXPECT_EQ(files.FirstMatch(dir + "\\VERSTECKT.DAT"), std::optional<std::string>("versteckt.dat"));
    // A directory counts as a match too, and the lowercase pattern finds the mixed-case name.
    EXPECT_EQ(files.FirstMatch(dir + "\\unter*"), std::optional<std::string>("Unterordner"));
    EXPECT_FALSE(files.FirstMatch(dir + "\\nichts*").has_value());
}

TEST_F(TempDirTest, SystemDirectoriesAndTemporaryFiles) {
    // More than 3 characters rules out a bare root such as "C:\".
    EXPECT_GT(files.WindowsDir().size(), 3u);
    // rfind from position 0 only tests for a prefix: the system directory must lie inside the
    // Windows directory.
    EXPECT_EQ(files.SystemDir().rfind(files.WindowsDir(), 0), 0u);
    // The running test binary must be found in ProgramDir.
    EXPECT_TRUE(files.FirstMatch(files.ProgramDir() + "\\win_tests.exe").has_value());
    const std::string temp = files.NewTempFile();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(Read(temp), "");  // created empty
    EXPECT_NE(temp.find("\\TMP"), std::string::npos);
    files.Remove(temp);
}

TEST_F(TempDirTest, LoaderExtractsAndProgramEndRemovesEmbeddedFiles) {
    Win32Host host(::GetModuleHandleW(nullptr));
    Interpreter rt(host);
    const std::string payload = std::string("\x00\x01\xFF\r\n", 5) + std::string(70000, 'p');
    // le gives the four bytes of n lowest first, e.g. the payload's 70005 = 0x00011175 becomes 75
    // 11 01 00, so the length needs more than two bytes.
    auto le = [](uint32_t n) {
        return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
                           static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24 & 0xFF)};
    };
    // Two lines starting with ':' name the embedded files, "3\tHallo" is an ordinary line and the
    // empty line ends the text; each file's length and bytes follow in the order of the names.
    const std::string script = ":Musik.WAV\r\n:liesmich.txt\r\n3\tHallo\r\n\r\n" + le(static_cast<uint32_t>(payload.size())) +
                               payload + le(5) + "Hallo";
    Write(dir + "\\Test.NGS", script);

    // The file was written as Test.NGS but is loaded as test.ngs, and header.path keeps the
    // spelling handed to LoadScript.
    ASSERT_TRUE(LoadScript(rt, dir + "\\test.ngs", 1));
    EXPECT_EQ(rt.header.path, dir + "\\test.ngs");
    // Two embedded files give three entries; the copies are checked at indices 1 and 2, in the
    // order their names appear.
    ASSERT_EQ(rt.extractedFiles.size(), 3u);
    EXPECT_EQ(Read(rt.extractedFiles[1]), payload);
    EXPECT_EQ(Read(rt.extractedFiles[2]), "Hallo");
    // The embedded name is matched regardless of case, and the result is the path of the extracted
    // copy.
    EXPECT_EQ(LocateFile(rt, "MUSIK.wav"), rt.extractedFiles[1]);

    // A name without a directory is found beside the script, in the case the disk stores.
    Write(dir + "\\Daten.Txt", "d");
    EXPECT_EQ(LocateFile(rt, "DATEN.TXT"), dir + "\\Daten.Txt");

    DeleteExtractedFiles(rt);
    // The vector still holds the paths after DeleteExtractedFiles, so the check can ask that each
    // copy is gone from disk.
    EXPECT_FALSE(PathExists(rt, rt.extractedFiles[1]));
    EXPECT_FALSE(PathExists(rt, rt.extractedFiles[2]));
}

// The changing calls the file commands build on, and the failure kinds they tell apart.
TEST_F(TempDirTest, ChangingCallsReportWhyTheyFail) {
    const std::string a = dir + "\\a.txt";
    Write(a, "alt");
    // The test directory exists already, so creating it fails with AlreadyExists.
    EXPECT_FALSE(files.CreateDirectory(dir));
    EXPECT_EQ(files.LastError().kind, FileFailure::AlreadyExists);
    // The parent "fehlt" does not exist and is not created, so the call fails with PathNotFound
    // rather than FileNotFound.
    EXPECT_FALSE(files.CreateDirectory(dir + "\\fehlt\\x"));
    EXPECT_EQ(files.LastError().kind, FileFailure::PathNotFound);
    EXPECT_FALSE(files.LastError().text.empty());
    // A missing source file gives FileNotFound, the kind that tells a missing file from a missing
    // folder.
    EXPECT_FALSE(files.CopyFile(dir + "\\fehlt.txt", dir + "\\b.txt"));
    EXPECT_EQ(files.LastError().kind, FileFailure::FileNotFound);
    Write(dir + "\\b.txt", "b");
    // Rename does not overwrite: b.txt exists, so the call fails with AlreadyExists.
    EXPECT_FALSE(files.Rename(a, dir + "\\b.txt"));
    EXPECT_EQ(files.LastError().kind, FileFailure::AlreadyExists);
    // The directory still holds a.txt and b.txt, so removing it fails; only that some kind is set
    // is checked.
    EXPECT_FALSE(files.RemoveDirectory(dir));
    EXPECT_NE(files.LastError().kind, FileFailure::None);

    // A file held open without sharing is in use.
    UniqueFile lock(::CreateFileW(Widen(a).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // Share mode 0 lets no other open succeed while lock holds the handle, so Remove must report
    // InUse; reset releases it before the attribute steps.
    ASSERT_TRUE(lock);
    EXPECT_FALSE(files.Remove(a));
    EXPECT_EQ(files.LastError().kind, FileFailure::InUse);
    lock.reset();

    // A read-only file refuses deleting and being replaced.
    ASSERT_TRUE(files.SetAttributes(a, attr::kReadOnly));
    // The mask keeps just the read-only bit, as other attribute bits may be set too.
    EXPECT_EQ(files.StatusOf(a)->attributes & attr::kReadOnly, attr::kReadOnly);
    EXPECT_FALSE(files.Remove(a));
    EXPECT_EQ(files.LastError().kind, FileFailure::AccessDenied);
    // Clearing the bit is checked the same way, leaving a.txt writable when the test ends.
    ASSERT_TRUE(files.SetAttributes(a, 0));
    EXPECT_EQ(files.StatusOf(a)->attributes & attr::kReadOnly, 0u);
}

TEST_F(TempDirTest, ReplaceSwapsContentAndWritingAtAnOffsetKeepsTheRest) {
    const std::string target = dir + "\\ziel.txt";
    const std::string temp = dir + "\\ziel.tmp";
    Write(target, "alt");
    Write(temp, "neu und l\xE4nger");
    // Replace moves temp onto target: afterwards temp is gone and target holds the 14 bytes of the
    // new text (9 + 1 + 4).
    ASSERT_TRUE(files.Replace(temp, target));
    EXPECT_FALSE(files.StatusOf(temp));
    EXPECT_EQ(files.StatusOf(target)->size, 14u);

    // OpenAt writes from offset 4 without cutting the file: "neu " stays and the 12 written bytes
    // make the file 16 bytes, two longer than before.
    auto out = files.OpenAt(target, 4);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->Write("UND L\xC4NGER!!"));
    ASSERT_TRUE(out->Flush());
    out.reset();
    EXPECT_EQ(Read(target), "neu UND L\xC4NGER!!");
    // Cutting a file and writing into it again, as a failed write is taken back.
    out = files.OpenAt(target, 0);
    ASSERT_TRUE(out);
    // Truncate(5) leaves "neu U" and puts the write position at its end, since the "!" lands at
    // offset 5; Seek(0) and "N" then replace the first byte, giving "Neu U!".
    ASSERT_TRUE(out->Truncate(5));
    ASSERT_TRUE(out->Write("!"));
    ASSERT_TRUE(out->Seek(0));
    ASSERT_TRUE(out->Write("N"));
    out.reset();
    EXPECT_EQ(Read(target), "Neu U!");
    Write(temp, "neu UND L\xC4NGER!!");
    // The target gets its longer text back, so the check after the refused Replace compares
    // against a known content.
    ASSERT_TRUE(files.Replace(temp, target));
    // A read-only target is refused, as Windows does (Wine alone would rename over it).
    Write(temp, "noch neuer");
    ASSERT_TRUE(files.SetAttributes(target, attr::kReadOnly));
    EXPECT_FALSE(files.Replace(temp, target));
    EXPECT_EQ(files.LastError().kind, FileFailure::AccessDenied);
    // After the refusal the target keeps its previous content.
    EXPECT_EQ(Read(target), "neu UND L\xC4NGER!!");
    ASSERT_TRUE(files.SetAttributes(target, 0));
    // OpenAt does not create a missing file; it fails with FileNotFound.
    EXPECT_FALSE(files.OpenAt(dir + "\\fehlt.txt", 0));
    EXPECT_EQ(files.LastError().kind, FileFailure::FileNotFound);
}

// Another drive's remembered directory changes without the current drive changing.
TEST_F(TempDirTest, DriveDirectoriesAreRememberedPerDrive) {
    const std::string before = files.CurrentDirectory();
    ASSERT_TRUE(files.SetCurrentDirectory(dir));
    // The other drive is C when dir lies on Z or z, else Z, so it never equals dir's own drive.
    const char other = (dir[0] == 'Z' || dir[0] == 'z') ? 'C' : 'Z';
    // Storing that drive's directory must leave the current directory at dir.
    ASSERT_TRUE(files.SetDriveDirectory(other, std::string(1, other) + ":\\tmp"));
    EXPECT_EQ(files.CurrentDirectory(), dir);
    wchar_t full[MAX_PATH];
    // "X:x" with no backslash is relative to drive X's remembered directory, so GetFullPathNameW
    // shows what SetDriveDirectory stored.
    const wchar_t relative[] = {static_cast<wchar_t>(other), L':', L'x', L'\0'};
    ASSERT_NE(::GetFullPathNameW(relative, MAX_PATH, full, nullptr), 0u);
    EXPECT_EQ(Narrow(full), std::string(1, other) + ":\\tmp\\x");
    // On the current drive the call moves the current directory.
    ASSERT_TRUE(files.SetDriveDirectory(dir[0], dir.substr(0, 3)));
    EXPECT_EQ(files.CurrentDirectory(), dir.substr(0, 3));
    // The previous current directory is restored so later tests start where they expect.
    files.SetCurrentDirectory(before);
}

// The full form every file call reads a path as (the rules whole-volume refusals rely on).
TEST(Win32FullPath, ReadsEverySpellingAsTheFileCallsDo) {
    Win32Files files;
    // Forward slashes become backslashes, doubled separators collapse, "." and ".." resolve, and
    // trailing dots and spaces of the last element are dropped, as "C:\a\..." gives "C:\a\".
    const std::pair<std::string, std::string> cases[] = {
        {"C:/", "C:\\"},
        {"C:\\/", "C:\\"},
        {"C:/.", "C:\\"},
        {"C:\\windows/..", "C:\\"},
        {"C:\\a\\\\b", "C:\\a\\b"},
        {"C:\\a\\...", "C:\\a\\"},
        {"C:\\a\\. .", "C:\\a\\"},
        {"//SRV/SHARE/", "\\\\SRV\\SHARE\\"},
        {"\\\\SRV\\SHARE\\X\\..", "\\\\SRV\\SHARE\\"},
    };
    for (const auto& [path, full] : cases) EXPECT_EQ(files.FullPath(path), std::optional<std::string>(full)) << path;
    EXPECT_FALSE(files.FullPath(""));
    EXPECT_NE(files.LastError().kind, FileFailure::None);
}

// One file however it is reached: "." and doubled separators, "/", its 8.3 name, a hard link,
// a Linux link to its directory, and Wine's drive Z: for the same folder (another drive letter).
TEST_F(TempDirTest, SameFileSeesThroughEverySpelling) {
    // Every spelling below needs the Linux side, and LinuxPathOf is nullopt outside Wine.
    const std::optional<std::string> linuxDir = test::LinuxPathOf(dir);
    if (!linuxDir) GTEST_SKIP() << "needs Wine";
    ASSERT_TRUE(::CreateDirectoryW(Widen(dir + "\\datenordner").c_str(), nullptr));
    const std::string file = dir + "\\datenordner\\langer dateiname.txt";
    Write(file, "gleich");
    // andere.txt has the same content, so SameFile has to compare identity, not bytes.
    Write(dir + "\\datenordner\\andere.txt", "gleich");
    wchar_t shortName[MAX_PATH];
    ASSERT_NE(::GetShortPathNameW(Widen(file).c_str(), shortName, MAX_PATH), 0u);
    // The short name must differ from the long one, or it would add no new spelling.
    ASSERT_NE(Narrow(shortName), file);
    ASSERT_TRUE(::CreateHardLinkW(Widen(dir + "\\hart.txt").c_str(), Widen(file).c_str(), nullptr));
    ASSERT_TRUE(test::MakeLinuxLink(dir + "\\datenordner", dir + "\\verweis"));
    std::string onZ = "Z:" + *linuxDir + "/datenordner/langer dateiname.txt";
    std::replace(onZ.begin(), onZ.end(), '/', '\\');
    // The Z: spelling must start with another drive root than dir, or it would add nothing to the
    // other spellings.
    ASSERT_NE(onZ.substr(0, 3), dir.substr(0, 3));

    const std::string spellings[] = {
        dir + "\\datenordner\\.\\langer dateiname.txt", dir + "\\\\datenordner\\langer dateiname.txt",
        dir + "/datenordner/langer dateiname.txt",    Narrow(shortName),
        dir + "\\hart.txt",                           dir + "\\verweis\\langer dateiname.txt",
        onZ,
    };
    for (const std::string& spelling : spellings) {
        EXPECT_EQ(files.SameFile(file, spelling), std::optional<bool>(true)) << spelling;
    }
    // A directory matches its Linux link, with a trailing separator on one side only.
    EXPECT_EQ(files.SameFile(dir + "\\datenordner", dir + "\\verweis\\"), std::optional<bool>(true));
    EXPECT_EQ(files.SameFile(file, dir + "\\datenordner\\andere.txt"), std::optional<bool>(false));
    // A missing file on either side, or a directory against a file, gives false rather than
    // nullopt.
    EXPECT_EQ(files.SameFile(file, dir + "\\fehlt.txt"), std::optional<bool>(false));
    EXPECT_EQ(files.SameFile(dir + "\\fehlt\\x.txt", file), std::optional<bool>(false));
    EXPECT_EQ(files.SameFile(dir + "\\datenordner", file), std::optional<bool>(false));
    test::RemoveLinuxLink(dir + "\\verweis");
}

// Wine would delete, remove or rename what a Linux link leads to: the file layer refuses such a
// link and what it leads to stays. Entries that are what they are named still go, also by their
// 8.3 name.
TEST_F(TempDirTest, ALinuxLinkIsNeverResolvedIntoWhatItLeadsTo) {
    if (!test::LinuxPathOf(dir)) GTEST_SKIP() << "needs Wine";
    Write(dir + "\\ziel.txt", "bleibt");
    ASSERT_TRUE(::CreateDirectoryW(Widen(dir + "\\leer").c_str(), nullptr));
    ASSERT_TRUE(test::MakeLinuxLink(dir + "\\ziel.txt", dir + "\\dateilink"));
    ASSERT_TRUE(test::MakeLinuxLink(dir + "\\leer", dir + "\\ordnerlink"));
    // A directory link shows the reparse-point attribute, while a file link looks like a plain
    // file, so the attribute alone does not reveal it.
    EXPECT_NE(files.StatusOf(dir + "\\ordnerlink")->attributes & attr::kReparsePoint, 0u);
    EXPECT_EQ(files.StatusOf(dir + "\\dateilink")->attributes & attr::kReparsePoint, 0u);  // a file link shows as a file

    // Remove on the file link fails as AccessDenied with the file layer's own text.
    EXPECT_FALSE(files.Remove(dir + "\\dateilink"));
    EXPECT_EQ(files.LastError().kind, FileFailure::AccessDenied);
    EXPECT_EQ(files.LastError().text, "Der Eintrag ist eine Verkn\xFCpfung; was sie erreicht, bleibt unver\xE4ndert.");
    EXPECT_FALSE(files.Rename(dir + "\\dateilink", dir + "\\neu.txt"));
    EXPECT_FALSE(files.RemoveDirectory(dir + "\\ordnerlink"));
    // The target keeps its content, no renamed entry appears and the empty folder is still there.
    EXPECT_EQ(Read(dir + "\\ziel.txt"), "bleibt");
    EXPECT_FALSE(files.StatusOf(dir + "\\neu.txt"));
    EXPECT_TRUE(files.StatusOf(dir + "\\leer"));

    Write(dir + "\\langer dateiname.txt", "x");
    wchar_t shortName[MAX_PATH];
    ASSERT_NE(::GetShortPathNameW(Widen(dir + "\\langer dateiname.txt").c_str(), shortName, MAX_PATH), 0u);
    // Removing by the 8.3 name works, so a short name is not taken for a link.
    EXPECT_TRUE(files.Remove(Narrow(shortName)));
    // A rename to another name and a removal spelled in other case both act on the real entry.
    EXPECT_TRUE(files.Rename(dir + "\\ziel.txt", dir + "\\Ziel2.TXT"));
    EXPECT_TRUE(files.Remove(dir + "\\ZIEL2.txt"));
    test::RemoveLinuxLink(dir + "\\dateilink");
    test::RemoveLinuxLink(dir + "\\ordnerlink");
    EXPECT_TRUE(files.RemoveDirectory(dir + "\\leer"));
}

TEST(HiddenForm, ExistsHiddenWithItsTitle) {
    HiddenForm form;
    ASSERT_TRUE(form.Load(::GetModuleHandleW(nullptr)));
    HWND first = form.Handle();
    ASSERT_TRUE(form.Load(::GetModuleHandleW(nullptr)));
    EXPECT_EQ(form.Handle(), first);  // loading twice keeps the one window
    // FindWindowW searches top-level windows by title, so the hidden form is a top-level window
    // with this title.
    EXPECT_EQ(::FindWindowW(nullptr, L"F_WSSonst"), first);
    EXPECT_FALSE(::IsWindowVisible(first));
}

} // namespace
} // namespace nudge::win32
