// Command 46 over the fake serial ports: the options, what reaches the device, how answers are
// read (count, expected text, line end, time limit, abort flag) and the failure to open.
#include <gtest/gtest.h>

#include <string>

#include "script_runner.h"
#include "shell/serial_command.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

class SerialTest : public ScriptTest {
protected:
    FakeSerial& serial() { return host.serial; }
};

TEST_F(SerialTest, OptionsAsWritten) {
    struct Case {
        const char* options;
        int port;
        uint32_t baud;
        const char* text;
        bool lineEnd, escape, receive;
        int32_t count;
        const char* expected;
        double seconds;
    };
    const Case cases[] = {
        {"", 1, 9600, "", false, false, false, 0, "", 0},
        {"C'2'B'19200'T'ATZ'RE", 2, 19200, "ATZ", true, false, true, 0, "", 0},
        {"c'5'b'19200 Baud't'ati'rm", 5, 19200, "ati", true, true, false, 0, "", 0},
        // Of E, W and A the last one decides the length; W sets the expected text in any case.
        {"EA'0'", 1, 9600, "", false, false, false, 0, "", 0},
        {"A'0'E", 1, 9600, "", false, false, true, 0, "", 0},
        {"W'OK'A'3'", 1, 9600, "", false, false, true, 3, "OK", 0},
        {"A'3'W'OK'", 1, 9600, "", false, false, true, 0, "OK", 0},
        {"A'1+2'O'2*3'", 1, 9600, "", false, false, true, 3, "", 6},
        // Only a whole number 1..255 names a port; B'0' or no number keeps the port's speed.
        {"C'PUTER.TXT'", 0, 9600, "", false, false, false, 0, "", 0},
        {"C'0'", 0, 9600, "", false, false, false, 0, "", 0},
        {"C'256'", 0, 9600, "", false, false, false, 0, "", 0},
        {"C'255'B'0'", 255, 0, "", false, false, false, 0, "", 0},
        {"B'schnell'", 1, 0, "", false, false, false, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const SerialRequest r = ParseSerialOptions(rt, c.options);
        EXPECT_EQ(r.port, c.port);
        EXPECT_EQ(r.baudRate, c.baud);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.lineEnd, c.lineEnd);
        EXPECT_EQ(r.modemEscape, c.escape);
        EXPECT_EQ(r.receive, c.receive);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.expected, c.expected);
        EXPECT_DOUBLE_EQ(r.seconds, c.seconds);
    }
}

TEST_F(SerialTest, SendsAndReadsTheAnswerLine) {
    serial().Answer("OK\r\nmehr\r\n");
    Run({"46\tZeile=C'2'B'19200'T'ATZ'RE"});
    ASSERT_EQ(serial().opens.size(), 1u);
    EXPECT_EQ(serial().opens[0].number, 2);
    EXPECT_EQ(serial().opens[0].baudRate, 19200u);
    EXPECT_EQ(serial().log, "ATZ\r\n");
    EXPECT_EQ(GetVariable(rt, "Zeile"), "OK");
    // The read stops at the line end; the port is closed again.
    EXPECT_EQ(serial().incoming.size(), 6u);
    EXPECT_FALSE(serial().open);
}

TEST_F(SerialTest, ModemEscapeOnlyWithM) {
    Run({"46\tA=T'ATH'RM", "46\tA=T'+++'", "46\tA=M"});
    EXPECT_EQ(serial().log, "<pause 1000>+++<pause 1000>ATH\r\n+++");
}

