/*
 * Checks how file-type lists are parsed and how the file and font choice statements build their
 * dialog requests and react to each dialog outcome. ParseFileTypes and FontStartSize are called
 * directly, while the dialog tests run short scripts through ScriptTest against the host's fake
 * common dialogs. Each case queues answers in fileAnswers or fontAnswers, runs, then reads back
 * the recorded requests and the variables. One TEST_F runs all its cases on a single fixture, so
 * every case clears the recorded requests and printout and resets its variables first.
 */
#include <gtest/gtest.h>

#include "files/choice_dialogs.h"
#include "script_runner.h"
#include "vars/variables.h"

namespace nudge {

// Lets EXPECT_EQ compare FileType values and vectors of them field by field. It is declared in
// namespace nudge so that argument-dependent lookup finds it.
bool operator==(const FileType& a, const FileType& b) {
    return a.description == b.description && a.pattern == b.pattern;
}

// File types in failure messages as {description, pattern}.
void PrintTo(const FileType& type, std::ostream* out) { *out << "{" << type.description << ", " << type.pattern << "}"; }

namespace test {
namespace {

using Types = std::vector<FileType>;

// An empty list, or one made only of empty parts, turns into this single entry.
const FileType kAllFiles{"Alle Dateien", "*.*"};

// "\\" separates entries and the first "=" separates description from pattern. An entry without
// "=" serves as both, and spaces around each part are trimmed.
TEST(ParseFileTypes, EntriesPairsAndEmptyParts) {
    struct Case {
        std::string list;
        Types types;
    };
    const Case cases[] = {
        {"Texte=*.TXT\\Alle=*.*", {{"Texte", "*.TXT"}, {"Alle", "*.*"}}},
        {"*.BMP;*.GIF", {{"*.BMP;*.GIF", "*.BMP;*.GIF"}}},
        {"", {kAllFiles}},
        {" Bilder = *.BMP \\  *.GIF ", {{"Bilder", "*.BMP"}, {"*.GIF", "*.GIF"}}},
        // Empty parts never reach the dialog: each would end its list of pairs early.
        {"=\\=*.TXT\\", {{"*.TXT", "*.TXT"}}},
        {"Leer=\\Text=*.TXT", {{"Text", "*.TXT"}}},
        {"\\\\\\", {kAllFiles}},
        {" = ", {kAllFiles}},
        {"a=b=c", {{"a", "b=c"}}},  // the first "=" separates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(ParseFileTypes(c.list), c.types);
    }
}

// Builds "T0=*.0\\T1=*.1\\…\\T999=*.999": only entries after the first get the separator, so no
// empty part arises. The size and the first and last entries show that nothing is capped or
// reordered.
TEST(ParseFileTypes, AThousandEntriesKeepTheirOrder) {
    std::string list;
    for (int i = 0; i < 1000; ++i) list += (i > 0 ? "\\T" : "T") + std::to_string(i) + "=*." + std::to_string(i);
    const Types types = ParseFileTypes(list);
    ASSERT_EQ(types.size(), 1000u);
    EXPECT_EQ(types[0], (FileType{"T0", "*.0"}));
    EXPECT_EQ(types[999], (FileType{"T999", "*.999"}));
}

// ScriptTest supplies rt, host, Run and Printed, and dialogs is only a shorter name for the host's
// fake.
class ChoiceDialogTest : public ScriptTest {
protected:
    FakeCommonDialogs& dialogs = host.commonDialogs;
};

TEST_F(ChoiceDialogTest, FileDialogOptions) {
    struct Case {
        std::string statement;
        std::string title;
        std::string fileName;
        Types types;
        bool mustExist;
        bool save;
    };
    // Checks that a 10000-character title reaches the dialog uncut.
    const std::string longTitle(10000, 't');
    const Case cases[] = {
        {"X=", "Datei w\xE4hlen", "", {}, false, false},
        {"X=T'Bitte Datei'E'Texte=*.TXT\\Alle=*.*'C", "Bitte Datei", "", {{"Texte", "*.TXT"}, {"Alle", "*.*"}}, false, false},
        {"X=s", "Datei w\xE4hlen", "", {}, false, true},
        {"X=MV'C:\\A.TXT'", "Datei w\xE4hlen", "C:\\A.TXT", {}, true, false},
        {"X=E''", "Datei w\xE4hlen", "", {kAllFiles}, false, false},
        {"X=E'*.A'E'*.B'", "Datei w\xE4hlen", "", {{"*.B", "*.B"}}, false, false},  // the later E wins
        {"X=QZ9T'a'", "a", "", {}, false, false},                                    // other letters are ignored
        {"X=T''", "", "", {}, false, false},
        {"X=T'" + longTitle + "'", longTitle, "", {}, false, false},
        // The values are expanded once more: the loop gives "[WER]", the option "Anna".
        {"X=T'[ZEIGER]'V'[ZEIGER].TXT'", "Anna", "Anna.TXT", {}, false, false},
        // A preset longer than the dialog's name buffer is dropped.
        {"X=V'" + std::string(40000, 'v') + "'", "Datei w\xE4hlen", "", {}, false, false},
        {"X=V'" + std::string(kLongestPresetFileName, 'v') + "'", "Datei w\xE4hlen",
         std::string(kLongestPresetFileName, 'v'), {}, false, false},
    };
    // ZEIGER holds the name of another variable, so the case using it shows a second expansion of
    // the option values.
    SetVariable(rt, "ZEIGER", "[WER]");
    SetVariable(rt, "WER", "Anna");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.substr(0, 60));
        dialogs.fileRequests.clear();
        // One Chosen answer is queued so every dialog returns; this test judges only the request.
        dialogs.fileAnswers = {{DialogOutcome::Chosen, "C:\\X.TXT"}};
        Run({"24\t" + c.statement});
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        const FileDialogRequest& r = dialogs.fileRequests[0];
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.fileName, c.fileName);
        EXPECT_EQ(r.types, c.types);
        EXPECT_EQ(r.mustExist, c.mustExist);
        EXPECT_EQ(r.save, c.save);
        // The initial directory stays the same whatever options the statement gives.
        EXPECT_EQ(r.initialDirectory, "C:\\ARBEIT");
    }
}

