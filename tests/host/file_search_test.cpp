// Command 35: the first match of a tree search, or a label run per match.
#include <gtest/gtest.h>

#include "files/file_search.h"
#include "script_runner.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

// Fixture that builds a tree under C:\P: a plain file, a subdirectory with its own subdirectory, a
// hidden directory, a directory whose name starts with a dot, and a hidden and system file, so
// each case shows which of these the search enters or reports.
class FileSearchTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The fake lists in name order: A.INI, GEHEIM, SUB, Z.INI under C:\P.
        host.files.Put("C:\\P\\A.TXT", "");
        host.files.PutDirectory("C:\\P\\SUB");
        host.files.Put("C:\\P\\SUB\\TIEF.INI", "");
        host.files.PutDirectory("C:\\P\\SUB\\NOCH");
        host.files.Put("C:\\P\\SUB\\NOCH\\UNTEN.INI", "");
        host.files.PutDirectory("C:\\P\\GEHEIM");
        // Marks GEHEIM hidden, so VERSTECKT.INI inside it is never reported even though its name
        // matches.
        host.files.Describe("C:\\P\\GEHEIM", attr::kHidden, "", 0);
        host.files.Put("C:\\P\\GEHEIM\\VERSTECKT.INI", "");
        host.files.PutDirectory("C:\\P\\.GIT");
        host.files.Put("C:\\P\\.GIT\\CONFIG.INI", "");
        host.files.Put("C:\\P\\Z.INI", "");
        // Z.INI is both hidden and system, yet it is still the first match for *.INI.
        host.files.Describe("C:\\P\\Z.INI", attr::kHidden | attr::kSystem, "", 0);
    }
    // Reads the current value of a script variable from the runtime.
    std::string Var(const std::string& name) { return GetVariable(rt, name); }
};

TEST_F(FileSearchTest, FirstMatchIsDepthFirstAndEmptyWhenNothingMatches) {
    struct Case {
        std::string parameter;
        std::string result;
    };
    const Case cases[] = {
        {"X=C:\\P\\*.INI|", "C:\\P\\Z.INI"},               // hidden+system files are found, own level first
        {"X=C:\\P\\TIEF.INI|", "C:\\P\\SUB\\TIEF.INI"},
        {"X=C:\\P\\UNTEN.INI|", "C:\\P\\SUB\\NOCH\\UNTEN.INI"},
        {"X=C:\\P\\UNTEN.INI|U", ""},
        {"X=C:\\P\\VERSTECKT.INI|", ""},                    // hidden directories are not entered
        {"X=C:\\P\\CONFIG.INI|", ""},                       // nor ones beginning with "."
        {"X=C:\\P\\SUB|", ""},                              // directories only with V
        {"X=C:\\P\\SUB|V", "C:\\P\\SUB"},
        {"X=C:\\GIBTESNICHT\\*.*|", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        // X is set to "alt" before each search, so an empty expected result shows that command 35
        // overwrote X with nothing rather than leaving it untouched.
        Run({"22\tX=alt", "35\t" + c.parameter});
        EXPECT_EQ(Var("X"), c.result);
    }
}

// With no directory in the pattern, the search starts at the current drive's root.
TEST_F(FileSearchTest, PatternWithoutDirectorySearchesFromTheRoot) {
    host.files.Put("\\WIN.INI", "");  // the fake keeps the current drive's root as "\"
    Run({"35\tX=WIN.INI|"});
    EXPECT_EQ(Var("X"), "\\WIN.INI");
}

// The handler block after label GEFUNDEN prints X and returns with 45, once per match: Z.INI on
// its own level, then SUB, then SUB\NOCH. Only then does "danach" print, and command 6 jumps past
// the block. With S, each directory searched goes to a status line, which leaves out GEHEIM and
// .GIT.
TEST_F(FileSearchTest, LabelRunsOncePerMatchWithTheVariableSet) {
    Run({"35\tX=C:\\P\\*.INI|L'GEFUNDEN'S", "40\tdanach", "6\tEnde", "19\tGEFUNDEN", "40\t[X]", "45", "19\tEnde"});
    EXPECT_EQ(Printed(), (Texts{"C:\\P\\Z.INI", "C:\\P\\SUB\\TIEF.INI", "C:\\P\\SUB\\NOCH\\UNTEN.INI", "danach"}));
    EXPECT_EQ(host.statusLines, (Texts{"C:\\P\\", "C:\\P\\SUB\\", "C:\\P\\SUB\\NOCH\\"}));
}

// The handler sets DateiSucheAbbrechen to 1 after the first match. No further match is printed and
// "nie" is never reached, so the script ends as well. The variable keeps that 1.
TEST_F(FileSearchTest, CancelVariableStopsTheSearchAndTheScript) {
    Run({"22\tDateiSucheAbbrechen=7", "35\tX=C:\\P\\*.INI|L'GEFUNDEN'", "40\tnie", "6\tEnde", "19\tGEFUNDEN",
         "40\t[X]", "22\tDateiSucheAbbrechen=1", "45", "19\tEnde"});
    EXPECT_EQ(Printed(), (Texts{"C:\\P\\Z.INI"}));
    EXPECT_EQ(Var("DateiSucheAbbrechen"), "1");
}

// With V and *.*, the "." and ".." entries come back as matches ahead of the file A, each joined
// to the directory path.
TEST_F(FileSearchTest, WithDirectoriesDotEntriesCountAsMatches) {
    host.files.PutDirectory("C:\\Q");
    host.files.Put("C:\\Q\\A", "");
    Run({"35\tX=C:\\Q\\*.*|VUL'F'", "6\tEnde", "19\tF", "40\t[X]", "45", "19\tEnde"});
    EXPECT_EQ(Printed(), (Texts{"C:\\Q\\.", "C:\\Q\\..", "C:\\Q\\A"}));
}

} // namespace
} // namespace nudge::test
