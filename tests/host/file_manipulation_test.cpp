// Command 16: deleting, renaming and changing attributes of matching entries.
#include <gtest/gtest.h>

#include "files/file_manipulation.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

// One-letter names for the attribute bits, so the tables below stay readable.
constexpr uint32_t R = attr::kReadOnly;
constexpr uint32_t H = attr::kHidden;
constexpr uint32_t S = attr::kSystem;
constexpr uint32_t A = attr::kArchive;

// As the table shows, X, Y, Z and W (either case) or a letter followed by '+' set R, H, S and A. A
// plain R, H, S or A clears that bit, and so does a letter followed by '-'. A set that comes after
// a clear of the same bit cancels the clear and sets nothing ("RX" gives 0, 0). A clear always
// counts, even after a set ("XR" gives both). Repeats change nothing, and Q and K touch no
// attribute.
TEST(ManipulationOptions, SetsCancelClearsAndClearsAlwaysCount) {
    struct Case {
        std::string options;
        uint32_t set;
        uint32_t clear;
    };
    const Case cases[] = {
        {"X", R, 0},         {"R", 0, R},          {"R'+'", R, 0},      {"RX", 0, 0},
        {"XR", R, R},        {"HA", 0, H | A},     {"RR", 0, R},        {"xyzw", R | H | S | A, 0},
        {"S'-'", 0, S},      {"A'+'A", A, A},      {"XX", R, 0},        {"QK", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ManipulationRequest request = ParseManipulationOptions(c.options);
        EXPECT_EQ(request.change.set, c.set);
        EXPECT_EQ(request.change.clear, c.clear);
    }
    // Letters ignore case here too: lower-case "l" still asks for deletion.
    EXPECT_TRUE(ParseManipulationOptions("lq").remove);
    EXPECT_EQ(ParseManipulationOptions("N'B.TXT'").newName, "B.TXT");
}

class FileManipulationTest : public ScriptTest {
protected:
    // Content first, then the attributes, because Describe sets the attributes of an entry that
    // Put has already created.
    void Put(const std::string& path, uint32_t attributes) {
        host.files.Put(path, "inhalt");
        host.files.Describe(path, attributes, "", 0);
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (const auto& s : host.shown) out.push_back(s.caption);
        return out;
    }
};

// The set bits are applied before the clear bits, so "XR" on A ends as A. "RX" on A|R changes
// nothing because the X only cancelled the clear.
TEST_F(FileManipulationTest, AttributeChangesApplySetThenClear) {
    struct Case {
        uint32_t before;
        std::string options;
        uint32_t after;
    };
    const Case cases[] = {
        {A, "X", A | R},       {A | R, "R", A},       {A, "R'+'", A | R},   {A, "RX", A},
        {A | R, "RX", A | R},  {A, "XR", A},          {H | A | R, "HA", R}, {0, "YZ", H | S},
        {R | H | S | A, "RHSA", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Put("C:\\D\\A.TXT", c.before);
        Run({"16\tC:\\D\\A.TXT|" + c.options});
        EXPECT_EQ(host.files.AttributesOf("C:\\D\\A.TXT"), c.after);
    }
    EXPECT_TRUE(host.shown.empty());
}

// LEER.TMP is empty and goes. VOLL.TMP holds X and stays, which raises the single
// Abort/Retry/Ignore message whose text starts with its path. Ignore lets the script go on to
// print "weiter". C.TXT survives only because it does not match *.TMP.
TEST_F(FileManipulationTest, DeleteTakesReadOnlyHiddenAndSystemFilesAndOnlyEmptyDirectories) {
    Put("C:\\TEMP\\A.TMP", R);
    Put("C:\\TEMP\\B.TMP", H | S);
    Put("C:\\TEMP\\C.TXT", 0);
    host.files.PutDirectory("C:\\TEMP\\LEER.TMP");
    host.files.PutDirectory("C:\\TEMP\\VOLL.TMP");
    Put("C:\\TEMP\\VOLL.TMP\\X", 0);
    host.answers = {mb::kAnswerIgnore};
    Run({"16\tC:\\TEMP\\*.TMP|L", "40\tweiter"});
    EXPECT_FALSE(host.files.Has("C:\\TEMP\\A.TMP"));
    EXPECT_FALSE(host.files.Has("C:\\TEMP\\B.TMP"));
    EXPECT_FALSE(host.files.Has("C:\\TEMP\\LEER.TMP"));
    EXPECT_TRUE(host.files.Has("C:\\TEMP\\C.TXT"));
    EXPECT_TRUE(host.files.Has("C:\\TEMP\\VOLL.TMP\\X"));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].caption, "Fehler bei Dateimanipulation!");
    EXPECT_EQ(host.shown[0].text.rfind("C:\\TEMP\\VOLL.TMP\r\n", 0), 0u);
    EXPECT_EQ(host.shown[0].style, mb::kAbortRetryIgnore | mb::kIconStop);
    EXPECT_EQ(Printed(), (std::vector<std::string>{"weiter"}));
}

