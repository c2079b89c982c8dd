#include <gtest/gtest.h>

#include <cstdio>

#include "script_runner.h"
#include "system/key_sequence.h"
#include "system/mouse_action.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

std::string KeyName(const KeyEvent& e) {
    char buffer[16];
    if (e.kind == KeyEvent::Kind::kVirtualKey) {
        switch (e.code) {
        case 0x08: return "BS";
        case 0x0D: return "ENTER";
        case 0x10: return "SHIFT";
        case 0x11: return "CTRL";
        case 0x12: return "ALT";
        case 0x20: return "SPACE";
        case 0x23: return "END";
        case 0x25: return "LEFT";
        default: break;
        }
        if ((e.code >= 'A' && e.code <= 'Z') || (e.code >= '0' && e.code <= '9')) {
            return std::string("VK_") + static_cast<char>(e.code);
        }
        std::snprintf(buffer, sizeof buffer, "VK%02X", e.code);
        return buffer;
    }
    std::string name;
    if (e.code > 0x20 && e.code < 0x7F) {
        name = std::string(1, static_cast<char>(e.code));
    } else {
        std::snprintf(buffer, sizeof buffer, "U+%X", e.code);
        name = buffer;
    }
    return e.kind == KeyEvent::Kind::kCharacterKey ? "[" + name + "]" : name;
}

