// ngs check on small scripts: each finding once, with its statement number and the script line,
// and nothing on what the runtime runs as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ngs/check_script.h"
#include "ngs/commands.h"
#include "ngs/source_text.h"

namespace nudge::test {
namespace {
using namespace nudge::author;

// Statement is the zero-based index of the statement in the script; error is false for a warning.
struct Expected {
    bool error;
    int statement;
    const char* message;  // a piece of the message
};

// This message piece marks the findings for variables read but never written. Check drops those
// findings, and the second test keeps only them.
constexpr const char* kUnwritten = "nirgends gesetzt";

// Parses the source text and expects success. firstLine reports which source line holds the first
// statement, which CheckScript needs to name lines.
std::vector<Finding> CheckAll(const std::string& source, int& firstLine) {
    ParsedSource parsed;
    int faultLine = 0;
    std::string fault;
    EXPECT_TRUE(ReadSource(source, parsed, faultLine, fault)) << fault;
    firstLine = parsed.firstScriptLine;
    return CheckScript(parsed.image, parsed.firstScriptLine);
}

// The findings but the unwritten variables, which the small scripts below have plenty of; they
// have a table of their own.
std::vector<Finding> Check(const std::string& source, int& firstLine) {
    // Erase-remove drops every finding whose message contains kUnwritten, keeping the others in
    // their order.
    std::vector<Finding> found = CheckAll(source, firstLine);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const Finding& f) { return f.message.find(kUnwritten) != std::string::npos; }),
                found.end());
    return found;
}