TEST_F(SerialTest, ReadRules) {
    struct Case {
        const char* name;
        std::string incoming;
        int32_t count;
        const char* expected;
        std::string result;
    };
    const Case cases[] = {
        {"count", "abcdef", 3, "", "abc"},
        {"line feed before the count", "a\nbc", 3, "", "a"},
        {"CR LF taken off", "x\r\ny", 0, "", "x"},
        {"a lone CR stays", "x\ry\n", 0, "", "x\ry"},
        {"empty line", "\r\n", 0, "", ""},
        {"expected text stays in the result, line ends too", "ATI\r\nOK\r\n", 0, "OK", "ATI\r\nOK"},
        {"NUL and high bytes kept", std::string("a\0\xE4\xFF\n", 5), 0, "", std::string("a\0\xE4\xFF", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serial().incoming.clear();
        serial().Answer(c.incoming);
        std::unique_ptr<SerialPort> port = serial().Open(1, 9600);
        EXPECT_EQ(ReadSerial(rt, *port, c.count, c.expected, 0), c.result);
    }
}

TEST_F(SerialTest, AnswerInPiecesWithinTheTimeLimit) {
    serial().Answer("AT");
    serial().Silence(200);
    serial().Answer("I\r\nO");
    serial().Silence(200);
    serial().Answer("K\r\n");
    Run({"46\tA=T'ATI'RW'OK'O'5'"});
    EXPECT_EQ(GetVariable(rt, "A"), "ATI\r\nOK");
}

TEST_F(SerialTest, TimeLimitEmptiesAPartialAnswer) {
    serial().Answer("ATI\r\nO");
    host.ticks = 1000;
    Run({"46\tA=T'ATI'RW'OK'O'5'"});
    EXPECT_EQ(GetVariable(rt, "A"), "");
    // Five seconds of 10 ms reads, started at the command's tick.
    EXPECT_GE(host.ticks, 6000u);
    EXPECT_LT(host.ticks, 6100u);
}

TEST_F(SerialTest, AbortFlagEndsAnEndlessRead) {
    // A silent device: an event handler that stops the script ends the read.
    host.onPump = [this] {
        if (host.pumps == 50) rt.values.abort = true;
    };
    Run({"46\tA=E", "40\tdanach"});
    EXPECT_EQ(GetVariable(rt, "A"), "");
    EXPECT_TRUE(Printed().empty());
}

TEST_F(SerialTest, FloodWithoutLineFeedEndsOnTheAbortFlag) {
    serial().Answer(std::string(20000, 'x'));
    int pumpsAtAbort = 0;
    host.onPump = [&] {
        if (serial().reads >= 5000 && pumpsAtAbort == 0) {
            pumpsAtAbort = host.pumps;
            rt.values.abort = true;
        }
    };
    Run({"46\tA=E"});
    const std::string got = GetVariable(rt, "A");
    EXPECT_GE(got.size(), 5000u);
    EXPECT_LT(got.size(), 5100u);
    // Window messages run by elapsed time, not after every byte.
    EXPECT_LT(pumpsAtAbort, 1000);
    EXPECT_GT(pumpsAtAbort, 100);
}

TEST_F(SerialTest, ZeroCountReceivesNothing) {
    serial().Answer("abc\n");
    SetVariable(rt, "X", std::string("alt"));
    Run({"46\tX=C'1'EA'0'"});
    EXPECT_EQ(GetVariable(rt, "X"), "alt");
    EXPECT_EQ(serial().reads, 0);
    ASSERT_EQ(serial().opens.size(), 1u);
}

TEST_F(SerialTest, MissingPortWithMessagesOn) {
    SetVariable(rt, "X", std::string("alt"));
    Run({"46\tX=C'9'E", "40\tdanach"});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Fehler beim \xD6" "ffnen vom COM9:!");
    EXPECT_EQ(host.shown[0].caption, rt.appTitle);
    EXPECT_EQ(host.shown[0].style, mb::kOk | mb::kIconStop);
    EXPECT_EQ(GetVariable(rt, "X"), "");
    EXPECT_TRUE(Printed().empty());
}

TEST_F(SerialTest, MissingPortWithMessagesOff) {
    SetVariable(rt, "X", std::string("alt"));
    SetVariable(rt, "Y", std::string("alt"));
    Run({"25\tNein", "46\tX=C'9'A'2'", "46\tY=C'9'T'ATZ'", "40\tdanach"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(GetVariable(rt, "X"), "");
    EXPECT_EQ(GetVariable(rt, "Y"), "alt");
    EXPECT_EQ(Printed(), std::vector<std::string>{"danach"});
}

TEST_F(SerialTest, PortValueThatIsNoNumberOpensNothing) {
    // "PUTER.TXT" would make "COMPUTER.TXT", a file; it fails like a missing port, and the
    // message names what was written.
    Run({"46\tX=C'PUTER.TXT'T'x'"});
    EXPECT_TRUE(serial().opens.empty());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Fehler beim \xD6" "ffnen vom COMPUTER.TXT:!");
}

TEST_F(SerialTest, EveryCommandOpensWithItsOwnSettings) {
    // The first read ends on the abort flag; the port is closed all the same, and the next run's
    // command opens it again with its own speed.
    host.onPump = [this] {
        if (host.pumps == 3) rt.values.abort = true;
    };
    Run({"46\tA=C'1'B'2400'E"});
    EXPECT_FALSE(serial().open);
    host.onPump = nullptr;
    serial().Answer("z\n");
    Run({"46\tA=C'1'B'57600'E"});
    ASSERT_EQ(serial().opens.size(), 2u);
    EXPECT_EQ(serial().opens[1].baudRate, 57600u);
    EXPECT_EQ(GetVariable(rt, "A"), "z");
}

} // namespace
} // namespace nudge::test