// Q asks once for the whole pattern before anything is deleted, and No leaves every match in
// place.
TEST_F(FileManipulationTest, AskingFirstDeletesOnlyAfterYes) {
    Put("C:\\TEMP\\A.TMP", 0);
    host.answers = {mb::kAnswerNo};
    Run({"16\tC:\\TEMP\\*.TMP|LQ"});
    EXPECT_TRUE(host.files.Has("C:\\TEMP\\A.TMP"));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\TEMP\\*.TMP\r\nwirklich l\xF6schen?");
    EXPECT_EQ(host.shown[0].caption, "L\xF6schen");
    EXPECT_EQ(host.shown[0].style, mb::kYesNo | mb::kIconStop);

    host.answers = {mb::kAnswerYes};
    // Command 25 with "Nein" would silence the failure messages, yet the question still appears,
    // which takes the count to 2.
    Run({"25\tNein", "16\tC:\\TEMP\\*.TMP|LQ"});  // the question does not depend on the switch
    EXPECT_FALSE(host.files.Has("C:\\TEMP\\A.TMP"));
    EXPECT_EQ(host.shown.size(), 2u);
}

// A bare new name keeps the entry in its own directory, and a full path moves it (here into C:\Z).
// Both renames clear the R|A attributes to 0.
TEST_F(FileManipulationTest, RenameGivesOneMatchItsNewNameWithoutAttributes) {
    Put("C:\\D\\A.TXT", R | A);
    host.files.PutDirectory("C:\\Z");
    Run({"16\tC:\\D\\A.TXT|N'B.TXT'"});
    ASSERT_TRUE(host.files.Has("C:\\D\\B.TXT"));
    EXPECT_EQ(host.files.AttributesOf("C:\\D\\B.TXT"), 0u);
    Run({"16\tC:\\D\\B.TXT|N'C:\\Z\\C.TXT'"});
    EXPECT_TRUE(host.files.Has("C:\\Z\\C.TXT"));
    EXPECT_FALSE(host.files.Has("C:\\D\\B.TXT"));
    EXPECT_TRUE(host.shown.empty());
}

// With two matches for one new name, the rename is refused before any entry is touched.
TEST_F(FileManipulationTest, RenameOfSeveralMatchesChangesNothing) {
    Put("C:\\D\\A.TXT", 0);
    Put("C:\\D\\B.TXT", 0);
    Run({"16\tC:\\D\\*.TXT|N'X.TXT'"});
    EXPECT_TRUE(host.files.Has("C:\\D\\A.TXT"));
    EXPECT_TRUE(host.files.Has("C:\\D\\B.TXT"));
    EXPECT_FALSE(host.files.Has("C:\\D\\X.TXT"));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Es k\xF6nnen nicht mehrere Dateien den selben Namen bekommen!");
    EXPECT_EQ(host.shown[0].caption, "Fehler");
}

// Renaming onto an existing file fails with the manipulation error, and the contents of both files
// prove neither was overwritten.
TEST_F(FileManipulationTest, RenameOntoAnExistingFileKeepsBoth) {
    host.files.Put("C:\\D\\A.TXT", "alt");
    host.files.Put("C:\\D\\B.TXT", "wichtig");
    host.answers = {mb::kAnswerIgnore};
    Run({"16\tC:\\D\\A.TXT|N'B.TXT'"});
    EXPECT_EQ(host.files.Bytes("C:\\D\\A.TXT"), "alt");
    EXPECT_EQ(host.files.Bytes("C:\\D\\B.TXT"), "wichtig");
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].caption, "Fehler bei Dateimanipulation!");
}