TEST(NgsCheck, FindingsOnSmallScripts) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<Expected> findings;
    };
    // In the clean script, disabled lines ("-- ") give no finding even where they jump to a
    // missing label. The jump to [ziel] is computed, so it is not checked. A line without a code,
    // such as "Hallo", is reported as code 0. Label names match without regard to case but with
    // trailing spaces, so "DA" finds "da" while "da " does not.
    const Case cases[] = {
        {"a clean script with every structure", "^T\n°2,0\n:a.txt\n19\tStart\n29\t[x]=1\n3\tja\n17\t\n3\tnein\n18\n"
                                               "33\t|Z'i'S'1'E'3'\n5\tB'[i]=2'S\n34\n44\tUp\n6\tEnde|[i]>3|\n3\tweiter\n"
                                               "19\tUp\n45\n19\tEnde\n-- 77\tabgeschaltet\n-- 6\tNirgends\n6\t[ziel]\n",
         {}},
        {"code outside the table", "3\ta\n0\tnichts\n99\tx\nHallo\n3\tb\n",
         {{true, 1, "Befehlscode 0"}, {true, 2, "Befehlscode 99"}, {true, 3, "Befehlscode 0"}}},
        {"code 9 is the old message box", "9\tAlt|x\n", {}},
        {"code-0 lines at the end are dropped by the loader", "3\ta\n0\n0\n", {}},
        {"jump and call to missing labels", "6\tWeg|[a]=1\n44\tauch weg|[a]=1\n19\tda\n6\tDA|[a]=1\n6\tda |[a]=1\n",
         {{true, 0, "Sprungmarke \"Weg\" gibt es nicht"}, {true, 1, "Unterprogramm \"auch weg\""},
          {true, 4, "Sprungmarke \"da \""}}},
        {"a disabled label is not found", "-- 19\tZiel\n6\tZiel\n", {{true, 1, "\"Ziel\" gibt es nicht"}}},
        {"blocks without their partner", "18\n29\t1\n29\t1\n18\n",
         {{true, 0, "Blockende (18) ohne Blockanfang"}, {true, 1, "Blockanfang (29) ohne Blockende"}}},
        {"loops without their partner", "34\n33\t|E'3'\n-- 34\n",
         {{true, 0, "Schleifenende (34) ohne Schleifenanfang"}, {true, 1, "Schleifenanfang (33) ohne Schleifenende"}}},
        {"an open bracket in an expanded text", "3\tWert [x\n1\tKommentar [x\n22\ta=[b\n3\t[a] und [b]\n",
         {{true, 0, "\"[\" ohne \"]\""}}},
        {"unknown option letters", "5\tB'1'Q\n33\t|Z'i'X'1'\n34\n6\tZ|[a]=1|J\n6\tZ|[a]=1|R\n19\tZ\n",
         {{false, 0, "Option \"Q\""}, {false, 1, "Option \"X\""}, {false, 4, "Option \"R\""}}},
        {"option letters where each command finds them",
         "3\tHallo|IQT'Titel XYZ' XYZ\n3\tnur Text ohne Optionen\n8\ta.txt|Text mit Q\n8\ta.txt|Text|AQ\n"
         "24\tDatei=VK'x'\n39\t|1\n38\tKnopf|XG'1'Q\n22\ta=1|UW\n12\ta|b|[opt]Q\n",
         {{false, 0, "Option \"Q\""}, {false, 3, "Option \"Q\""}, {false, 4, "Option \"K\""},
          {false, 5, "Option \"1\""}, {false, 7, "Option \"W\""}}},
        {"DDE client and Program Manager options",
         "48\tx|X'S'T'T'I'i'REPK\n48\tx|X'S'Q\n43\ta|b|c|d|IG\n43\ta|b|c||Z\n43\ta|b|Z\n",
         {{false, 1, "Befehl 48 kennt die Option \"Q\""}, {false, 3, "Befehl 43 kennt die Option \"Z\""}}},
        {"a label defined twice", "19\tStart\n3\ta\n19\tSTART\n19\t[n]\n19\t[n]\n",
         {{false, 2, "gibt es schon in Anweisung 0"}}},
        {"statements after an unconditional end", "6\tE\n3\tnie\n3\tnie\n19\tE\n44\tE|[a]=1\n3\tja\n45\n3\tnie\n17\t\n3\tja\n",
         {{false, 1, "nie ausgeführt"}, {false, 7, "nie ausgeführt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int firstLine = 0;
        const std::vector<Finding> found = Check(c.source, firstLine);
        // The count is compared first, printing the first message on a mismatch. The findings must
        // then match in the listed order.
        ASSERT_EQ(found.size(), c.findings.size()) << (found.empty() ? "" : found[0].message);
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].error, c.findings[i].error) << found[i].message;
            EXPECT_EQ(found[i].statement, c.findings[i].statement) << found[i].message;
            // The expected message is only a piece of the real one.
            EXPECT_NE(found[i].message.find(c.findings[i].message), std::string::npos) << found[i].message;
        }
    }
}

