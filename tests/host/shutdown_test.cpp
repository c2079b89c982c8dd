/*
 * Tests command 21, which asks the host to end the session, through the fake host: the text before
 * "|" is an optional question, and the capital letters after it choose between exiting and
 * suspending. The fake records each request in host.shutdown.calls, and host.shown holds every
 * message box. When a request succeeds, the program ends by running the script's Programm_Abbruch
 * handler. When a request is refused or the question is cancelled, the script carries on.
 */
#include <gtest/gtest.h>

#include "core/end_program.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

class ShutdownTest : public ScriptTest {};

TEST_F(ShutdownTest, OptionLettersChooseTheOperation) {
    struct Case {
        const char* text;
        Texts calls;
    };
    // Each case lists the recorded calls. "privilege" always comes before an exit, then the number
    // passed to exit or suspend.
    const Case cases[] = {
        {"|", {"privilege", "exit 1"}},
        {"|b", {"privilege", "exit 1"}},         // lower case is no option
        {"|XYZ", {"privilege", "exit 1"}},       // other letters shut down
        {"|B", {"privilege", "exit 2"}},
        {"|RB", {"privilege", "exit 2"}},        // B overrides R
        {"|R", {"exit 0"}},                      // logging off needs no privilege
        {"|S", {"suspend 0"}},
        {"|SH", {"suspend 1"}},                  // H overrides S
        {"|BS", {"suspend 0"}},
        {"|HR", {"suspend 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one fixture, so the recorders are emptied before each run.
        host.shutdown.calls.clear();
        Printed().clear();
        // The previous case ended the program, so the flag is cleared before the next Run.
        rt.endingProgram = false;  // a fresh program each time
        // Once the system took the request the program ends, announcing it to the script.
        Run({std::string("21\t") + c.text, "40\tweiter", "19\tProgramm_Abbruch", "40\tEnde", "45"});
        // The fake accepts every request here, so no message box may appear.
        EXPECT_EQ(host.shutdown.calls, c.calls);
        EXPECT_EQ(Printed(), Texts{"Ende"});
        EXPECT_TRUE(host.shown.empty());
    }
}

// The question appears in an OK/Cancel box with a stop icon and the fixed caption "Wirklich?".
// Cancel skips the request entirely, so no privilege call is made either.
TEST_F(ShutdownTest, QuestionComesFirstAndOnlyOkGoesOn) {
    host.answers = {mb::kAnswerCancel};
    Run({"21\tWindows jetzt herunterfahren?|B", "40\tweiter"});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Windows jetzt herunterfahren?");
    EXPECT_EQ(host.shown[0].caption, "Wirklich?");
    EXPECT_EQ(host.shown[0].style, mb::kOkCancel | mb::kIconStop);
    EXPECT_TRUE(host.shutdown.calls.empty());
    EXPECT_EQ(Printed(), Texts{"weiter"});

    host.answers = {mb::kAnswerOk};
    Run({"21\tWindows jetzt herunterfahren?|B", "40\tweiter"});
    EXPECT_EQ(host.shutdown.calls, (Texts{"privilege", "exit 2"}));
}

TEST_F(ShutdownTest, RefusalsAreReportedAndTheScriptGoesOn) {
    // A refused suspend shows an error box whose text starts with a fixed line, and the script
    // continues.
    host.shutdown.suspendSucceeds = false;
    Run({"21\t|S", "40\tweiter"});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].caption, "Fehler bei Windows beenden");
    EXPECT_EQ(host.shown[0].text.rfind("Standby/Ruhezustand nicht m\xF6glich\r\n", 0), 0u);
    EXPECT_EQ(Printed(), Texts{"weiter"});

    // A refused shutdown is no shutdown: the system's reason is shown, the script goes on.
    host.shown.clear();
    Printed().clear();
    host.shutdown.exitSucceeds = false;
    Run({"21\t|B", "40\tweiter"});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].caption, "Fehler bei Windows beenden");
    EXPECT_NE(host.shown[0].text.find("Zugriff verweigert"), std::string::npos);
    EXPECT_EQ(Printed(), Texts{"weiter"});

    // Abort in the error message ends the program.
    host.answers = {mb::kAnswerAbort};
    // Both "|R" (exit 0) and the refusal still hold. Answering Abort in the error box ends the
    // program before "nicht" is printed, and Printed keeps "weiter" from the earlier run because
    // it was not cleared.
    Run({"21\t|R", "40\tnicht"});
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

// Cleanup deletes every extracted file and the temporary file, calls each end hook once, sets the
// abort flag and turns events off.
TEST_F(ShutdownTest, SessionEndCleansUpWithoutScriptCode) {
    host.files.Put("C:\\TEMP\\EMB1.TMP", "x");
    host.files.Put("C:\\TEMP\\TEMPDATEI.TMP", "y");
    rt.extractedFiles.push_back("C:\\TEMP\\EMB1.TMP");
    rt.tempDateiFile = "C:\\TEMP\\TEMPDATEI.TMP";
    int iconRemoved = 0;
    int portClosed = 0;
    rt.endHooks.removeTaskbarIcon = [&] { ++iconRemoved; };
    rt.endHooks.closeSerialPort = [&] { ++portClosed; };
    CleanUpForSessionEnd(rt);
    EXPECT_FALSE(host.files.Has("C:\\TEMP\\EMB1.TMP"));
    EXPECT_FALSE(host.files.Has("C:\\TEMP\\TEMPDATEI.TMP"));
    EXPECT_EQ(iconRemoved, 1);
    EXPECT_EQ(portClosed, 1);
    EXPECT_TRUE(rt.values.abort);
    EXPECT_FALSE(rt.values.eventsEnabled);
}

} // namespace
} // namespace nudge::test