// A directory or drive without a file, however it is spelled, and a whole share.
TEST_F(FileManipulationTest, DirectoryOrDriveWithoutAFileIsRefused) {
    Put("C:\\DATEN\\A.TXT", 0);
    Put("C:\\DATEN\\DATEN", 0);  // what "C:\DATEN\." would have named as "C:\DATEN\" + its name
    Put("C:\\ARBEIT\\A.TXT", 0);
    host.files.PutDirectory("\\\\SRV\\SHARE");
    // Each spelling must be refused with every kind of change: delete, attribute, and rename.
    const std::string refused[] = {"C:\\DATEN\\", "C:",         "C:/",        "C:\\DATEN/", "C:\\DATEN\\..",
                                   "C:\\DATEN\\.", "C:/DATEN/.", "C:\\DATEN\\...", "\\\\?\\C:",  "\\\\SRV\\SHARE"};
    for (const std::string& path : refused) {
        for (const char* options : {"|L", "|X", "|N'NEU'"}) {
            SCOPED_TRACE(path + options);
            host.shown.clear();
            Run({"16\t" + path + options});
            ASSERT_EQ(host.shown.size(), 1u);
            EXPECT_EQ(host.shown[0].text, "Ung\xFCltiger Quellname:\r\n" + path);
            EXPECT_EQ(host.shown[0].caption, "Fehler");
        }
    }
    // All three files are still there afterwards, and C:\DATEN\DATEN kept attribute 0, so
    // "C:\DATEN\." was not read as that file.
    EXPECT_EQ(host.files.Files().size(), 3u);
    EXPECT_EQ(host.files.AttributesOf("C:\\DATEN\\DATEN"), 0u);
    EXPECT_TRUE(host.files.DirectoryExists("\\\\SRV\\SHARE"));

    host.shown.clear();
    // An empty source raises no message. With messages turned off by command 25, the refusal of
    // "C:\DATEN\" is silent as well.
    Run({"16\t|L", "25\tNein", "16\tC:\\DATEN\\|L"});
    EXPECT_TRUE(host.shown.empty());
}

// "/" separates like "\": the matches are changed in the directory they were listed in, not in
// the current directory of the drive.
TEST_F(FileManipulationTest, SlashesNameTheDirectoryTheyList) {
    Put("C:\\Q\\A.TXT", 0);
    Put("C:\\ARBEIT\\A.TXT", 0);  // the current directory of C:
    Run({"16\tC:/Q/*.TXT|L", "16\tC:/Q/../ARBEIT/A.TXT|X"});
    EXPECT_FALSE(host.files.Has("C:\\Q\\A.TXT"));
    EXPECT_EQ(host.files.AttributesOf("C:\\ARBEIT\\A.TXT"), R);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(FileManipulationTest, FailureAnswers) {
    Put("C:\\D\\A.TXT", 0);
    Put("C:\\D\\B.TXT", 0);
    host.files.FailOn("C:\\D\\A.TXT", FileFailure::InUse);

    // Retry after the other program let go succeeds.
    host.answers = {mb::kAnswerRetry};
    // The hook lifts the failure while the message is up, so the Retry answer finds A.TXT free.
    // Both files then get R, with just one message shown.
    host.onMessage = [&] { host.files.StopFailing("C:\\D\\A.TXT"); };
    Run({"16\tC:\\D\\*.TXT|X"});
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.files.AttributesOf("C:\\D\\A.TXT"), R);
    EXPECT_EQ(host.files.AttributesOf("C:\\D\\B.TXT"), R);

    // Abort stops before the next entry and stops the script.
    host.onMessage = nullptr;
    host.shown.clear();
    host.files.FailOn("C:\\D\\A.TXT", FileFailure::InUse);
    host.answers = {mb::kAnswerAbort};
    // A.TXT fails first and Abort stops the command. B.TXT keeps the R from the run above, which
    // shows it was never reached, and "nie" is not printed.
    Run({"16\tC:\\D\\*.TXT|R", "40\tnie"});
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.files.AttributesOf("C:\\D\\B.TXT"), R);
    EXPECT_TRUE(Printed().empty());

    // With messages off a failure passes silently and the next entry follows.
    host.shown.clear();
    // A.TXT still fails, since the failure was set again, but with messages off nothing is shown.
    // B.TXT then loses its R and the script prints "weiter".
    Run({"25\tNein", "16\tC:\\D\\*.TXT|R", "40\tweiter"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(host.files.AttributesOf("C:\\D\\B.TXT"), 0u);
    EXPECT_EQ(Printed(), (std::vector<std::string>{"weiter"}));
}

} // namespace
} // namespace nudge::test