// The statement's answer decides both X and whether the following print statement runs. That print
// is how goesOn is observed.
TEST_F(ChoiceDialogTest, FileDialogAnswers) {
    struct Case {
        std::string statement;
        std::vector<FileDialogAnswer> answers;
        std::string value;    // X afterwards
        bool goesOn;          // the next statement runs
        size_t shown;         // how often the dialog showed
    };
    const FileDialogAnswer chosen{DialogOutcome::Chosen, "C:\\ARBEIT\\zwei \xE4.txt"};
    const FileDialogAnswer cancelled{DialogOutcome::Cancelled, {}};
    const FileDialogAnswer invalid{DialogOutcome::InvalidFileName, {}};
    const FileDialogAnswer failed{DialogOutcome::Failed, {}};
    // With a cancel, C or c empties X and goes on, while S keeps X and stops the script. A failure
    // keeps X and goes on. A refused preset is retried once with an empty name, and a second
    // refusal keeps X and goes on.
    const Case cases[] = {
        {"X=C", {chosen}, "C:\\ARBEIT\\zwei \xE4.txt", true, 1},
        {"X=", {chosen}, "C:\\ARBEIT\\zwei \xE4.txt", true, 1},
        {"X=C", {cancelled}, "", true, 1},
        {"X=c", {cancelled}, "", true, 1},
        {"X=S", {cancelled}, "alt", false, 1},
        {"X=", {failed}, "alt", true, 1},
        {"X=C", {failed}, "alt", true, 1},
        // A refused preset: once more with an empty name, and only once.
        {"X=V'C:\\<A>.TXT'", {invalid, chosen}, "C:\\ARBEIT\\zwei \xE4.txt", true, 2},
        {"X=V'C:\\<A>.TXT'", {invalid, cancelled}, "alt", false, 2},
        {"X=V'C:\\<A>.TXT'C", {invalid, cancelled}, "", true, 2},
        {"X=V'C:\\<A>.TXT'", {invalid, invalid, chosen}, "alt", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement + " / " + std::to_string(c.answers.size()) + " answers");
        Printed().clear();
        dialogs.fileRequests.clear();
        dialogs.fileAnswers.assign(c.answers.begin(), c.answers.end());
        SetVariable(rt, "X", "alt");
        Run({"24\t" + c.statement, "40\tweiter"});
        EXPECT_EQ(GetVariable(rt, "X"), c.value);
        EXPECT_EQ(Printed(), c.goesOn ? std::vector<std::string>{"weiter"} : std::vector<std::string>{});
        ASSERT_EQ(dialogs.fileRequests.size(), c.shown);
        // For a retry, the first request carried the preset and the second an empty name.
        if (c.shown == 2) {
            EXPECT_EQ(dialogs.fileRequests[0].fileName, "C:\\<A>.TXT");
            EXPECT_EQ(dialogs.fileRequests[1].fileName, "");
        }
    }
}

