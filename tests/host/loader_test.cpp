/*
 * Tests how a script file becomes the interpreter's header, statement table and extracted files.
 * LoadScript reads from a 1-based byte position, fills rt.header from header lines and
 * rt.statements from statement lines, converts older format versions, drops trailing code-0
 * statements and stops at 32001 statements. Embedded files behind the statements are copied into
 * temporary files listed in rt.extractedFiles, whose entry 0 stays empty. A failed load shows one
 * message through host.shown. Further tests cover LocateFile, MakeTempFileName, scrambled lines,
 * and the UTF-8 and UTF-16 checks.
 */
#include <gtest/gtest.h>

#include "core/end_program.h"
#include "core/text.h"
#include "fake_host.h"
#include "script_builder.h"
#include "services/embedded_files.h"
#include "services/locate_file.h"
#include "start/interpreter.h"
#include "start/loader.h"
#include "start/scramble.h"

namespace nudge::test {
namespace {

// The pilcrow that "~" becomes in a script without a version line.
const std::string kPilcrowText(1, kPilcrow);

class LoaderTest : public ::testing::Test {
protected:
    FakeHost host;
    Interpreter rt{host};

    // Every call writes the same path, so a test can reload into the same rt several times; start
    // 1 is the file's first byte.
    bool Load(const std::string& bytes, int32_t start = 1) {
        host.files.Put("C:\\SKRIPTE\\TEST.NGS", bytes);
        return LoadScript(rt, "C:\\SKRIPTE\\TEST.NGS", start);
    }
};

// Header lines add no statement. The "#" password and the "=" text keep their trailing space,
// while "^", "I" and "V" values are trimmed; "VC" fills versionInfo[0], "VP" versionInfo[7], and
// "VX" is dropped.
TEST_F(LoaderTest, HeaderLinesFillTheHeader) {
    ASSERT_TRUE(Load(Script({"#geheim ", "^ Erster Titel ", "^ Mein Installer ", "$eins zwei", "$drei",
                             "=frei ", "I  info ", "VC  Firma  ", "VX ignoriert", "VP Produkt", "3\tHallo"})));
    EXPECT_EQ(rt.header.password, "geheim ");
    EXPECT_EQ(rt.header.title, "Mein Installer");  // the last "^" line counts
    EXPECT_EQ(rt.header.parameters, "eins zwei");   // the first "$" line counts
    EXPECT_EQ(rt.header.equalsText, "frei ");
    EXPECT_EQ(rt.header.iText, "info");
    EXPECT_EQ(rt.header.versionInfo[0], "Firma");
    EXPECT_EQ(rt.header.versionInfo[7], "Produkt");
    EXPECT_EQ(rt.header.path, "C:\\SKRIPTE\\TEST.NGS");
    ASSERT_EQ(rt.statements.size(), 1u);
    EXPECT_EQ(rt.statements[0].text, "Hallo");
}

TEST_F(LoaderTest, TitleIsThePathUntilATitleLineComes) {
    ASSERT_TRUE(Load(Script({"3\tx"})));
    EXPECT_EQ(rt.header.title, "C:\\SKRIPTE\\TEST.NGS");
}

// The code comes from the part before the first tab, read as a number and rounded; a leading "-- "
// marks the statement disabled, and a part that is no number or does not fit gives code 0.
TEST_F(LoaderTest, StatementLines) {
    struct Case {
        std::string line;
        int code;
        std::string text;
        bool disabled;
    };
    const Case cases[] = {
        {"3\tHallo Welt", 3, "Hallo Welt", false},
        {"22\t  a = b\tc ", 22, "  a = b\tc ", false},  // everything behind the first tab, spaces kept
        {"19", 19, "", false},                            // no tab: empty text
        {"-- 5\tx|B", 5, "x|B", true},
        {"--5\tx", 0, "x", false},                        // no space after the hyphens: code part is no number
        {"abc\ttext", 0, "text", false},
        {" 6 \tziel", 6, "ziel", false},
        {"2.5\tx", 2, "x", false},                        // rounded half to even
        {"3.5\tx", 4, "x", false},
        {"99999999999\tx", 0, "x", false},                // does not fit 32 bits
        {"7\ta\nb", 7, "a\nb", false},                    // a lone LF is text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A trailing statement keeps the case's statement from being trimmed when its code is 0.
        ASSERT_TRUE(Load(Script({"\xB0" "1.2", c.line, "19"})));
        ASSERT_EQ(rt.statements.size(), 2u);
        EXPECT_EQ(rt.statements[0].code, c.code);
        EXPECT_EQ(rt.statements[0].text, c.text);
        EXPECT_EQ(rt.statements[0].Disabled(), c.disabled);
    }
}

// Only CR and CRLF end a line, so "c\n3\td" stays one statement text.
TEST_F(LoaderTest, LineEndsAreCrOrCrLf) {
    ASSERT_TRUE(Load("3\ta\r3\tb\r\n3\tc\n3\td"));
    ASSERT_EQ(rt.statements.size(), 3u);
    EXPECT_EQ(rt.statements[0].text, "a");
    EXPECT_EQ(rt.statements[1].text, "b");
    EXPECT_EQ(rt.statements[2].text, "c\n3\td");
}

// Only the script without a version line turns "~" into the pilcrow. Code 36 gains "R" there and
// under 1,05, but not under 1.1 or later, and code 9 becomes a code-3 message box under every
// version.
TEST_F(LoaderTest, OlderFormatVersionsAreConverted) {
    struct Case {
        std::string versionLine;  // empty: no "°" line
        std::string text3;        // text of "3\ta~b"
        std::string text36;       // text of "36\tp"
    };
    const Case cases[] = {
        {"", "a" + kPilcrowText + "b", "pR"},  // version 0: both conversions
        {"\xB0" "1.1", "a~b", "p"},
        {"\xB0" "1,05", "a~b", "pR"},           // read under the German locale
        {"\xB0" "1.2", "a~b", "p"},
        {"\xB0" "2,0", "a~b", "p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionLine);
        std::vector<std::string> lines;
        if (!c.versionLine.empty()) lines.push_back(c.versionLine);
        lines.insert(lines.end(), {"3\ta~b", "36\tp", "9\tAlt|x"});
        ASSERT_TRUE(Load(Script(lines)));
        ASSERT_EQ(rt.statements.size(), 3u);
        EXPECT_EQ(rt.statements[0].text, c.text3);
        EXPECT_EQ(rt.statements[1].text, c.text36);
        EXPECT_EQ(rt.statements[2].code, 3);  // the old message box converts in every version
        EXPECT_EQ(rt.statements[2].text, "Alt|F3");
    }
}

// Code 9 becomes code 3, with the text up to its first "|" followed by "|F3"; any other code is
// left alone.
TEST(ConvertLegacyStatement, RewritesOnlyCode9) {
    struct Case {
        CommandCode code;
        std::string text;
        CommandCode wantCode;
        std::string wantText;
    };
    const Case cases[] = {
        {9, "Hallo|x", 3, "Hallo|F3"},
        {9, "Hallo", 3, "Hallo|F3"},
        {9, "a|b|c", 3, "a|F3"},
        {3, "Hallo|x", 3, "Hallo|x"},
    };
    for (const Case& c : cases) {
        Statement st{c.code, c.text, 0};
        ConvertLegacyStatement(st);
        EXPECT_EQ(st.code, c.wantCode);
        EXPECT_EQ(st.text, c.wantText);
    }
}

// A line whose code part is no number counts as code 0, as "x" does here. An empty line ends the
// statements, and code-0 statements at the end are trimmed.
TEST_F(LoaderTest, TrailingCodeZeroStatementsAreDropped) {
    struct Case {
        std::vector<std::string> lines;
        size_t count;
    };
    const Case cases[] = {
        {{"3\ta", "x", "3\tb", "", "y"}, 3u},  // nothing behind the empty line is a statement
        {{"3\ta", "x", "3\tb", "0\t", "abc"}, 3u},
        {{"3\ta", "x"}, 1u},
        {{"x", "y", "z"}, 1u},  // statement 0 itself is never dropped...
        {{"x"}, 0u},            // ...unless it is the only one
        {{"^Nur Kopf", "#pw"}, 0u},
        {{}, 0u},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(Script(c.lines)));
        EXPECT_EQ(rt.statements.size(), c.count);
    }
}

// 40000 lines are cut to 32001 statements, and the rest are skipped without an error.
TEST_F(LoaderTest, AtMost32001StatementsAreRead) {
    std::vector<std::string> lines(40000, "19\tmarke");
    ASSERT_TRUE(Load(Script(lines)));
    EXPECT_EQ(rt.statements.size(), 32001u);
}

TEST_F(LoaderTest, LongLinesAndGarbageLoadWithoutHarm) {
    std::string garbage;
    // 7919 is odd, so i * 7919 modulo 256 runs through all 256 byte values in every 256 steps.
    for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
    // A 100000-character statement is kept whole, and the bytes after it load without a message.
    ASSERT_TRUE(Load("3\t" + std::string(100000, 'x') + "\r\n" + garbage));
    ASSERT_GE(rt.statements.size(), 1u);
    EXPECT_EQ(rt.statements[0].text.size(), 100000u);
    // A NUL among the first bytes alone does not make a file UTF-16.
    EXPECT_TRUE(Load(std::string("\0\x9E\x3C\xDA\0\0", 6) + garbage));
    EXPECT_TRUE(host.shown.empty());
}

// A file that is not found is reported before the old table is touched, so the previous title and
// statement stay.
TEST_F(LoaderTest, MissingScriptShowsTheMessageAndKeepsTheTable) {
    ASSERT_TRUE(Load(Script({"^Alt", "3\talt"})));
    EXPECT_FALSE(LoadScript(rt, "fehlt.ngs", 1));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Skript\r\nfehlt.ngs\r\nnicht gefunden!");
    EXPECT_EQ(host.shown[0].caption, "Ladefehler");
    EXPECT_EQ(host.shown[0].style, mb::kIconExclamation);
    EXPECT_EQ(rt.header.title, "Alt");
    EXPECT_EQ(rt.statements.size(), 1u);
}

TEST_F(LoaderTest, EmptyNameFailsSilently) {
    EXPECT_FALSE(LoadScript(rt, "", 1));
    EXPECT_TRUE(host.shown.empty());
}

// The script sits behind 17 other bytes, so its start is 17 + 1 = 18 in the 1-based count.
TEST_F(LoaderTest, StartPositions) {
    const std::string front = "MZ binary stuff\r\n";
    host.files.Put("C:\\A.EXE", front + Script({"^Angehaengt", "3\tx"}));
    ASSERT_TRUE(LoadScript(rt, "C:\\A.EXE", static_cast<int32_t>(front.size()) + 1));
    EXPECT_EQ(rt.header.title, "Angehaengt");
    EXPECT_EQ(rt.statements.size(), 1u);

    // Positions count from 1: position 0 cannot be reached, and the table is already emptied.
    EXPECT_FALSE(LoadScript(rt, "C:\\A.EXE", 0));
    ASSERT_EQ(host.shown.size(), 1u);
    // This failure uses its own caption and the stop icon, not the "Ladefehler" of a missing file.
    EXPECT_EQ(host.shown[0].caption, "Fehler beim Laden!");
    EXPECT_EQ(host.shown[0].style, mb::kIconStop);
    EXPECT_FALSE(host.shown[0].text.empty());
    EXPECT_TRUE(rt.statements.empty());
}

// Start -1 appends to the loaded table. The header is reset and "#" still applies, but "^" and "$"
// lines do not, so the title is the new path; no embedded file is extracted.
TEST_F(LoaderTest, AppendModeAddsStatementsAndKeepsTheTitle) {
    ASSERT_TRUE(Load(Script({"^Haupt", "$p", "3\teins"}, {{"A.TXT", "aaa"}})));
    const std::vector<std::string> tempsBefore = rt.extractedFiles;
    host.files.Put("C:\\MEHR.NGS", Script({"^Anderer", "$q", "#neu", "3\tzwei"}, {{"B.TXT", "bbb"}}));
    ASSERT_TRUE(LoadScript(rt, "C:\\MEHR.NGS", -1));
    ASSERT_EQ(rt.statements.size(), 2u);
    EXPECT_EQ(rt.statements[1].text, "zwei");
    EXPECT_EQ(rt.header.password, "neu");
    EXPECT_EQ(rt.header.parameters, "");  // the header is reset, the "$" line ignored
    EXPECT_EQ(rt.header.title, "C:\\MEHR.NGS");
    EXPECT_EQ(rt.extractedFiles, tempsBefore);  // nothing extracted in append mode
}

TEST_F(LoaderTest, EmbeddedFilesAreExtractedIntoTemporaryFiles) {
    // The explicit length 7 keeps the NUL bytes in the string, so the check shows binary content
    // copied unchanged.
    const std::string wav = std::string("RIFF\0\0\xFF", 7) + std::string(100, 'w');
    // One temporary file is made per embedded file, from index 1 in order, even for an empty one,
    // and each keeps its extension as written.
    ASSERT_TRUE(Load(Script({"3\tx"}, {{"KLANG.WAV", wav}, {"leer.txt", ""}, {"c.bat", "@echo"}})));
    ASSERT_EQ(rt.extractedFiles.size(), 4u);
    EXPECT_EQ(rt.extractedFiles[0], "");
    for (size_t i = 1; i < 4; ++i) ASSERT_TRUE(host.files.Has(rt.extractedFiles[i])) << i;
    EXPECT_EQ(host.files.Bytes(rt.extractedFiles[1]), wav);
    EXPECT_EQ(host.files.Bytes(rt.extractedFiles[2]), "");
    EXPECT_EQ(host.files.Bytes(rt.extractedFiles[3]), "@echo");
    EXPECT_EQ(rt.extractedFiles[1].substr(rt.extractedFiles[1].size() - 4), ".WAV");  // case as written
    EXPECT_EQ(rt.extractedFiles[3].substr(rt.extractedFiles[3].size() - 4), ".bat");
    // No placeholder "TMP....tmp" stays behind.
    EXPECT_EQ(host.files.Files().size(), 4u);  // the script and the three files

    // DeleteExtractedFiles removes the three temporary files and leaves only the script.
    DeleteExtractedFiles(rt);
    EXPECT_EQ(host.files.Files().size(), 1u);
}

// Copies go out in writes of at most 60000 bytes: 130000 = 60000 + 60000 + 10000.
TEST_F(LoaderTest, EmbeddedFilesAreCopiedInChunksOf60000Bytes) {
    struct Case {
        size_t size;
        std::vector<size_t> writes;
    };
    const Case cases[] = {{60000, {60000}}, {60001, {60000, 1}}, {130000, {60000, 60000, 10000}}};
    for (const Case& c : cases) {
        host.files.writeSizes.clear();
        ASSERT_TRUE(Load(Script({"3\tx"}, {{"GROSS.BIN", std::string(c.size, 'g')}})));
        EXPECT_EQ(host.files.writeSizes, c.writes);
        EXPECT_EQ(host.files.Bytes(rt.extractedFiles[1]).size(), c.size);
    }
}

TEST_F(LoaderTest, CutShortEmbeddedAreaKeepsWhatWasThere) {
    // The second file claims far more bytes than the script holds; the third never comes.
    std::string bytes = ":A.TXT\r\n:B.TXT\r\n:C.TXT\r\n3\tx\r\n\r\n" + LengthBytes(2) + "aa" +
                        LengthBytes(0x7FFFFFFF) + "bbb";
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(rt.extractedFiles.size(), 4u);
    EXPECT_EQ(host.files.Bytes(rt.extractedFiles[1]), "aa");
    // B claims 0x7FFFFFFF bytes but gets the three that remain, and C's entry stays empty.
    EXPECT_EQ(host.files.Bytes(rt.extractedFiles[2]), "bbb");
    EXPECT_EQ(rt.extractedFiles[3], "");
    EXPECT_EQ(rt.statements.size(), 1u);

    // A length field that is itself cut short, and a negative length, end the extraction.
    ASSERT_TRUE(Load(":A.TXT\r\n:B.TXT\r\n3\tx\r\n\r\n" + LengthBytes(-5) + "zz"));
    // The -5 is A's length, so extraction stops there and B's entry stays empty.
    EXPECT_EQ(rt.extractedFiles.size(), 3u);
    EXPECT_EQ(rt.extractedFiles[2], "");
    ASSERT_TRUE(Load(":A.TXT\r\n3\tx\r\n\r\n" + std::string("\x01\x00", 2)));
    EXPECT_EQ(rt.statements.size(), 1u);
    EXPECT_FALSE(host.files.Has(rt.extractedFiles[1]));
}

// The statement cap does not stop the search for the embedded area behind all 32500 lines.
TEST_F(LoaderTest, EmbeddedFilesBehindThe32001stStatementAreStillFound) {
    std::vector<std::string> lines(32500, "19\tm");
    ASSERT_TRUE(Load(Script(lines, {{"DATEN.TXT", "inhalt"}})));
    EXPECT_EQ(rt.statements.size(), 32001u);
    EXPECT_EQ(host.files.Bytes(rt.extractedFiles[1]), "inhalt");
}

// LocateFile matches embedded names regardless of case and prefers them to a file of that name in
// the current directory; MapEmbeddedName returns an unknown name unchanged.
TEST_F(LoaderTest, EmbeddedNameIsFoundBeforeAnyFileOfThatName) {
    host.files.Put("DATEN.TXT", "im aktuellen Verzeichnis");
    ASSERT_TRUE(Load(Script({"3\tx"}, {{"Daten.txt", "eingebettet"}})));
    const std::string located = LocateFile(rt, "daten.TXT");
    EXPECT_EQ(located, rt.extractedFiles[1]);
    EXPECT_EQ(host.files.Bytes(located), "eingebettet");
    EXPECT_EQ(MapEmbeddedName(rt, "andere.txt"), "andere.txt");
}

// The first free name is taken: C:\TEMP\TMP0001.WAV is skipped, the other program's file keeps its
// bytes, and with an extension no file is created.
TEST_F(LoaderTest, TempFileNeverReplacesAnExistingFile) {
    // Another program already holds the name the first temporary number would give.
    host.files.Put("C:\\TEMP\\TMP0001.WAV", "fremd");
    const std::string name = MakeTempFileName(rt, "WAV");
    EXPECT_NE(UpperCase(name), "C:\\TEMP\\TMP0001.WAV");
    EXPECT_EQ(name.substr(name.size() - 4), ".WAV");
    EXPECT_EQ(host.files.Bytes("C:\\TEMP\\TMP0001.WAV"), "fremd");
    EXPECT_FALSE(host.files.Has(name));  // with an extension nothing is created yet
    EXPECT_EQ(host.files.Files().size(), 1u);

    // An extension cannot lead out of the temporary directory.
    const std::string odd = MakeTempFileName(rt, "\\..");
    // Searching from index 8 skips the eight characters of "C:\TEMP\", so no "\.." may follow
    // them.
    EXPECT_EQ(odd.find("\\..", 8), std::string::npos);
    EXPECT_EQ(odd.rfind("C:\\TEMP\\", 0), 0u);

    host.files.tempFails = true;
    EXPECT_EQ(MakeTempFileName(rt, "TXT"), "");
}

TEST_F(LoaderTest, LocateFileSearchesTheDirectoriesInOrder) {
    host.environment["PATH"] = "C:\\P1;;C:\\P2\\";
    rt.header.path = "C:\\SKRIPTE\\TEST.NGS";
    const std::string dirs[] = {"C:\\SKRIPTE", "C:\\NUDGE", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM32", "C:\\P1",
                                "C:\\P2"};
    // Put the file into the directories from last to first: each time the newest is found.
    for (int i = 5; i >= 0; --i) {
        host.files.Put(dirs[i] + "\\Hilfe.Txt", "x");
        // The result keeps the case of the stored name, not the case asked for.
        EXPECT_EQ(LocateFile(rt, "HILFE.TXT"), dirs[i] + "\\Hilfe.Txt");
    }
    host.files.Put("HILFE.TXT", "im aktuellen Verzeichnis");
    // A file in the current directory is found before all six directories and is returned as
    // asked.
    EXPECT_EQ(LocateFile(rt, "hilfe.txt"), "hilfe.txt");
    EXPECT_EQ(LocateFile(rt, "D:fehlt.txt"), "D:fehlt.txt");
    EXPECT_EQ(LocateFile(rt, "fehlt.txt"), "fehlt.txt");
    EXPECT_EQ(LocateFile(rt, ""), "");
}

// Lines passed through ScrambleLine with different key characters load as their plain text,
// including the title, the code and the "-- " mark.
TEST_F(LoaderTest, ScrambledLinesAreReadLikePlainOnes) {
    ASSERT_TRUE(Load(Script({ScrambleLine("^Geheimer Titel", '@'), ScrambleLine("3\tH\xE4llo \xA7|F", '\xB3'),
                             ScrambleLine("-- 5\tx", '@'), "@ab"})));
    EXPECT_EQ(rt.header.title, "Geheimer Titel");
    ASSERT_EQ(rt.statements.size(), 2u);
    EXPECT_EQ(rt.statements[0].code, 3);
    EXPECT_EQ(rt.statements[0].text, "H\xE4llo \xA7|F");
    EXPECT_TRUE(rt.statements[1].Disabled());
}

TEST_F(LoaderTest, AUtf8ScriptIsReadAsWindows1252) {
    // "^Grüße", "3\tHällo €", written as UTF-8 behind its byte-order mark; the embedded file
    // behind the empty line is raw bytes and stays as it is.
    const std::string binary = "\xE4\xFF\x00\x80";
    ASSERT_TRUE(Load("\xEF\xBB\xBF" + Script({"^Gr\xC3\xBC\xC3\x9F" "e", "3\tH\xC3\xA4llo \xE2\x82\xAC"},
                                               {{"B.BIN", std::string(binary.data(), 4)}})));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(rt.header.title, "Gr\xFC\xDF" "e");
    ASSERT_EQ(rt.statements.size(), 1u);
    EXPECT_EQ(rt.statements[0].code, 3);
    EXPECT_EQ(rt.statements[0].text, "H\xE4llo \x80");
    ASSERT_EQ(rt.extractedFiles.size(), 2u);
    EXPECT_EQ(host.files.Bytes(rt.extractedFiles[1]), std::string(binary.data(), 4));
}

// Text that is UTF-16, with or without a mark and in either byte order, fails the load, as does
// UTF-8 that does not map to Windows-1252; the message names UTF-16 or the line at fault.
TEST_F(LoaderTest, ScriptsThatCannotBeReadRightShowALoadErrorAndRunNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* inMessage;
    };
    const std::string utf16le("\xFF\xFE" "3\0\t\0x\0\r\0\n\0", 12);
    const std::string utf16be("\xFE\xFF\0" "3\0\t\0x\0\r\0\n", 12);
    const std::string utf16bare("3\0\t\0x\0\r\0\n\0", 10);
    const std::string utf16bareBig("\0" "3\0\t\0x\0\r\0\n", 10);
    const Case cases[] = {
        {"UTF-16, little end first", utf16le, "UTF-16"},
        {"UTF-16, big end first", utf16be, "UTF-16"},
        {"UTF-16 without a mark", utf16bare, "UTF-16"},
        {"UTF-16 without a mark, big end first", utf16bareBig, "UTF-16"},
        {"Windows-1252 bytes behind a UTF-8 mark", "\xEF\xBB\xBF" + Script({"3\tok", "3\tH\xE4llo"}), "Zeile 2"},
        {"a character Windows-1252 lacks", "\xEF\xBB\xBF" + Script({"3\tPfeil \xE2\x86\x92"}), "Zeile 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.shown.clear();
        // The table is emptied before each case, so the check below shows that the failed load
        // added nothing.
        rt.statements.clear();
        EXPECT_FALSE(Load(c.bytes));
        EXPECT_TRUE(rt.statements.empty());
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].caption, "Ladefehler");
        EXPECT_NE(host.shown[0].text.find(c.inMessage), std::string::npos) << host.shown[0].text;
    }
}

} // namespace
} // namespace nudge::test
