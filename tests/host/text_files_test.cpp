#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "core/limits.h"
#include "files/text_files.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kWriteCaption = "Fehler beim Schreiben in Datei";
constexpr const char* kReadCaption = "Fehler beim Lesen aus Datei";

TEST(TemporaryNameFor, FourCharactersFromTheFirstDot) {
    struct Case {
        std::string path;
        std::string temp;
    };
    const Case cases[] = {
        {"C:\\CONFIG.SYS", "C:\\CONFIG.TMP"},
        {"C:\\X.TMP", "C:\\X.TP1"},
        {"C:\\x.tmp", "C:\\x.TP1"},  // the file system ignores case, so does the test for "TMP"
        {"C:\\INDEX.HTML", "C:\\INDEX.TMPL"},
        {"C:\\LIESMICH", "C:\\LIESMICH.TMP"},
        {"C:\\DATEN.ALT\\LIESMICH", "C:\\DATEN.TMP\\LIESMICH"},
        {"C:\\A.B", "C:\\A.T"},      // a shorter rest keeps the length
        {"C:\\A.TP", "C:\\A.TM"},
        {"C:\\A.T", "C:\\A.T"},      // the file's own name: the existing-file rule refuses it
        {"C:\\ARCHIV.TAR.GZ", "C:\\ARCHIV.TMP.GZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TemporaryNameFor(c.path), c.temp);
    }
}

class TextFilesTest : public ScriptTest {
protected:
    // Messages shown with a caption.
    Texts Messages(const std::string& caption) const {
        Texts texts;
        for (const auto& shown : host.shown) {
            if (shown.caption == caption) texts.push_back(shown.text);
        }
        return texts;
    }
    std::string Content(const std::string& path) const { return host.files.Has(path) ? host.files.Bytes(path) : "<fehlt>"; }
};

// --- Writing --------------------------------------------------------------------------------

TEST_F(TextFilesTest, WritingByModeAndTarget) {
    struct Case {
        std::optional<std::string> before;  // nullopt: the file does not exist
        std::string statement;
        std::string after;
    };
    const std::string abc = "a\r\nb\r\nc\r\n";
    const Case cases[] = {
        // A missing file is created with the one line; L creates anew.
        {std::nullopt, "C:\\A.TXT|Hallo|", "Hallo\r\n"},
        {std::nullopt, "C:\\A.TXT|Hallo|AZ'5'", "Hallo\r\n"},
        {abc, "C:\\A.TXT|neu|L", "neu\r\n"},
        // Without the second "|" the text is empty and "Hallo" is the options: H, A, L, L, O.
        {abc, "C:\\A.TXT|Hallo", "\r\n"},
        // Before (the default), after, replace; by number and by pattern.
        {abc, "C:\\A.TXT|neu|Z'1'", "neu\r\na\r\nb\r\nc\r\n"},
        {abc, "C:\\A.TXT|neu|VZ'2'", "a\r\nneu\r\nb\r\nc\r\n"},
        {abc, "C:\\A.TXT|neu|HZ'3'", "a\r\nb\r\nc\r\nneu\r\n"},
        {abc, "C:\\A.TXT|neu|hz'1+1'", "a\r\nb\r\nneu\r\nc\r\n"},
        {abc, "C:\\A.TXT|neu|RZ'2'", "a\r\nneu\r\nc\r\n"},
        {"rem\r\npath=c:\\dos\r\nPATH=x\r\n", "C:\\A.TXT|PATH=C:\\NEU|RT'PATH=*'", "rem\r\nPATH=C:\\NEU\r\nPATH=x\r\n"},
        {"x1\r\nab\r\nx2\r\n", "C:\\A.TXT|neu|HT'X#'", "x1\r\nneu\r\nab\r\nx2\r\n"},
        {"x1\r\nab\r\n", "C:\\A.TXT|neu|T'?B'", "x1\r\nneu\r\nab\r\n"},
        {"\xE4rger\r\n", "C:\\A.TXT|neu|RT'\xC4*'", "neu\r\n"},  // German upper case on both sides
        // Z wins over T; without Z and T only an empty line is a target.
        {abc, "C:\\A.TXT|neu|Z'3'T'a'", "a\r\nb\r\nneu\r\nc\r\n"},
        {"a\r\n\r\nb\r\n", "C:\\A.TXT|neu|", "a\r\nneu\r\n\r\nb\r\n"},
        // Only the first target line is edited.
        {"x\r\nx\r\n", "C:\\A.TXT|neu|RT'x'", "neu\r\nx\r\n"},
        // The last mode letter wins.
        {abc, "C:\\A.TXT|neu|HRZ'1'", "neu\r\nb\r\nc\r\n"},
        {abc, "C:\\A.TXT|neu|RVZ'1'", "neu\r\na\r\nb\r\nc\r\n"},
        // An empty replacement removes the line, the last one too.
        {abc, "C:\\A.TXT||RZ'2'", "a\r\nc\r\n"},
        {abc, "C:\\A.TXT||RZ'3'", "a\r\nb\r\n"},
        {"a\r\nb", "C:\\A.TXT||RZ'2'", "a\r\n"},
        {"nur\r\n", "C:\\A.TXT||RT'NUR'", ""},
        // Z one past the last line appends in every editing mode; further, nothing changes.
        {abc, "C:\\A.TXT|neu|Z'4'", abc + "neu\r\n"},
        {abc, "C:\\A.TXT|neu|HZ'4'", abc + "neu\r\n"},
        {abc, "C:\\A.TXT|neu|RZ'4'", abc + "neu\r\n"},
        {"", "C:\\A.TXT|neu|Z'1'", "neu\r\n"},
        {abc, "C:\\A.TXT|neu|Z'5'", abc},
        {abc, "C:\\A.TXT|neu|Z'-1'", abc},
        {abc, "C:\\A.TXT|neu|T'X*'", abc},
        // Append; a last line without line end is ended first.
        {abc, "C:\\A.TXT|neu|A", abc + "neu\r\n"},
        {"a\r\nb", "C:\\A.TXT|neu|A", "a\r\nb\r\nneu\r\n"},
        {"", "C:\\A.TXT|neu|A", "neu\r\n"},
        // Position: characters only, overwriting and extending; without O or with a negative O
        // nothing happens.
        {"abcdef", "C:\\A.TXT|XY|PO'3'", "abXYef"},
        {"abcdef", "C:\\A.TXT|XYZ|PO'6'", "abcdeXYZ"},
        {"abcdef", "C:\\A.TXT|XY|PO'9'", std::string("abcdef\0\0XY", 10)},
        {"abcdef", "C:\\A.TXT|XY|P", "abcdef"},
        {"abcdef", "C:\\A.TXT|XY|PO'-1'", "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement + " on " + c.before.value_or("<fehlt>"));
        host.files = FakeFiles();
        host.shown.clear();
        if (c.before) host.files.Put("C:\\A.TXT", *c.before);
        Run({"8\t" + c.statement});
        EXPECT_EQ(Content("C:\\A.TXT"), c.after);
        EXPECT_TRUE(host.shown.empty());
        EXPECT_EQ(host.files.Files(), Texts{"C:\\A.TXT"});  // no temporary file is left
    }
}

// Lines that are not edited keep their bytes exactly: their line ends (CR LF, CR alone, none at
// the end), a LF inside a line, NUL and Ctrl-Z, and lines longer than any buffer.
TEST_F(TextFilesTest, UneditedLinesKeepTheirBytes) {
    struct Case {
        std::string before;
        std::string statement;
        std::string after;
    };
    const std::string longLine(1 << 20, 'x');
    // A CR as the last byte of one read and its LF as the first of the next.
    const std::string split = std::string(65535, 'y') + "\r\n";
    const Case cases[] = {
        {"a\r\nb", "C:\\A.TXT|neu|Z'1'", "neu\r\na\r\nb"},
        {"a\r\nb", "C:\\A.TXT|neu|HZ'2'", "a\r\nb\r\nneu\r\n"},
        {"a\r\nb", "C:\\A.TXT|neu|Z'3'", "a\r\nb\r\nneu\r\n"},
        {"a\r\nb", "C:\\A.TXT|neu|RZ'2'", "a\r\nneu\r\n"},
        {"a\rb\rc", "C:\\A.TXT|neu|Z'2'", "a\rneu\r\nb\rc"},
        {"a\nb\r\nc\r\n", "C:\\A.TXT|neu|Z'2'", "a\nb\r\nneu\r\nc\r\n"},  // "a<LF>b" is one line
        {std::string("a\0b\x1A\r\nc\r\n", 9), "C:\\A.TXT|neu|RZ'2'", std::string("a\0b\x1A\r\nneu\r\n", 11)},
        {longLine + "\r\nz\r\n", "C:\\A.TXT|neu|RZ'2'", longLine + "\r\nneu\r\n"},
        {"a\r\n" + longLine, "C:\\A.TXT|neu|Z'1'", "neu\r\na\r\n" + longLine},
        {split + "z\r\n", "C:\\A.TXT|neu|RZ'2'", split + "neu\r\n"},
        {split + "z\r\n", "C:\\A.TXT|neu|RT'Z'", split + "neu\r\n"},
        // A long target line is copied or dropped as a whole, with its own line end.
        {"a\r\n" + longLine + "\rz\r\n", "C:\\A.TXT|neu|VZ'2'", "a\r\nneu\r\n" + longLine + "\rz\r\n"},
        {"a\r\n" + longLine + "\rz\r\n", "C:\\A.TXT|neu|HZ'2'", "a\r\n" + longLine + "\rneu\r\nz\r\n"},
        {"a\r\n" + longLine + "\rz\r\n", "C:\\A.TXT|neu|RZ'2'", "a\r\nneu\r\nz\r\n"},
        {"a\r\n" + longLine, "C:\\A.TXT|neu|HZ'2'", "a\r\n" + longLine + "\r\nneu\r\n"},
        {"a\r\n" + longLine, "C:\\A.TXT||RZ'2'", "a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement + " on " + c.before.substr(0, 20));
        host.files.Put("C:\\A.TXT", c.before);
        Run({"8\t" + c.statement});
        // Compared without printing megabytes on a failure.
        EXPECT_TRUE(Content("C:\\A.TXT") == c.after) << Content("C:\\A.TXT").size() << " bytes";
        EXPECT_TRUE(host.shown.empty());
    }
}

TEST_F(TextFilesTest, LongFilesAreEditedWhole) {
    std::string before;
    for (int i = 1; i <= 40000; ++i) before += "Zeile " + std::to_string(i) + "\r\n";
    host.files.Put("C:\\A.TXT", before);
    Run({"8\tC:\\A.TXT|neu|HZ'2'", "8\tC:\\A.TXT|ersetzt|RT'ZEILE 39999'"});
    std::string expected = before;
    expected.insert(expected.find("Zeile 3\r\n"), "neu\r\n");
    expected.replace(expected.find("Zeile 39999\r\n"), 11, "ersetzt");
    EXPECT_EQ(Content("C:\\A.TXT"), expected);
}

TEST_F(TextFilesTest, WriteFailuresLeaveTheOriginalAndNoTemporaryFile) {
    const std::string original = "a\r\nb\r\n";
    struct Case {
        std::string name;
        std::function<void(FakeFiles&)> arrange;
        std::string path;
        std::string description;  // shown under the failure text; empty: not checked
    };
    const Case cases[] = {
        {"temporary file cannot be created", [](FakeFiles& f) { f.FailOn("C:\\A.TMP", FileFailure::AccessDenied); },
         "C:\\A.TXT", "Zugriff verweigert"},
        {"disk full while writing", [](FakeFiles& f) { f.spaceLeft = 5; }, "C:\\A.TXT", ""},
        {"original is read-only", [](FakeFiles& f) { f.Describe("C:\\A.TXT", attr::kReadOnly, "", 0); }, "C:\\A.TXT",
         "Die Datei C:\\A.TXT ist schreibgesch\xFCtzt."},
        {"temporary directory missing", [](FakeFiles& f) { f.PutDirectory("C:\\DATEN.ALT"); },
         "C:\\DATEN.ALT\\A", "Der Pfad wurde nicht gefunden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.files = FakeFiles();
        host.shown.clear();
        host.files.Put(c.path, original);
        c.arrange(host.files);
        Run({"8\t" + c.path + "|neu|Z'1'"});
        EXPECT_EQ(Content(c.path), original);
        EXPECT_EQ(host.files.Files(), Texts{c.path});
        const Texts messages = Messages(kWriteCaption);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("Fehlschlag\r\n", 0), 0u) << messages[0];
        if (!c.description.empty()) {
            EXPECT_EQ(messages[0], "Fehlschlag\r\n" + c.description);
        }
    }
}

TEST_F(TextFilesTest, AnExistingFileAtTheTemporaryNameIsLeftAlone) {
    host.files.Put("C:\\A.TXT", "a\r\n");
    host.files.Put("C:\\A.TMP", "fremd");
    host.files.Put("C:\\B.T", "b\r\n");  // its temporary name is its own
    Run({"8\tC:\\A.TXT|neu|Z'1'", "8\tC:\\B.T|neu|Z'1'"});
    EXPECT_EQ(Content("C:\\A.TXT"), "a\r\n");
    EXPECT_EQ(Content("C:\\A.TMP"), "fremd");
    EXPECT_EQ(Content("C:\\B.T"), "b\r\n");
    EXPECT_EQ(Messages(kWriteCaption).size(), 2u);
}

TEST_F(TextFilesTest, OtherWriteFailures) {
    host.files.Put("C:\\A.TXT", "abc");
    host.files.Put("C:\\RO.TXT", "ro\r\n");
    host.files.Describe("C:\\RO.TXT", attr::kReadOnly, "", 0);
    Run({"8\tC:\\RO.TXT|X|A", "8\tC:\\RO.TXT|X|PO'1'", "8\tC:\\RO.TXT|X|L",  // read-only in every mode
         "8\tC:\\A.TXT|X|PO'0'",            // position 0 does not exist
         "8\tC:\\FEHLT\\B.TXT|X|",          // a missing directory
         "8\tC:\\A.TXT|X|Z'40000'",         // beyond 16 bits
         "25\tNein",
         "8\tC:\\A.TXT|X|PO'0'"});          // messages off: silent
    EXPECT_EQ(Content("C:\\A.TXT"), "abc");
    EXPECT_EQ(Content("C:\\RO.TXT"), "ro\r\n");
    const std::string readOnly = "Fehlschlag\r\nDie Datei C:\\RO.TXT ist schreibgesch\xFCtzt.";
    EXPECT_EQ(Messages(kWriteCaption),
              (Texts{readOnly, readOnly, readOnly, "Fehlschlag\r\nFalsche Datensatznummer", "Fehlschlag\r\nDer Pfad wurde nicht gefunden.",
                     "Fehlschlag\r\n\xDC" "berlauf"}));
}

// --- Reading --------------------------------------------------------------------------------

TEST_F(TextFilesTest, ReadingLinesAndBytes) {
    struct Case {
        std::string options;
        std::string result;  // "text|DATEI.ENDE"
    };
    host.files.Put("C:\\A.TXT", "eins\r\nzwei\r\ndrei\r\n");
    host.files.Put("C:\\ZEHN.TXT", "0123456789");
    const Case cases[] = {
        {"C:\\A.TXT|Z'1'", "eins|0"},
        {"C:\\A.TXT|Z'2'", "zwei|0"},
        {"C:\\A.TXT|Z'3'", "drei|-1"},
        {"C:\\A.TXT|Z'4'", "|-1"},
        {"C:\\A.TXT|Z'0'", "|-1"},
        {"C:\\A.TXT", "|-1"},
        {"C:\\A.TXT|T'Z*'", "zwei|0"},
        {"C:\\A.TXT|t'*EI'", "zwei|0"},
        {"C:\\A.TXT|T'*'Z'3'", "eins|0"},      // the first line that qualifies either way
        {"C:\\A.TXT|T'X'Z'2'", "zwei|0"},
        {"C:\\A.TXT|T'X'", "|-1"},
        {"C:\\A.TXT|O'1'L'5'", "eins\r|0"},
        {"C:\\A.TXT|O'1'", "|-1"},             // byte mode needs both
        {"C:\\ZEHN.TXT|O'3'L'100'", "23456789|-1"},
        {"C:\\ZEHN.TXT|O'10'L'1'", "9|-1"},
        {"C:\\ZEHN.TXT|O'2'L'2'", "12|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Printed().clear();
        Run({"22\tX=alt", "47\tX=" + c.options, "40\t[X]|[DATEI.ENDE]"});
        EXPECT_EQ(Printed(), Texts{c.result});
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(TextFilesTest, LinesAsTheWriterCountsThem) {
    const std::string longLine(1 << 20, 'x');
    // The 15 bytes before the long line and its 1 MB with CR LF put the CR of `split` at the
    // end of a 64 KB read and its LF at the start of the next.
    const std::string split(65535 - 17, 'y');
    host.files.Put("C:\\A.TXT", "a\rb\r\n\r\nc\nd\r" + std::string("\0\x1A", 2) + "\r\n" + longLine + "\r\n" + split +
                                    "\r\nende");
    const Texts lines = {"a", "b", "", "c\nd", std::string("\0\x1A", 2), longLine, split, "ende"};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const std::string z = std::to_string(i + 1);
        const std::string end = i + 1 == lines.size() ? "-1" : "0";
        Printed().clear();
        // The flag first: a text beyond 64 KB is not expanded further.
        Run({"47\tX=C:\\A.TXT|Z'" + z + "'", "40\t[DATEI.ENDE]|[X]", "47\tY=C:\\A.TXT|Z'" + z + "'T'nie'",
             "40\t[DATEI.ENDE]|[Y]"});
        EXPECT_TRUE(Printed() == (Texts{end + "|" + lines[i], end + "|" + lines[i]}))
            << Printed().at(0).substr(0, 40) << " / " << Printed().at(1).substr(0, 40);
    }
}

TEST_F(TextFilesTest, AtMost30000LinesAreRead) {
    std::string text;
    for (int i = 1; i <= 30001; ++i) text += "L" + std::to_string(i) + "\r\n";
    host.files.Put("C:\\LANG.TXT", text);
    host.files.Put("C:\\GENAU.TXT", text.substr(0, text.find("L30001")));
    Run({"47\tX=C:\\LANG.TXT|Z'30000'", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\LANG.TXT|Z'30001'", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\LANG.TXT|T'L30001'", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\LANG.TXT", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\GENAU.TXT|Z'30000'", "40\t[X]|[DATEI.ENDE]"});
    EXPECT_EQ(Printed(), (Texts{"L30000|0", "|0", "|0", "|0", "L30000|-1"}));
}

TEST_F(TextFilesTest, ReadFailures) {
    host.files.Put("C:\\ZEHN.TXT", "0123456789");
    host.files.Put("C:\\GESPERRT.TXT", "x\r\n");
    host.files.FailOn("C:\\GESPERRT.TXT", FileFailure::InUse);
    Run({"22\tA=alt", "22\tB=alt", "22\tC=alt", "22\tD=alt",
         "47\tA=C:\\FEHLT.TXT|Z'1'",           // missing: empty
         "47\tB=C:\\ZEHN.TXT|O'11'L'1'",       // past the end: empty
         "47\tC=C:\\GESPERRT.TXT|Z'1'",        // cannot be opened: keeps its value
         "47\tD=C:\\ZEHN.TXT|Z'99999'",        // beyond 16 bits: empty
         "40\t[A]|[B]|[C]|[D]"});
    EXPECT_EQ(Printed(), Texts{"||alt|"});
    EXPECT_EQ(Messages(kReadCaption),
              (Texts{"Fehlschlag\r\nDie Datei wurde nicht gefunden.",
                     "Fehlschlag\r\nDie Leseposition liegt hinter dem Ende der Datei.",
                     "Fehlschlag\r\nDie Datei wird von einem anderen Prozess verwendet.", "Fehlschlag\r\n\xDC" "berlauf"}));
}

// A read whose result would be longer than a value may be fails before the result is made: the
// variable gets the empty text, the message shows the error state's out-of-memory text, and the
// script goes on. Lines behind an over-long line are still found with their right numbers.
TEST_F(TextFilesTest, ReadsLongerThanAValueFail) {
    rt.maxValueLength = 100;
    const std::string fits(100, 'f');
    const std::string over(101, 'u');
    host.files.Put("C:\\A.TXT", "kurz\r\n" + over + "\r\n" + fits + "\r\nZiel\r\n");
    // Too long for the line index to hold: its first line is passed over while the index is
    // made, and the lines behind it are read from the disk.
    host.files.Put("C:\\GROSS.TXT", std::string(9 << 20, 'g') + "\r\nzwei\r\ndrei");
    struct Case {
        std::string options;
        std::string result;  // "text|DATEI.ENDE"; empty: the read fails
    };
    const Case cases[] = {
        {"C:\\A.TXT|O'7'L'101'", ""},
        {"C:\\A.TXT|O'7'L'100'", std::string(100, 'u') + "|0"},
        {"C:\\A.TXT|O'118'L'1000'", std::string(92, 'f') + "\r\nZiel\r\n|-1"},  // 100 bytes to the end
        {"C:\\A.TXT|O'117'L'1000'", ""},
        {"C:\\A.TXT|Z'2'", ""},
        {"C:\\A.TXT|Z'3'", fits + "|0"},
        {"C:\\A.TXT|Z'4'", "Ziel|-1"},
        {"C:\\A.TXT|T'Z*'", ""},         // the search meets line 2 before the match
        {"C:\\A.TXT|T'F*'Z'3'", ""},
        {"C:\\A.TXT|T'K*'", "kurz|0"},   // the match comes first
        {"C:\\GROSS.TXT|Z'1'", ""},
        {"C:\\GROSS.TXT|Z'2'", "zwei|0"},
        {"C:\\GROSS.TXT|Z'3'", "drei|-1"},
        {"C:\\GROSS.TXT|Z'4'", "|-1"},
        {"C:\\GROSS.TXT|T'DREI'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Printed().clear();
        host.shown.clear();
        rt.values.endOfFile = false;
        // Printed apart: the two together could be longer than a value may be.
        Run({"22\tX=alt", "47\tX=" + c.options, "40\t[X]", "40\t[DATEI.ENDE]"});
        ASSERT_EQ(Printed().size(), 2u);
        const std::string printed = Printed()[0] + "|" + Printed()[1];
        if (c.result.empty()) {
            EXPECT_EQ(printed, "|0");
            EXPECT_EQ(Messages(kReadCaption), Texts{std::string("Fehlschlag\r\n") + kOutOfMemoryText});
        } else {
            EXPECT_TRUE(printed == c.result) << printed.substr(0, 40);
            EXPECT_TRUE(host.shown.empty());
        }
    }
    Run({"47\tX=C:\\A.TXT|Z'2'"});
    EXPECT_TRUE(rt.errorPending);
    EXPECT_EQ(rt.errorText, kOutOfMemoryText);
}

// An edit holds a line whole only to test it against the pattern: a line longer than a value may
// be cannot be tested, and the edit fails before it changes anything. Lines that are not
// tested, by number or behind the target, are copied whatever their length.
TEST_F(TextFilesTest, EditsByPatternStopAtALineLongerThanAValue) {
    rt.maxValueLength = 100;
    const std::string over(101, 'u');
    const std::string before = "a\r\n" + over + "\r\nziel\r\n";
    struct Case {
        std::string options;
        std::string after;  // empty: the edit fails
    };
    const Case cases[] = {
        {"RT'ZIEL'", ""},
        {"HT'A'", "a\r\nneu\r\n" + over + "\r\nziel\r\n"},
        {"RZ'2'", "a\r\nneu\r\nziel\r\n"},
        {"HZ'2'", "a\r\n" + over + "\r\nneu\r\nziel\r\n"},
        {"RZ'3'", "a\r\n" + over + "\r\nneu\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        host.files = FakeFiles();
        host.shown.clear();
        host.files.Put("C:\\A.TXT", before);
        Run({"8\tC:\\A.TXT|neu|" + c.options});
        EXPECT_EQ(Content("C:\\A.TXT"), c.after.empty() ? before : c.after);
        EXPECT_EQ(host.files.Files(), Texts{"C:\\A.TXT"});
        const Texts expected = c.after.empty() ? Texts{std::string("Fehlschlag\r\n") + kOutOfMemoryText} : Texts{};
        EXPECT_EQ(Messages(kWriteCaption), expected);
    }
}

// The line index of the last file read gives what a fresh read of the file gives: a changed
// size, a new time of last change and a write by command 8 each make it read the file again.
TEST_F(TextFilesTest, RepeatedReadsSeeEveryChange) {
    host.files.Put("C:\\A.TXT", "eins\r\nzwei\r\n");
    Run({"47\tX=C:\\A.TXT|Z'1'", "40\t[X]"});
    host.files.Put("C:\\A.TXT", "drei\r\nvier\r\nf\r\n");  // longer
    Run({"47\tX=C:\\A.TXT|Z'1'", "40\t[X]|[DATEI.ENDE]", "47\tX=C:\\A.TXT|Z'3'", "40\t[X]|[DATEI.ENDE]"});
    host.files.Put("C:\\A.TXT", "DREI\r\nVIER\r\nF\r\n");  // as long, changed later
    host.files.Describe("C:\\A.TXT", 0, "", 2.0);
    Run({"47\tX=C:\\A.TXT|Z'2'", "40\t[X]",
         "8\tC:\\A.TXT|vier|RZ'2'",  // same size; the fake keeps the time
         "47\tX=C:\\A.TXT|Z'2'", "40\t[X]",
         "8\tc:\\a.txt|VIER|RZ'2'",  // another spelling of the same name
         "47\tX=C:\\A.TXT|Z'2'", "40\t[X]"});
    EXPECT_EQ(Printed(), (Texts{"eins", "drei|0", "f|-1", "VIER", "vier", "VIER"}));
}

// A relative name names another file once the current directory has changed, even one of the
// same size and time.
TEST_F(TextFilesTest, RelativeNamesAreReadInTheCurrentDirectory) {
    host.files.Put("a.txt", "eins\r\n");
    Run({"47\tX=a.txt|Z'1'", "40\t[X]"});
    host.files.currentDirectory = "C:\\ANDERS";
    host.files.Put("a.txt", "zwei\r\n");
    Run({"47\tX=a.txt|Z'1'", "40\t[X]"});
    EXPECT_EQ(Printed(), (Texts{"eins", "zwei"}));
}

// A file far longer than what is kept in memory: the lines come from the disk at the offsets
// the index found.
TEST_F(TextFilesTest, LongFileLinesComeFromTheirOffsets) {
    const std::string filler(290, '-');
    std::string text;
    for (int i = 1; i <= 30000; ++i) text += std::to_string(i) + filler + (i % 2 != 0 ? "\r\n" : "\r");
    host.files.Put("C:\\GROSS.TXT", text);
    Run({"47\tX=C:\\GROSS.TXT|Z'1'", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\GROSS.TXT|Z'29999'", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\GROSS.TXT|Z'30000'", "40\t[X]|[DATEI.ENDE]"});
    EXPECT_EQ(Printed(), (Texts{"1" + filler + "|0", "29999" + filler + "|0", "30000" + filler + "|-1"}));
}

// A file system in front of the fake that hands every call to it; tests change single calls.
class InFrontOfFake : public FileSystem {
public:
    explicit InFrontOfFake(FakeFiles& files) : files_(files) {}

    std::unique_ptr<InputFile> OpenRead(const std::string& p, uint64_t o, std::string& e) override {
        return files_.OpenRead(p, o, e);
    }
    std::optional<FileStatus> StatusOf(const std::string& p) override { return files_.StatusOf(p); }
    std::unique_ptr<OutputFile> OpenNew(const std::string& p) override { return files_.OpenNew(p); }
    std::unique_ptr<OutputFile> OpenAppend(const std::string& p) override { return files_.OpenAppend(p); }
    bool Remove(const std::string& p) override { return files_.Remove(p); }
    std::optional<std::string> FirstMatch(const std::string& p) override { return files_.FirstMatch(p); }
    std::string NewTempFile() override { return files_.NewTempFile(); }
    std::string WindowsDir() override { return files_.WindowsDir(); }
    std::string SystemDir() override { return files_.SystemDir(); }
    std::string ProgramDir() override { return files_.ProgramDir(); }
    std::string ProgramPath() override { return files_.ProgramPath(); }
    std::optional<uint64_t> FileSize(const std::string& p) override { return files_.FileSize(p); }
    bool ListEntries(const std::string& p, const std::function<bool(const DirectoryEntry&)>& v) override {
        return files_.ListEntries(p, v);
    }
    double LocalDateSerial(uint64_t t) override { return files_.LocalDateSerial(t); }
    std::string CurrentDirectory() override { return files_.CurrentDirectory(); }
    std::optional<DiskSpace> SpaceOf(const std::string& r) override { return files_.SpaceOf(r); }
    std::optional<std::string> VolumeLabel(const std::string& r) override { return files_.VolumeLabel(r); }
    int DriveType(const std::string& r) override { return files_.DriveType(r); }
    std::optional<std::string> FullPath(const std::string& p) override { return files_.FullPath(p); }
    std::optional<bool> SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
    const FileError& LastError() override { return files_.LastError(); }
    bool SetAttributes(const std::string& p, uint32_t a) override { return files_.SetAttributes(p, a); }
    bool CopyFile(const std::string& f, const std::string& t) override { return files_.CopyFile(f, t); }
    bool Rename(const std::string& f, const std::string& t) override { return files_.Rename(f, t); }
    bool Replace(const std::string& r, const std::string& t) override { return files_.Replace(r, t); }
    bool CreateDirectory(const std::string& p) override { return files_.CreateDirectory(p); }
    bool RemoveDirectory(const std::string& p) override { return files_.RemoveDirectory(p); }
    bool SetCurrentDirectory(const std::string& p) override { return files_.SetCurrentDirectory(p); }
    bool SetDriveDirectory(char d, const std::string& p) override { return files_.SetDriveDirectory(d, p); }
    std::unique_ptr<OutputFile> OpenAt(const std::string& p, uint64_t o) override { return files_.OpenAt(p, o); }
    VersionedInstall InstallVersioned(uint32_t f, const std::string& sn, const std::string& tn, const std::string& sd,
                                      const std::string& td) override {
        return files_.InstallVersioned(f, sn, tn, sd, td);
    }

protected:
    FakeFiles& files_;
};

// The rename over the original fails (as when another program holds the original open).
class ReplaceRefused final : public InFrontOfFake {
public:
    using InFrontOfFake::InFrontOfFake;
    bool Replace(const std::string&, const std::string&) override {
        refused = true;
        return false;
    }
    const FileError& LastError() override { return refused ? error_ : files_.LastError(); }
    bool refused = false;

private:
    FileError error_{FileFailure::InUse, "Die Datei wird von einem anderen Prozess verwendet."};
};

TEST_F(TextFilesTest, AFailedReplaceLeavesTheOriginalAndNoTemporaryFile) {
    ReplaceRefused refusing(host.files);
    host.filesInFront = &refusing;
    host.files.Put("C:\\A.TXT", "a\r\n");
    Run({"8\tC:\\A.TXT|neu|Z'1'"});
    EXPECT_TRUE(refusing.refused);
    EXPECT_EQ(Content("C:\\A.TXT"), "a\r\n");
    EXPECT_EQ(host.files.Files(), Texts{"C:\\A.TXT"});
    EXPECT_EQ(Messages(kWriteCaption), Texts{"Fehlschlag\r\nDie Datei wird von einem anderen Prozess verwendet."});
    host.filesInFront = nullptr;
}

// One file of 2 GB and 100 bytes whose byte at offset k is 'a' + k % 26, without holding it.
class HugeFileInFront final : public InFrontOfFake {
public:
    static constexpr uint64_t kSize = (1ull << 31) + 100;
    HugeFileInFront(FakeFiles& files, std::string path) : InFrontOfFake(files), path_(std::move(path)) {}
    std::vector<uint64_t> opened;  // offsets the huge file was opened at

    std::unique_ptr<InputFile> OpenRead(const std::string& path, uint64_t offset, std::string& error) override {
        if (!EqualsNoCase(path, path_)) return files_.OpenRead(path, offset, error);
        opened.push_back(offset);
        return std::make_unique<Pattern>(offset);
    }
    std::optional<FileStatus> StatusOf(const std::string& path) override {
        if (EqualsNoCase(path, path_)) return FileStatus{attr::kArchive, kSize, 1};
        return files_.StatusOf(path);
    }

private:
    class Pattern final : public InputFile {
    public:
        explicit Pattern(uint64_t at) : at_(at) {}
        size_t Read(char* buffer, size_t size) override {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(size, kSize - std::min(at_, kSize)));
            for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>('a' + (at_ + i) % 26);
            at_ += n;
            return n;
        }

    private:
        uint64_t at_;
    };
    std::string path_;
};

TEST_F(TextFilesTest, ByteModeReachesFarIntoHugeFiles) {
    HugeFileInFront huge(host.files, "C:\\RIESIG.BIN");
    host.filesInFront = &huge;
    // O counts from 1: byte O sits at offset O - 1.
    const auto expected = [](uint64_t offset, size_t length) {
        std::string s;
        for (size_t i = 0; i < length; ++i) s += static_cast<char>('a' + (offset + i) % 26);
        return s;
    };
    Run({"47\tX=C:\\RIESIG.BIN|O'2147483647'L'5'", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\RIESIG.BIN|O'2147483000+600'L'2147483647'", "40\t[X]|[DATEI.ENDE]",
         "47\tX=C:\\RIESIG.BIN|O'2147483648'L'1'"});
    // The second read is cut at the file's end: the 149 bytes from offset 2147483599 on.
    EXPECT_EQ(Printed(), (Texts{expected(2147483646ull, 5) + "|0", expected(2147483599ull, 149) + "|-1"}));
    EXPECT_EQ(huge.opened, (std::vector<uint64_t>{2147483646ull, 2147483599ull}));
    EXPECT_EQ(Messages(kReadCaption), Texts{"Fehlschlag\r\n\xDC" "berlauf"});
    host.filesInFront = nullptr;
}

// --- A failing write leaves the file as it was ----------------------------------------------

// 11100 bytes of lines, the last one without a line end.
std::string ElevenThousandBytes() {
    std::string text;
    for (int i = 1; text.size() < 11100; ++i) text += "Zeile " + std::to_string(i) + " mit etwas Text\r\n";
    text.resize(11100);
    return text;
}

// Command 8 on a disk with 100 bytes of room, with a text of 12288 bytes: in every mode the
// write fails part-way (the fake, like a disk, writes what fits and then fails), and afterwards
// the file is byte for byte what it was, no other file is left, and the failure is reported.
TEST_F(TextFilesTest, AFullDiskLeavesTheFileAsItWas) {
    const std::string original = ElevenThousandBytes();
    const std::string text(12288, 'n');
    const std::string notWritten = "Die Datei C:\\A.TXT konnte nicht vollst\xE4ndig geschrieben werden.";
    const std::string tempNotWritten = "Die Hilfsdatei C:\\A.TMP konnte nicht vollst\xE4ndig geschrieben werden.";
    struct Case {
        std::string options;
        std::string description;
    };
    const Case cases[] = {
        {"L", tempNotWritten},       // the new content would have replaced the old
        {"A", notWritten},           // a line end, then half the text
        {"PO'11001'", notWritten},   // overwrites the last 100 bytes, then extends
        {"PO'20000'", notWritten},   // zeros up to byte 20000, then the text
        {"PO'1'", notWritten},       // overwrites everything, then extends
        {"Z'2'", tempNotWritten},    // a line edit, through the temporary file as ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        host.files = FakeFiles();
        host.shown.clear();
        host.files.Put("C:\\A.TXT", original);
        host.files.spaceLeft = 100;
        Run({"8\tC:\\A.TXT|" + text + "|" + c.options});
        EXPECT_TRUE(Content("C:\\A.TXT") == original) << Content("C:\\A.TXT").size() << " bytes";
        EXPECT_EQ(host.files.Files(), Texts{"C:\\A.TXT"});
        EXPECT_EQ(Messages(kWriteCaption), Texts{"Fehlschlag\r\n" + c.description});
    }
    // A file that did not exist is not left behind half written.
    host.files = FakeFiles();
    host.shown.clear();
    host.files.spaceLeft = 100;
    Run({"8\tC:\\NEU.TXT|" + text + "|"});
    EXPECT_TRUE(host.files.Files().empty());
    EXPECT_EQ(Messages(kWriteCaption),
              Texts{"Fehlschlag\r\nDie Datei C:\\NEU.TXT konnte nicht vollst\xE4ndig geschrieben werden."});
}

// Files whose flush fails once, after their writes went through (a disk that reports the loss
// only then); `truncateFails` makes putting the file back fail as well.
class FlushFailsInFront final : public InFrontOfFake {
public:
    using InFrontOfFake::InFrontOfFake;
    std::unique_ptr<OutputFile> OpenNew(const std::string& p) override { return Wrap(files_.OpenNew(p)); }
    std::unique_ptr<OutputFile> OpenAt(const std::string& p, uint64_t o) override { return Wrap(files_.OpenAt(p, o)); }
    bool truncateFails = false;

private:
    class Output final : public OutputFile {
    public:
        Output(std::unique_ptr<OutputFile> inner, FlushFailsInFront& owner) : inner_(std::move(inner)), owner_(owner) {}
        bool Write(std::string_view bytes) override { return inner_->Write(bytes); }
        bool Flush() override { return std::exchange(failed_, true) && inner_->Flush(); }
        bool Truncate(uint64_t length) override { return !owner_.truncateFails && inner_->Truncate(length); }
        bool Seek(uint64_t offset) override { return inner_->Seek(offset); }

    private:
        std::unique_ptr<OutputFile> inner_;
        FlushFailsInFront& owner_;
        bool failed_ = false;
    };
    std::unique_ptr<OutputFile> Wrap(std::unique_ptr<OutputFile> inner) {
        if (!inner) return nullptr;
        return std::make_unique<Output>(std::move(inner), *this);
    }
};

TEST_F(TextFilesTest, AFailedFlushIsTakenBack) {
    FlushFailsInFront failing(host.files);
    host.filesInFront = &failing;
    const std::string original = "eins\r\nzwei";
    const std::string notWritten = "Fehlschlag\r\nDie Datei C:\\A.TXT konnte nicht vollst\xE4ndig geschrieben werden.";
    struct Case {
        std::string statement;
        bool truncateFails;
        std::string after;
        std::string message;
    };
    const Case cases[] = {
        {"C:\\A.TXT|neu|A", false, original, notWritten},
        {"C:\\A.TXT|NEU|PO'9'", false, original, notWritten},  // covers "ei", then extends
        {"C:\\A.TXT|neu|L", false, original,
         "Fehlschlag\r\nDie Hilfsdatei C:\\A.TMP konnte nicht vollst\xE4ndig geschrieben werden."},
        {"C:\\NEU.TXT|neu|", false, "<fehlt>", "Fehlschlag\r\nDie Datei C:\\NEU.TXT konnte nicht vollst\xE4ndig geschrieben werden."},
        // When the file cannot be put back, the message says so.
        {"C:\\A.TXT|neu|A", true, original + "\r\nneu\r\n",
         "Fehlschlag\r\nDie Datei C:\\A.TXT konnte nicht vollst\xE4ndig geschrieben und nicht wiederhergestellt werden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        host.files = FakeFiles();
        host.shown.clear();
        host.files.Put("C:\\A.TXT", original);
        failing.truncateFails = c.truncateFails;
        Run({"8\t" + c.statement});
        const std::string written = c.statement.substr(0, c.statement.find('|'));
        EXPECT_EQ(Content(written), c.after);
        EXPECT_EQ(host.files.Files(), Texts{"C:\\A.TXT"});
        EXPECT_EQ(Messages(kWriteCaption), Texts{c.message});
    }
    host.filesInFront = nullptr;
}

} // namespace
} // namespace nudge::test