// The size is given in tenths of a point. "8,25" is 82.5 tenths and gives 83, and "2*6" counts as
// 12. Text that is not a number, and sizes like 0, -5, 1E9 or 0,01, fall back to 100.
TEST_F(ChoiceDialogTest, FontStartSize) {
    struct Case {
        std::string size;  // Schriftgröße before the dialog
        int tenths;
    };
    const Case cases[] = {
        {"", 100}, {"12", 120}, {"10,5", 105}, {"2*6", 120}, {"8,25", 83},
        {"abc", 100}, {"0", 100}, {"-5", 100}, {"1E9", 100}, {"0,01", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        SetVariable(rt, kFontSizeVariable, c.size);
        EXPECT_EQ(FontStartSize(rt), c.tenths);
    }
}

// The statement text is "title|face", where the face may be left out. A chosen font writes its
// face to F and its size in points to Schriftgröße, with a decimal comma. For example 105 tenths
// becomes "10,5" and 60 tenths becomes "6". A cancel keeps both variables and stops the script; a
// failure keeps both and goes on.
TEST_F(ChoiceDialogTest, FontDialogRequestAndAnswers) {
    struct Case {
        std::string statement;
        std::vector<FontDialogAnswer> answers;
        std::string title, face;      // what the dialog was asked
        std::string value, size;      // F and Schriftgröße afterwards
        bool goesOn;
    };
    const Case cases[] = {
        {"F=Schriftart w\xE4hlen|Liberation Sans", {{DialogOutcome::Chosen, "Liberation Serif", 120}},
         "Schriftart w\xE4hlen", "Liberation Sans", "Liberation Serif", "12", true},
        {"F=Titel|Arial", {{DialogOutcome::Chosen, "Arial", 105}}, "Titel", "Arial", "Arial", "10,5", true},
        {"F=Nur Titel", {{DialogOutcome::Chosen, "C059", 60}}, "Nur Titel", "", "C059", "6", true},
        {"F=Titel|Arial", {{DialogOutcome::Cancelled, {}, 0}}, "Titel", "Arial", "alt", "9", false},
        {"F=Titel|Arial", {{DialogOutcome::Failed, {}, 0}}, "Titel", "Arial", "alt", "9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Printed().clear();
        dialogs.fontRequests.clear();
        dialogs.fontAnswers.assign(c.answers.begin(), c.answers.end());
        SetVariable(rt, "F", "alt");
        // A size of "9" before each run is why every request expects 90 tenths.
        SetVariable(rt, kFontSizeVariable, "9");
        Run({"49\t" + c.statement, "40\tweiter"});
        ASSERT_EQ(dialogs.fontRequests.size(), 1u);
        EXPECT_EQ(dialogs.fontRequests[0].title, c.title);
        EXPECT_EQ(dialogs.fontRequests[0].faceName, c.face);
        EXPECT_EQ(dialogs.fontRequests[0].tenthsOfPoint, 90);
        EXPECT_EQ(GetVariable(rt, "F"), c.value);
        EXPECT_EQ(GetVariable(rt, kFontSizeVariable), c.size);
        EXPECT_EQ(Printed(), c.goesOn ? std::vector<std::string>{"weiter"} : std::vector<std::string>{});
    }
}

} // namespace
} // namespace test
} // namespace nudge
