// The author tool's text, build and pack: scripts survive text -> build byte for byte, sources
// written by hand build into scripts the loader reads, and faulty input gives a message with
// file and line and leaves no output behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_host.h"
#include "ngs/commands.h"
#include "ngs/output_file.h"
#include "script_builder.h"
#include "start/interpreter.h"
#include "start/loader.h"
#include "start/scramble.h"

namespace nudge::test {
namespace {
namespace fs = std::filesystem;
using namespace nudge::author;
using namespace std::string_literals;

// Fixture giving each test its own folder under the system temp directory. The folder name joins
// the run's random seed with the test name, so tests, and runs with other seeds, do not share a
// folder.
class NgsAuthorTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ngs_author_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same seed and test name, so Listing sees
        // only this test's files.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes write permission from a subfolder; adding owner rights back first lets
        // remove_all delete it. The error_code overloads keep a failing cleanup from throwing out
        // of TearDown.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Binary mode writes CR LF and NUL bytes unchanged. Parent folders are created first, as the
    // _dateien subfolders need.
    static void Put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Returns the whole file as bytes.
    static std::string Get(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every file below the test folder, relative to it.
    std::vector<std::string> Listing() const {
        std::vector<std::string> out;
        // The recursive walk lists folders as well as files. Sorting makes the result independent
        // of directory order.
        for (const auto& entry : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(entry.path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Each line is a code-22 statement assigning zN=N, ending in CR LF. With count 2 it gives
// "22\tz0=0\r\n22\tz1=1\r\n".
std::string ManyStatements(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "22\tz" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    return out;
}

// text then build gives back the same bytes, and the source shows the line as a reader should
// see it.
TEST_F(NgsAuthorTest, TextThenBuildGivesBackTheSameBytes) {
    // 13001 repeats of ten bytes make 130010 bytes.
    const std::string chunky = Repeat("0123456789", 13001);  // more than two of the loader's chunks
    struct Case {
        const char* what;
        std::string script;
        // The case passes when this piece appears anywhere in the written source.
        std::string inSource;  // a piece of the source (UTF-8)
    };
    const Case cases[] = {
        {"plain", Script({"^Titel", "\xB0" "2,0", "3\tHallo Welt", "-- 3\tabgeschaltet"}), "-- 3\tabgeschaltet\n"},
        {"umlauts and euro", Script({"3\tGr\xFC\xDF" "e f\xFCr 5 \x80 \xB6 zweite Zeile"}), "3\tGrüße für 5 € ¶ zweite"},
        {"scrambled with @", Script({ScrambleLine("^Geheim", '@'), ScrambleLine("3\tHallo", '@')}), "⟦@⟧ 3\tHallo\n"},
        {"scrambled with ³", Script({ScrambleLine("3\tDreh \xE4", '\xB3')}), "⟦³⟧ 3\tDreh ä\n"},
        {"three characters behind @ stay plain", Script({"@ab", "3\tx"}), "@ab\n3"},
        {"format versions", Script({"\xB0" "1,0", "36\tx", "\xB0" "1.1", "3\ta~b"}), "°1,0\n36"},
        {"lone LF inside a text", Script({"3\teins\nzwei"}), "3\teins␊zwei\n"},
        {"control characters and unassigned bytes", Script({"3\ta\x01" "b\x1A\x7F\x81\x8D\x90\x9D"s}),
         "a␁b␚"},
        {"NUL inside a text", Script({"3\ta\0b"s}), "a␀b"},
        {"lone CR line ends", "3\teins\r3\tzwei\r\n3\tdrei\r", "3\teins␍\n3\tzwei\n3\tdrei␍\n"},
        {"last line without a line end", "3\teins\r\n3\tzwei", "3\tzwei⟦ohne Zeilenende⟧\n"},
        {"empty file", "", ""},
        {"only an empty line", "\r\n", "\n"},
        {"empty line with a lone CR", "3\tx\r\n\r", "3\tx\n␍\n"},
        {"embedded files of 0 bytes and of several chunks",
         Script({"3\tx"}, {{"LEER.TXT", ""}, {"GROSS.BIN", chunky}, {"a\\b:c*.dat", "xy"}}), ":a\\b:c*.dat\n"},
        {"the same embedded name twice", Script({"3\tx"}, {{"Logo.bmp", "1"}, {"LOGO.BMP", "22"}}), ":LOGO.BMP\n"},
        {"an area cut short is kept whole", Script({"3\tx"}, {{"A.TXT", "abcdef"}}).substr(0, 20), "⟦Anhang⟧ anhang.bin"},
        {"bytes behind the last embedded file", Script({"3\tx"}, {{"A.TXT", "abc"}}) + "REST", "⟦Anhang⟧"},
        {"an area without names", "3\tx\r\n\r\nirgendwas", "⟦Anhang⟧"},
        {"names without an empty line", ":A.TXT\r\n3\tx\r\n", ":A.TXT\n3\tx\n"},
        {"UTF-8 behind a byte-order mark", "\xEF\xBB\xBF" "3\tGr\xC3\xBC\xC3\x9F" "e\r\n@\xC2\xA8\xC2\xA8\xC2\xA8\r\n",
         "⟦UTF-8⟧\n3\tGrüße\n⟦@⟧ "},
        {"binary garbage", "\x00\xFF\r\x8D\x0A\x0A\r\r\x03\x04\xB3\xB3\xB3\xB3"s, ""},
        {"40000 statements", ManyStatements(40000), "22\tz39999=39999\n"},
    };
    // Each case starts from an empty folder holding only out, so files from one case cannot
    // satisfy another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        Put(dir / "SKRIPT.NGS", c.script);
        fs::path source;
        std::string error;
        // With an output folder given, the source lands there under the script's stem with the
        // .ngt extension, and its path comes back through source.
        ASSERT_TRUE(TextCommand(dir / "SKRIPT.NGS", dir / "out", source, error)) << error;
        EXPECT_EQ(source, dir / "out" / "SKRIPT.ngt");
        EXPECT_NE(Get(source).find(c.inSource), std::string::npos) << Get(source);
        // The rebuild uses scramble false, yet the scrambled cases must still come back byte for
        // byte. So the marks in the source must carry the scrambling.
        ASSERT_TRUE(BuildCommand(source, dir / "WIEDER.NGS", false, error)) << error;
        // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing both scripts, which
        // reach about 130000 bytes in the chunk case.
        EXPECT_TRUE(Get(dir / "WIEDER.NGS") == c.script);
    }
}

// With no output folder, TextCommand writes the embedded files into a folder named after the
// script's stem plus _dateien, beside the script. Names that would not work as file names are
// changed there, while the source keeps every name as the script has it.
TEST_F(NgsAuthorTest, EmbeddedFilesComeOutUnderSafeNamesAndTheSourceKeepsTheScriptsNames) {
    Put(dir / "A.NGS", Script({"3\tx"}, {{"LEER.TXT", ""}, {"C:\\x\\CON.txt", "con"}, {"logo.bmp", "1"},
                                         {"LOGO.BMP", "22"}, {"punkt. ", "p"}}));
    fs::path source;
    std::string error;
    ASSERT_TRUE(TextCommand(dir / "A.NGS", {}, source, error)) << error;
    const fs::path folder = dir / "A_dateien";
    EXPECT_EQ(Get(folder / "LEER.TXT"), "");
    EXPECT_EQ(Get(folder / "C__x_CON.txt"), "con");  // separators and the drive are gone
    EXPECT_EQ(Get(folder / "logo.bmp"), "1");
    EXPECT_EQ(Get(folder / "LOGO~2.BMP"), "22");  // the same name when case is ignored
    EXPECT_EQ(Get(folder / "punkt._"), "p");      // no trailing dot or space on Windows
    // The source keeps the drive colon and backslashes, on a line starting with ":".
    EXPECT_NE(Get(source).find(":C:\\x\\CON.txt\n"), std::string::npos);
    // A device name alone would open the device on Windows.
    const std::vector<std::string> names = {"CON", "nul.txt", "COM1.dat", "CONSOLE"};
    // A fresh folder, so only the second script's files are present.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Put(dir / "B.NGS", Script({"3\tx"}, {{names[0], "a"}, {names[1], "b"}, {names[2], "c"}, {names[3], "d"}}));
    ASSERT_TRUE(TextCommand(dir / "B.NGS", {}, source, error)) << error;
    // A device name gets a leading underscore, with or without an extension. CONSOLE only begins
    // with a device name, so it stays unchanged.
    EXPECT_EQ(Get(dir / "B_dateien" / "_CON"), "a");
    EXPECT_EQ(Get(dir / "B_dateien" / "_nul.txt"), "b");
    EXPECT_EQ(Get(dir / "B_dateien" / "_COM1.dat"), "c");
    EXPECT_EQ(Get(dir / "B_dateien" / "CONSOLE"), "d");
}

// A source written by hand: the built script is what the loader expects, and it finds the
// embedded files in their folder or beside the source.
TEST_F(NgsAuthorTest, AHandWrittenSourceBuildsAScriptTheLoaderReads) {
    // A source with LF line ends and UTF-8 text. Its ":" lines name two files: liesmich.txt lies
    // in inst_dateien and daten.bin beside the source. The final empty line follows the only
    // statement.
    Put(dir / "inst.ngt", "^Installation\n°2,0\n:liesmich.txt\n:daten.bin\n3\tWillkommen für €5¶Zeile 2\n\n");
    Put(dir / "inst_dateien" / "liesmich.txt", "Hallo\r\n");
    Put(dir / "daten.bin", "\0\1\2"s);
    for (bool scramble : {false, true}) {
        SCOPED_TRACE(scramble ? "scrambled" : "plain");
        std::string error;
        ASSERT_TRUE(BuildCommand(dir / "inst.ngt", dir / "INST.NGS", scramble, error)) << error;
        const std::string bytes = Get(dir / "INST.NGS");
        // The plain script holds the text readably; the scrambled one must not.
        EXPECT_EQ(bytes.find("Willkommen") == std::string::npos, scramble);

        FakeHost host;
        host.files.Put("C:\\S\\INST.NGS", bytes);
        Interpreter rt(host);
        ASSERT_TRUE(LoadScript(rt, "C:\\S\\INST.NGS", 1));
        EXPECT_EQ(rt.header.title, "Installation");
        ASSERT_EQ(rt.statements.size(), 1u);
        EXPECT_EQ(rt.statements[0].code, 3);
        // The loader hands back the text in Windows-1252, so each UTF-8 character from the source
        // arrives as a single byte.
        EXPECT_EQ(rt.statements[0].text, "Willkommen f\xFCr \x80" "5\xB6Zeile 2");
        // Three files come back for two names; the test checks index 1 and index 2 against the two
        // named files in order.
        ASSERT_EQ(rt.extractedFiles.size(), 3u);
        EXPECT_EQ(host.files.Bytes(rt.extractedFiles[1]), "Hallo\r\n");
        EXPECT_EQ(host.files.Bytes(rt.extractedFiles[2]), "\0\1\2"s);
    }
}

// Faulty sources: a message with the source's name and line, and no output (an older script of
// the same name stays as it was, and no temporary file is left).
TEST_F(NgsAuthorTest, FaultySourcesNameFileAndLineAndWriteNothing) {
    struct Case {
        const char* what;
        std::string source;
        int line;
        // A piece the message must contain; line is the source line it must name.
        const char* message;
    };
    const Case cases[] = {
        {"binary garbage", "3\tok\n\xFF\xFE\x00\x81"s, 2, "kein gültiges UTF-8"},
        {"mixed line ends", "3\ta\r\n3\tb\n3\tc\r\n", 2, "gemischte Zeilenenden"},
        {"a byte-order mark", "\xEF\xBB\xBF" "3\ta\n", 1, "BOM"},
        {"a NUL byte", "3\ta\n3\tb\0c\n"s, 2, "Steuerzeichen U+0000"},
        {"a character Windows-1252 lacks", "3\ta\n3\tPfeil →\n", 2, "(U+2192) gibt es in Windows-1252 nicht"},
        {"a missing embedded file", "3\ta\n:fehlt.txt\n\n", 2, "fehlt.txt fehlt"},
        {"a missing kept area", "3\ta\n\n⟦Anhang⟧ weg.bin\n", 3, "weg.bin fehlt"},
        {"a plain line the loader would unscramble", "@abc\n", 1, "als verschlüsselt"},
        {"a scrambled line too short", "⟦@⟧ ab\n", 1, "mindestens drei Zeichen"},
        {"an unknown mark", "3\t⟦x⟧\n", 1, "unbekannte Markierung"},
        {"a CR inside a line", "3\ta␍b\n", 1, "nur am Zeilenende"},
        {"text behind the empty line", "3\ta\n\n3\tb\n", 3, "nach der Leerzeile"},
        {"no line end before the last line", "3\ta⟦ohne Zeilenende⟧\n3\tb\n", 1, "letzten Zeile"},
        {"an LF behind a lone CR", "3\ta␍\n␊3\tb\n", 2, "CR LF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Put(dir / "q.ngt", c.source);
        // An older script under the output name, which every failing build must leave holding
        // "alt".
        Put(dir / "ALT.NGS", "alt");
        std::string error;
        EXPECT_FALSE(BuildCommand(dir / "q.ngt", dir / "ALT.NGS", false, error));
        EXPECT_NE(error.find(PathText(dir / "q.ngt") + ":" + std::to_string(c.line) + ": "), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(Get(dir / "ALT.NGS"), "alt");
        // Exactly these two entries means no temporary or partial file remained beside the output.
        EXPECT_EQ(Listing(), (std::vector<std::string>{"ALT.NGS", "q.ngt"}));
    }
}

TEST_F(NgsAuthorTest, AnEmbeddedFileOver2GbIsRefusedBeforeAnythingIsRead) {
    Put(dir / "q.ngt", "3\ta\n:riesig.bin\n\n");
    fs::create_directories(dir / "q_dateien");
    std::ofstream(dir / "q_dateien" / "riesig.bin").close();
    fs::resize_file(dir / "q_dateien" / "riesig.bin", 0x80000000u);  // sparse: takes no disk space
    std::string error;
    EXPECT_FALSE(BuildCommand(dir / "q.ngt", dir / "Q.NGS", false, error));
    EXPECT_NE(error.find("q.ngt:2: "), std::string::npos) << error;
    EXPECT_NE(error.find("größer als 2 GB"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "Q.NGS"));
    // At 15 bytes the same source builds, so the size alone caused the refusal. The error string
    // is reused and printed only on failure.
    fs::resize_file(dir / "q_dateien" / "riesig.bin", 15);  // small again: builds
    EXPECT_TRUE(BuildCommand(dir / "q.ngt", dir / "Q.NGS", false, error)) << error;
}

TEST_F(NgsAuthorTest, OutputsThatCannotBeWrittenGiveAMessageAndNoFiles) {
    Put(dir / "q.ngt", "3\ta\n");
    Put(dir / "A.NGS", "3\ta\r\n");
    fs::create_directories(dir / "ordner");
    // A folder stands where TextCommand would write A.ngt.
    fs::create_directories(dir / "text" / "A.ngt");
    std::string error;
    EXPECT_FALSE(BuildCommand(dir / "q.ngt", dir / "ordner", false, error));
    EXPECT_NE(error.find("ist ein Verzeichnis"), std::string::npos) << error;
    fs::path source;
    EXPECT_FALSE(TextCommand(dir / "A.NGS", dir / "text", source, error));
    EXPECT_NE(error.find("ist ein Verzeichnis"), std::string::npos) << error;
    // A missing parent folder is not created; the build fails with the same message a read-only
    // folder gives.
    EXPECT_FALSE(BuildCommand(dir / "q.ngt", dir / "fehlt" / "Q.NGS", false, error));
    EXPECT_NE(error.find("kann nicht geschrieben werden"), std::string::npos) << error;
}

TEST_F(NgsAuthorTest, AReadOnlyFolderGetsNoOutput) {
    Put(dir / "q.ngt", "3\ta\n");
    std::string error;
    fs::create_directories(dir / "gesperrt");
    // Leaves read and search rights only, so ordinary users cannot create files inside.
    fs::permissions(dir / "gesperrt", fs::perms::owner_read | fs::perms::owner_exec);
    // If a probe file can still be created there, the folder is not read-only for this user and
    // the test is skipped. A failed probe leaves no file behind, so is_empty below stays
    // meaningful.
    if (std::ofstream(dir / "gesperrt" / "probe")) {
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    }
    EXPECT_FALSE(BuildCommand(dir / "q.ngt", dir / "gesperrt" / "Q.NGS", false, error));
    EXPECT_NE(error.find("kann nicht geschrieben werden"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(dir / "gesperrt"));
}

TEST_F(NgsAuthorTest, UTF16ScriptsAreRefusedAsTheLoaderRefusesThem) {
    // A UTF-16 byte-order mark followed by "3" and a tab as 16-bit units.
    Put(dir / "U.NGS", "\xFF\xFE" "3\0\t\0"s);
    fs::path source;
    std::string error;
    EXPECT_FALSE(TextCommand(dir / "U.NGS", {}, source, error));
    EXPECT_NE(error.find("UTF-16"), std::string::npos) << error;
    // No source and no _dateien folder may be created.
    EXPECT_EQ(Listing(), std::vector<std::string>{"U.NGS"});
}

// pack: the runtime, the script ending in an empty line, its files, and the trailer pointing at
// the script; from a script carrying no files they come from beside it, from a source from its
// folder.
TEST_F(NgsAuthorTest, PackAppendsScriptFilesAndTrailer) {
    const std::string runtime = "MZ-Laufzeit";
    Put(dir / "nudge.exe", runtime);
    // The script's last line has no line end, and the script holds no file contents, so a.txt is
    // taken from beside the script.
    Put(dir / "S.NGS", ":a.txt\r\n3\tx");
    Put(dir / "a.txt", "AAA");
    std::string error;
    ASSERT_TRUE(PackCommand(dir / "nudge.exe", dir / "S.NGS", dir / "app.exe", error)) << error;
    // The trailer is the runtime's length, which is the offset where the script starts, followed
    // by "NGS".
    const std::string trailer = LengthBytes(static_cast<int32_t>(runtime.size())) + "NGS";
    // The packed script gains CR LF on its last line plus an empty line. Each file follows as its
    // length and then its bytes.
    EXPECT_EQ(Get(dir / "app.exe"), runtime + ":a.txt\r\n3\tx\r\n\r\n" + LengthBytes(3) + "AAA" + trailer);

    Put(dir / "Q.ngt", ":a.txt\n3\ty\n\n");
    Put(dir / "Q_dateien" / "a.txt", "BB");
    ASSERT_TRUE(PackCommand(dir / "nudge.exe", dir / "Q.ngt", dir / "app.exe", error)) << error;
    // From a source, the LF line ends become CR LF, and the file comes from the Q_dateien folder.
    EXPECT_EQ(Get(dir / "app.exe"), runtime + ":a.txt\r\n3\ty\r\n\r\n" + LengthBytes(2) + "BB" + trailer);

    EXPECT_FALSE(PackCommand(dir / "nudge.exe", dir / "fehlt.ngs", dir / "app2.exe", error));
    // A missing script fails without creating the output file.
    EXPECT_FALSE(fs::exists(dir / "app2.exe"));
}

} // namespace
} // namespace nudge::test
