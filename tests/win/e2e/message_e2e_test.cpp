// nudge.exe under Wine: message boxes as the user meets them, answered through the robot.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

// Timeout in milliseconds for each box to appear or close and for nudge.exe to end: 20000 ms is 20
// s.
constexpr DWORD kTimeout = 20000;

// One message box the script is expected to show. WaitForWindow finds it by caption, its message
// is compared with the last static text, the buttons are compared in order, and press is the
// caption that gets clicked.
struct Box {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // captions without "&"
    std::string press;
};

// Answers each box in turn after checking what it shows.
void Answer(NudgeProcess& nudge, const std::vector<Box>& boxes) {
    // Boxes are expected in the order given. A failed ASSERT returns from Answer only, so the
    // caller's later checks still run and report their own failures.
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.text);
        HWND window = robot::WaitForWindow(box.caption, kTimeout, nudge.Id());
        ASSERT_NE(window, nullptr) << "no box \"" << box.caption << "\"";
        // Only the last static text is compared, so any earlier static controls in the box go
        // unchecked.
        EXPECT_EQ(robot::StaticTexts(window).back(), box.text);
        std::vector<std::string> buttons;
        // Accelerator marks are stripped, so a caption such as "&Ja" compares as "Ja".
        for (const std::string& b : robot::ButtonCaptions(window)) buttons.push_back(robot::StripAccelerators(b));
        EXPECT_EQ(buttons, box.buttons);
        ASSERT_TRUE(robot::PressButton(window, box.press));
        // Waiting until the box has closed keeps the next WaitForWindow from finding this same box
        // again when two boxes share a caption, as "Frage" does twice below.
        ASSERT_TRUE(robot::WaitForWindowGone(window, kTimeout));
    }
}

TEST(MessageE2E, ButtonsCaptionsAnswersAndCancel) {
    ScratchDir dir;
    dir.Write("fragen.ngs", ScriptText("^Mein Skript\n"
                                       "3\tHallo¶Welt!|F3\n"
                                       "29\t|J\n19\tja\n17\n19\tnein\n18\n"
                                       "3\tWeiter?|3-\n"
                                       "19\tnach Abbrechen\n"
                                       "3\tDatei fehlt|ATAchtung, Datei fehlt\n"
                                       "3\tEnde?\n"
                                       "19\tnie\n"));
    NudgeProcess nudge(dir, "fragen.ngs");
    // The "¶" in the first box's text arrives as "\r\n". Nein leads the script to the label
    // "nein", Abbrechen on "Weiter?" still reaches "nach Abbrechen", and cancelling "Ende?" keeps
    // "nie" from being reached.
    Answer(nudge, {
                      {"Frage", Cp1252("Hallo\r\nWelt!"), {"Ja", "Nein", "Abbrechen"}, "Nein"},
                      {"Frage", "Weiter?", {"Ja", "Nein", "Abbrechen"}, "Abbrechen"},
                      {"Achtung, Datei fehlt", "Datei fehlt", {"OK", "Abbrechen"}, "OK"},
                      {"Achtung, Datei fehlt", "Ende?", {"OK", "Abbrechen"}, "Abbrechen"},
                  });
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (std::vector<std::string>{"nein", "nach Abbrechen"}));
}

TEST(MessageE2E, EveryButtonSet) {
    struct Case {
        const char* options;
        std::vector<std::string> buttons;
        const char* press;
    };
    const Case cases[] = {
        {"0-", {"OK"}, "OK"},
        {"1-", {"OK", "Abbrechen"}, "Abbrechen"},
        {"2-", {"Abbruch", "Wiederholen", "Ignorieren"}, "Ignorieren"},  // the platform's German labels
        {"3-", {"Ja", "Nein", "Abbrechen"}, "Abbrechen"},
        {"4-", {"Ja", "Nein"}, "Nein"},
        {"5-", {"Wiederholen", "Abbrechen"}, "Wiederholen"},
    };
    std::string script;
    std::vector<Box> boxes;
    for (const Case& c : cases) {
        // For case "1-" this writes "3\tSatz 1-|1-TSatz" and expects a box captioned "Satz"
        // showing "Satz 1-". The distinct texts let SCOPED_TRACE in Answer name the failing case.
        script += std::string("3\tSatz ") + c.options + "|" + c.options + "TSatz\n";
        boxes.push_back({"Satz", std::string("Satz ") + c.options, c.buttons, c.press});
    }
    script += "19\tEnde\n";
    ScratchDir dir;
    dir.Write("saetze.ngs", ScriptText(script));
    NudgeProcess nudge(dir, "saetze.ngs");
    Answer(nudge, boxes);
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"Ende"});  // "-" kept every Cancel harmless
}

} // namespace
} // namespace nudge::e2e