// The events as words: a key that goes down and straight up again is its name, a key held
// over others "+NAME" when it goes down and "-NAME" when it comes up.
std::string Render(const std::vector<KeyEvent>& events) {
    std::string out;
    for (size_t i = 0; i < events.size(); ++i) {
        const KeyEvent& e = events[i];
        std::string word;
        if (!e.up && i + 1 < events.size() && events[i + 1] == KeyEvent{e.kind, e.code, true}) {
            word = KeyName(e);
            ++i;
        } else {
            word = (e.up ? "-" : "+") + KeyName(e);
        }
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

TEST(KeySequence, TextGivesKeyEvents) {
    struct Case {
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        {"Hallo{ENTER}", "H a l l o ENTER"},
        {"\xE4\xF6\xFC\xDF\xC4\x80", "U+E4 U+F6 U+FC U+DF U+C4 U+20AC"},  // typed as characters
        {"a b", "a U+20 b"},
        {"~", "ENTER"},
        {"a\r\nb\nc\r", "a ENTER b ENTER c ENTER"},  // line breaks, as "~" of the oldest format
        {"+a", "+SHIFT VK_A -SHIFT"},
        {"^a", "+CTRL VK_A -CTRL"},
        {"%(fd)x", "+ALT VK_F VK_D -ALT x"},
        {"+^{END}", "+SHIFT +CTRL END -CTRL -SHIFT"},
        {"+(a+b)", "+SHIFT VK_A VK_B -SHIFT"},  // Shift held once
        {"^ 1", "+CTRL SPACE -CTRL 1"},
        {"^{+}%\xE4", "+CTRL [+] -CTRL +ALT [U+E4] -ALT"},  // other characters as their key
        {"+~", "+SHIFT ENTER -SHIFT"},
        {"{LEFT 3}", "LEFT LEFT LEFT"},
        {"{left}{Bs}{BKSP}{BACKSPACE}", "LEFT BS BS BS"},
        {"{F1}{f10}{F16}{DEL}{PGDN}{DIVIDE}", "VK70 VK79 VK7F VK2E VK22 VK6F"},
        {"{+}{^}{%}{~}{(}{)}{[}{]}{{}{}}", "+ ^ % ~ ( ) [ ] { }"},
        {"{a 3}{} 2}", "a a a } }"},
        {"{  2}", "U+20 U+20"},
        {"{ENTER 0}", ""},
        {"[x]", "[ x ]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto events = ParseKeySequence(c.text);
        ASSERT_TRUE(events.has_value());
        EXPECT_EQ(Render(*events), c.events);
    }
}

TEST(KeySequence, TextThatDoesNotParseGivesNothing) {
    const std::string deep = std::string(40, '(') + "a" + std::string(40, ')');
    const char* texts[] = {
        "{FOO}", "{ENTER", "abc{", "{}", "}", "a}b", "(ab", "ab)", "+", "a^", "{LEFT x}",
        "{LEFT -1}", "{F17}", "{F0}", "{LEFT 99999999999999999999}", "{a 200000}", deep.c_str(),
    };
    for (const char* text : texts) {
        EXPECT_FALSE(ParseKeySequence(text).has_value()) << text;
    }
    // Nesting that scripts write still parses.
    EXPECT_EQ(Render(*ParseKeySequence("+(^(a))")), "+SHIFT +CTRL VK_A -CTRL -SHIFT");
}

class InputCommandsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host.system.cursor = PixelPoint{100, 50};
        host.input.cursor = &host.system.cursor;
        host.input.windowUnderCursor = 77;
    }
};

TEST_F(InputCommandsTest, KeysGoInOneCallAndWIsWaitedFor) {
    const std::string tenThousand = "20\t{a 5000}" + std::string(5000, 'b');
    Run({"20\tHallo{ENTER}|W", "20\t{FOO}|W", "20\t{ENTER|W", "20\tabc|w", tenThousand, "40\tweiter"});
    ASSERT_EQ(host.input.keyCalls.size(), 3u);
    EXPECT_EQ(Render(host.input.keyCalls[0]), "H a l l o ENTER");
    EXPECT_EQ(Render(host.input.keyCalls[1]), "a b c");
    EXPECT_EQ(host.input.keyCalls[2].size(), 20000u);
    // Only the first statement waited: its keys were sent before.
    EXPECT_EQ(host.input.waitedAfter, std::vector<size_t>{1});
    EXPECT_EQ(Printed(), Texts{"weiter"});
    EXPECT_TRUE(host.shown.empty());

    // Input blocked by the system is not reported.
    host.input.blocked = true;
    Printed().clear();
    Run({"20\tx", "40\tweiter"});
    EXPECT_EQ(host.input.keyCalls.size(), 4u);
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

TEST_F(InputCommandsTest, FirstOptionSetsThePointerShape) {
    struct Case {
        const char* text;
        std::vector<PointerShape> shapes;
    };
    const Case cases[] = {
        {"L", {PointerShape::kHourglass}},   {"A", {PointerShape::kDefault}},
        {"N", {PointerShape::kHidden}},      {"b", {PointerShape::kArrow}},
        {"Q", {PointerShape::kSizeAll}},     {"P", {PointerShape::kArrowQuestion}},
        {"1", {PointerShape::kDefault}},     {"", {PointerShape::kDefault}},
        {" L", {PointerShape::kDefault}},    {"R", {}},
        {"Z", {}},                           {"\xE4", {}},
    };
    for (const Case& c : cases) {
        host.input.shapes.clear();
        Run({std::string("37\t") + c.text});
        EXPECT_EQ(host.input.shapes, c.shapes) << c.text;
    }
    // R ends the command before the mouse moves.
    Run({"37\tRS X'10'T'1'"});
    EXPECT_TRUE(host.input.moves.empty());
}

TEST_F(InputCommandsTest, MovesAndPresses) {
    using namespace mouse_input;
    const unsigned leftDown = kLeftDown | kAbsolute;
    const unsigned leftUp = kLeftUp | kAbsolute;
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> moves;
        std::vector<unsigned> events;
        std::vector<unsigned> posted;  // messages
        unsigned wParam;
    };
    const Case cases[] = {
        // 1280 x 1024 pixels at 15 twips per pixel: 100 mm = 378 px, 50 mm = 189 px.
        {"AS X'100'Y'50'T'1'", {{378, 189}}, {leftDown, leftUp}, {}, 0},
        {"as x'0,5'y'0,5't'4'", {{640, 512}}, {leftDown, leftUp, leftDown, leftUp}, {}, 0},
        {"AS T'3'", {{100, 50}}, {kMiddleDown | kAbsolute, kMiddleUp | kAbsolute}, {}, 0},
        {"AS T'2'U", {{100, 50}}, {}, {0x0204, 0x0205}, mouse_modifier::kShift},
        {"AS V U T'1'", {{100, 50}}, {}, {0x0201, 0x0202}, mouse_modifier::kShift | mouse_modifier::kControl},
        {"AS U V T'1'", {{100, 50}}, {}, {0x0201, 0x0202}, mouse_modifier::kShift | mouse_modifier::kControl},
        {"AS V T'4'", {{100, 50}}, {}, {0x0203}, mouse_modifier::kControl},
        // T'0' and T'5' move and press nothing; a later T replaces an earlier one.
        {"AS X'10'T'0'", {{38, 50}}, {}, {}, 0},
        {"AS X'10'T'5'", {{38, 50}}, {}, {}, 0},
        {"AS T'5'T'1'", {{100, 50}}, {leftDown, leftUp}, {}, 0},
        // A negative position goes to the platform, which keeps the cursor on the screen.
        {"AS X'-0,5'", {{-640, 50}}, {}, {}, 0},
        // A position or code that fits nothing: nothing moves, nothing is pressed.
        {"AS X'1E30'T'1'", {}, {}, {}, 0},
        {"AS Y'-1E30'T'1'", {}, {}, {}, 0},
        {"AS T'40000'", {}, {}, {}, 0},
        // Without S as the second option only the pointer changes.
        {"AX'10'", {}, {}, {}, 0},
        {"A T'1'S", {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.system.cursor = PixelPoint{100, 50};
        host.input.moves.clear();
        host.input.events.clear();
        host.input.posted.clear();
        Run({std::string("37\t") + c.text});
        EXPECT_EQ(host.input.moves, c.moves);
        std::vector<unsigned> events;
        for (const auto& e : host.input.events) events.push_back(e.flags);
        EXPECT_EQ(events, c.events);
        std::vector<unsigned> posted;
        for (const auto& p : host.input.posted) {
            posted.push_back(p.message);
            EXPECT_EQ(p.wParam, c.wParam);
            EXPECT_EQ(p.window, 77u);
        }
        EXPECT_EQ(posted, c.posted);
    }
}

TEST_F(InputCommandsTest, AtMost98OptionsAfterS) {
    std::string options = "AS";
    for (int i = 0; i < 97; ++i) options += "U";
    Run({"37\t" + options + "T'1'"});
    EXPECT_EQ(host.input.posted.size(), 2u);  // T is the 98th
    host.input.posted.clear();
    Run({"37\t" + options + "UT'1'"});
    EXPECT_TRUE(host.input.posted.empty());   // T is the 99th: not read
    EXPECT_EQ(host.input.moves.size(), 2u);
}

TEST_F(InputCommandsTest, PostedPressesCarryClientCoordinates) {
    // A captioned window: its client area starts below the caption, so the cursor lies above
    // it in client coordinates, a negative y packed as a signed 16-bit number.
    host.input.clientOrigin = {104, 73};
    host.system.cursor = PixelPoint{130, 70};
    SimulateMouseAction(rt, 1, mouse_modifier::kShift);
    ASSERT_EQ(host.input.posted.size(), 2u);
    EXPECT_EQ(static_cast<uint32_t>(host.input.posted[0].lParam), 0xFFFD001Au);  // x 26, y -3
}

TEST_F(InputCommandsTest, PressOverNoWindowOnlyBeeps) {
    host.input.windowUnderCursor = 0;
    Run({"37\tAS X'0,5'T'1'", "37\tAS T'2'U"});
    EXPECT_EQ(host.input.beeps, 2);
    EXPECT_TRUE(host.input.events.empty());
    EXPECT_TRUE(host.input.posted.empty());
    EXPECT_EQ(host.input.moves.size(), 2u);
}

} // namespace
} // namespace nudge::test