TEST(NgsCheck, VariablesReadButNeverWritten) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::pair<int, const char*>> unwritten;  // statement, name
    };
    // Names are compared without regard to case: "Nmae" and "nmae" give one finding, spelled as at
    // its first read. "Zahl§0.00" reads the same variable as "Zahl", so Zahl is reported once, at
    // statement 2.
    const Case cases[] = {
        {"each unwritten name once, at its first read, as written",
         "3\t[Nmae] und [nmae]\n22\tName=x\n3\t[Name] [Zahl§0.00] [Zahl]\n", {{0, "Nmae"}, {2, "Zahl"}}},
        {"writes anywhere in the script count, also behind the read",
         "3\t[a][b][c][d][e][f$]\n22\ta=1|U\n10\tb=Frage|Titel\n7\tc=abc|P'1'\n27\td=x.ini|S|E\n35\te\n"
         "22\tf$=[roh]\n",
         {}},
        {"a disabled write does not count, a disabled read is not reported",
         "3\t[a]\n-- 22\ta=1\n-- 3\t[b]\n", {{0, "a"}}},
        {"loop counters and swapped names are written", "33\t|Z'i'S'1'E'3'\n3\t[i]\n34\n55\tTQ'x'Z'y'\n3\t[x][y]\n",
         {}},
        {"system names, groups and environment variables are not variables",
         "3\t[DATUM] [Hex 255] [DATEI.GRÖSSE c:\\a] [BILDSCHIRM.BREITE] [%PATH%] [Anzeige.MausX]\n",
         {}},
        {"names the runtime writes for handlers", "3\t[AktivesFenster] [DropDateiname] [Status_KeinAbbruch] [SoundSpieldauer]\n", {}},
        {"references inside references and brackets that hold no name are passed over",
         "22\tFeld[i]=1\n3\t[Feld[i]] [i] [Öffnen(1)] [a+b]\n", {{0, "i"}}},
        {"a name built from references may be any name with its written start",
         "22\tWert[n]=1\n3\t[Wert1] [Wert_x] [Anders]\n", {{0, "n"}, {1, "Anders"}}},
        {"an unexpanded value of a $-name reads nothing", "22\tz$=[nie]\n3\t[z$]\n", {}},
        {"other scripts and script code can set any variable", "3\t[a]\n53\tx|andere.ngs|Start\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int firstLine = 0;
        std::vector<Finding> found = CheckAll(c.source, firstLine);
        // The reverse filter of Check: only the unwritten-variable findings stay.
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](const Finding& f) { return f.message.find(kUnwritten) == std::string::npos; }),
                    found.end());
        ASSERT_EQ(found.size(), c.unwritten.size()) << (found.empty() ? "" : found[0].message);
        for (size_t i = 0; i < found.size(); ++i) {
            // Unwritten variables are always warnings, and the message quotes the name.
            EXPECT_FALSE(found[i].error);
            EXPECT_EQ(found[i].statement, c.unwritten[i].first);
            EXPECT_NE(found[i].message.find(std::string("\"") + c.unwritten[i].second + "\""), std::string::npos)
                << found[i].message;
        }
    }
}

TEST(NgsCheck, FindingsNameTheFileLineBehindHeaderLines) {
    int firstLine = 0;
    const std::vector<Finding> found = Check("⟦UTF-8⟧\n^Titel\n°2,0\n3\tok\n99\tx\n", firstLine);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].statement, 1);
    EXPECT_EQ(found[0].line, 5);  // the fifth line of the source
    EXPECT_EQ(FormatFinding("a.ngt", found[0]), "a.ngt:5: Fehler: Anweisung 1: Befehlscode 99 gibt es nicht (erlaubt sind 1 bis 56)");
}

TEST(NgsCheck, MoreStatementsThanTheRuntimeReadsIsOneError) {
    std::string source;
    for (int i = 0; i < 40000; ++i) source += "1\tx\n";
    int firstLine = 0;
    // 40000 statements give a single finding, at index 32001, the first statement past what the
    // runtime reads.
    const std::vector<Finding> found = Check(source, firstLine);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].error);
    EXPECT_EQ(found[0].statement, 32001);
    EXPECT_NE(found[0].message.find("mehr als 32001 Anweisungen"), std::string::npos);
}

// Authors use the exit code in their builds: 1 with an error, 0 with warnings only, 2 for a
// command line ngs does not understand.
TEST(NgsCheck, ExitCodeTellsWhetherThereWasAnError) {
    // Real files in a temp folder. RunNgs takes the arguments without a program name and returns
    // the exit code.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ngs_check_exit_code";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "fehler.ngs", std::ios::binary) << "6\tNirgends\r\n";
    // A label defined twice, differing only in case, is only a warning, so the exit code is 0.
    std::ofstream(dir / "warnung.ngt", std::ios::binary) << "19\ta\n19\tA\n";
    EXPECT_EQ(RunNgs({"check", (dir / "fehler.ngs").string()}), 1);
    EXPECT_EQ(RunNgs({"check", (dir / "warnung.ngt").string()}), 0);
    // A missing file counts as an error (1), not as a command-line fault (2).
    EXPECT_EQ(RunNgs({"check", (dir / "fehlt.ngs").string()}), 1);
    EXPECT_EQ(RunNgs({"check"}), 2);
    EXPECT_EQ(RunNgs({"pruefen", (dir / "fehler.ngs").string()}), 2);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace nudge::test
