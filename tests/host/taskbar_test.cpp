// Command 56 over the fake taskbar: how the text splits into tooltip, options and icon file,
// what the icon's picture is, and the labels the icon's notifications run.
#include <gtest/gtest.h>

#include <functional>

#include "core/events.h"
#include "script_runner.h"
#include "shell/taskbar_command.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

class TaskbarTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host.dialogs.pictureFiles["C:\\B\\UHR.ICO"] = {picture_type::kIcon, 480, 480, 90};
        host.dialogs.pictureFiles["C:\\B\\ANDERE.ICO"] = {picture_type::kIcon, 480, 480, 91};
        host.dialogs.pictureFiles["C:\\B\\BILD.BMP"] = {picture_type::kBitmap, 480, 480, 92};
        host.files.Put("C:\\B\\UHR.ICO", "x");
        host.files.Put("C:\\B\\ANDERE.ICO", "x");
        host.files.Put("C:\\B\\BILD.BMP", "x");
        host.files.Put("C:\\B\\KAPUTT.ICO", "x");
    }
    // The calls one command makes, starting with no icon shown; the removal at program end is
    // left out (SecondShowChangesOnlyTheTooltip sees it).
    Texts Calls(const std::string& text) {
        host.taskbar.calls.clear();
        host.taskbar.shown = false;
        std::function<void()> removeAtEnd = std::move(rt.endHooks.removeTaskbarIcon);
        rt.endHooks.removeTaskbarIcon = nullptr;
        Run({"56\t" + text});
        rt.endHooks.removeTaskbarIcon = std::move(removeAtEnd);
        return host.taskbar.calls;
    }
};

TEST_F(TaskbarTest, SplitsTooltipOptionsAndIconFile) {
    const std::string runtimeIcon = std::to_string(host.dialogs.runtimeIcon.handle);
    struct Case {
        const char* text;
        Texts calls;
    };
    const Case cases[] = {
        {"Mein Programm|E", {"show " + runtimeIcon + " Mein Programm"}},
        {"Mein Programm|e", {"show " + runtimeIcon + " Mein Programm"}},
        {"Mein Programm|E|C:\\B\\UHR.ICO", {"show 90 Mein Programm"}},
        // The tooltip is not trimmed; umlauts pass as they are.
        {"  Gr\xFC\xDF" "e  |E", {"show " + runtimeIcon + "   Gr\xFC\xDF" "e  "}},
        // An empty part before the last one: the last part is the options.
        {"Tip||E", {"show " + runtimeIcon + " Tip"}},
        // Anything but a loadable ".ICO" gives the runtime's icon.
        {"Tip|E|C:\\B\\BILD.BMP", {"show " + runtimeIcon + " Tip"}},
        {"Tip|E|C:\\B\\FEHLT.ICO", {"show " + runtimeIcon + " Tip"}},
        {"Tip|E|C:\\B\\KAPUTT.ICO", {"show " + runtimeIcon + " Tip"}},
        // Without E the icon goes.
        {"|", {"remove"}},
        {"Mein Programm", {"remove"}},
        {"Mein Programm|X|C:\\B\\UHR.ICO", {"remove"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Calls(c.text), c.calls);
    }
}

TEST_F(TaskbarTest, LongTooltipCutTo63Characters) {
    const std::string tip(80, 'x');
    EXPECT_EQ(Calls(tip + "|E"), Texts{"show " + std::to_string(host.dialogs.runtimeIcon.handle) + " " + tip.substr(0, 63)});
}

TEST_F(TaskbarTest, SecondShowChangesOnlyTheTooltip) {
    Run({"56\tMein Programm|E|C:\\B\\UHR.ICO", "56\tNeuer Text|E|C:\\B\\ANDERE.ICO"});
    // The program end that follows the run removes the icon.
    EXPECT_EQ(host.taskbar.calls, (Texts{"show 90 Mein Programm", "tip Neuer Text", "remove"}));
    // The second icon file is not even loaded.
    EXPECT_EQ(host.dialogs.temp.handle, 90u);
}

TEST_F(TaskbarTest, NotificationsRunTheirLabelsLater) {
    const Texts labels = {"Taskleiste_MaustasteLinks_unten",    "Taskleiste_MaustasteLinks_oben",
                          "Taskleiste_MaustasteLinks_Doppelklick", "Taskleiste_MaustasteRechts_unten",
                          "Taskleiste_MaustasteRechts_oben",     "Taskleiste_MaustasteRechts_Doppelklick"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TaskbarLabelOf(513 + i), labels[i]);
    // Mouse moves (512), the middle button (519..521) and anything else raise nothing.
    for (int64_t other : {0, 512, 519, 520, 521, 0x400, -1}) EXPECT_EQ(TaskbarLabelOf(other), "") << other;

    rt.statements = Statements({"31\tE", "19\tTaskleiste_MaustasteLinks_unten", "40\tunten", "45",
                                "19\tTaskleiste_MaustasteLinks_oben", "40\toben", "45"});
    TaskbarNotified(rt, 512);
    EXPECT_EQ(host.deferredArms, 0);
    // Nothing runs inside the notification; a later one before the timer replaces the earlier.
    TaskbarNotified(rt, 513);
    TaskbarNotified(rt, 514);
    EXPECT_TRUE(Printed().empty());
    RunDeferred(rt);
    EXPECT_EQ(Printed(), Texts{"oben"});
}

} // namespace
} // namespace nudge::test
