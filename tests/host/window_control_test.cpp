#include <gtest/gtest.h>

#include "system/window_control.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Placed = FakeWindows::Placed;
using Ids = std::vector<WindowId>;

constexpr unsigned kKeepOrder = swp::kNoZOrder | swp::kNoActivate;  // 20

// At 15 twips per pixel one millimetre is 3.7795 pixels: 10 mm are 37.795, 100 mm 377.95.
class WindowControlTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host.windows.windows[7] = {"Vordergrund", {100, 50, 400, 250}};   // 300 x 200
        host.windows.windows[9] = {"Mein Editor - a.txt", {10, 20, 210, 170}};  // 200 x 150
        host.windows.foreground = 7;
        host.windowTitles = {"Vordergrund", "Mein Editor - a.txt"};
    }
    std::vector<Placed>& placed() { return host.windows.placed; }
};

TEST_F(WindowControlTest, MovingAndSizing) {
    struct Case {
        std::string options;
        Placed expected;
    };
    const Case cases[] = {
        {"X'10'Y'10'", {7, 38, 38, 300, 200, kKeepOrder | swp::kNoSize}},
        {"X'-100'", {7, 646, 50, 300, 200, kKeepOrder | swp::kNoSize}},  // 1024 - 377.95
        {"Y'-10'", {7, 100, 730, 300, 200, kKeepOrder | swp::kNoSize}},  // 768 - 37.795
        {"X'0'Y'20'", {7, 100, 76, 300, 200, kKeepOrder | swp::kNoSize}},  // 0 keeps the left edge
        {"W'100'", {7, 0, 0, 378, 200, kKeepOrder | swp::kNoMove}},        // H 0 keeps the height
        {"w'0'h'10'", {7, 0, 0, 300, 38, kKeepOrder | swp::kNoMove}},
        {"x'1'X'2'", {7, 8, 50, 300, 200, kKeepOrder | swp::kNoSize}},      // the last one wins
        {"", {7, 0, 0, 300, 200, kKeepOrder | swp::kNoMove | swp::kNoSize}},
        {"Q'5'", {7, 0, 0, 300, 200, kKeepOrder | swp::kNoMove | swp::kNoSize}},  // unknown letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        placed().clear();
        Run({"30\t" + c.options});
        ASSERT_EQ(placed().size(), 1u);
        EXPECT_EQ(placed()[0], c.expected);
    }
}

TEST_F(WindowControlTest, TitlePatternCentreAndActivate) {
    Run({"30\tT'*editor*'ZA"});
    ASSERT_EQ(placed().size(), 2u);
    EXPECT_EQ(placed()[0], (Placed{9, 0, 0, 200, 150, swp::kShowWindow | swp::kNoMove | swp::kNoSize}));
    EXPECT_EQ(placed()[1], (Placed{9, 412, 309, 200, 150, swp::kNoActivate | swp::kNoZOrder | swp::kNoSize}));
    EXPECT_EQ(host.windows.activated, Ids{9});

    // Centred with the size asked for: (1024 - 378) / 2 = 323, (768 - 189) / 2 = 289.5 -> 290.
    placed().clear();
    Run({"30\tW'100'H'50'Z"});
    ASSERT_EQ(placed().size(), 2u);
    EXPECT_EQ(placed()[1], (Placed{7, 323, 290, 378, 189, swp::kNoActivate | swp::kNoZOrder | swp::kNoSize}));
}

TEST_F(WindowControlTest, TitleAndCloseEndTheCommand) {
    Run({"30\tN'Neuer Titel'X'10'"});
    EXPECT_EQ(host.windows.windows[7].title, "Neuer Titel");
    EXPECT_TRUE(placed().empty());

    // C before T closes the foreground window and ignores the T behind it.
    Run({"30\tCT'*EDITOR*'"});
    EXPECT_EQ(host.windows.closed, Ids{7});
    Run({"30\tT'*editor*'X'5'C"});
    EXPECT_EQ(host.windows.closed, (Ids{7, 9}));
    EXPECT_TRUE(placed().empty());
}

TEST_F(WindowControlTest, NothingHappensWithoutAWindow) {
    // A pattern that matches nothing ends the command.
    Run({"30\tT'GIBTESNICHT'C", "30\tT'GIBTESNICHT'X'10'A"});
    // A title found by the walk that FindWindow does not find (a child window's).
    host.windowTitles.push_back("Nur ein Kind");
    Run({"30\tT'Nur ein Kind'Z"});
    // The window closed after it was chosen: its rectangle cannot be read.
    host.windows.windows.erase(7);
    Run({"30\tX'10'ZA"});
    // No foreground window at all.
    host.windows.foreground = 0;
    Run({"30\tW'50'"});
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(host.windows.closed.empty());
    EXPECT_TRUE(host.windows.activated.empty());
}

TEST_F(WindowControlTest, SizeBeyondThePixelRangeLeavesTheWindowAlone) {
    Run({"30\tX'99999999999'A", "30\tW'-99999999999'", "40\tweiter"});
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(host.windows.activated.empty());
    EXPECT_EQ(Printed(), std::vector<std::string>{"weiter"});
}

} // namespace
} // namespace nudge::test
