// nudge.exe under Wine talking on COM5 while the test plays the modem on COM6: the two ports are
// the ends of one pseudo-terminal pair the environment script wires up (socat). What nudge.exe
// sends arrives here with the time it came; what the test sends is the device's answer. All
// tests that use the pair belong to one serial group (CMake RESOURCE_LOCK "serial_ports").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/unique_handle.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
using Texts = std::vector<std::string>;

win32::UniqueFile OpenPort(int number) {
    const std::string name = "\\\\.\\COM" + std::to_string(number);
    win32::UniqueFile port(::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (port) {
        // Reads return at once with whatever has arrived.
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = MAXDWORD;
        ::SetCommTimeouts(port.get(), &timeouts);
    }
    return port;
}

std::string ReadAvailable(HANDLE port) {
    std::string all;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(port, buffer, sizeof buffer, &read, nullptr) && read > 0) all.append(buffer, read);
    return all;
}

// Bytes as they arrived, each with GetTickCount64 when the test first saw it.
struct Arrival {
    std::string bytes;
    ULONGLONG tick;
};

// The test's end of the line (COM6). Whatever an earlier test left in either direction is read
// away first, so that every test starts with an empty line.
class Modem {
public:
    Modem() : port_(OpenPort(6)) {
        if (!port_) return;
        ReadAvailable(port_.get());
        win32::UniqueFile other = OpenPort(5);
        if (other) ReadAvailable(other.get());
    }
    bool Ready() const { return static_cast<bool>(port_); }

    void Send(const std::string& bytes) {
        DWORD written = 0;
        ::WriteFile(port_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    // Waits until what has arrived ends with `tail` (or `timeoutMs` pass); everything received.
    std::string ReceiveUntil(const std::string& tail, DWORD timeoutMs = kTimeout) {
        const ULONGLONG end = ::GetTickCount64() + timeoutMs;
        while (::GetTickCount64() < end) {
            const std::string bytes = ReadAvailable(port_.get());
            if (!bytes.empty()) {
                arrivals.push_back({bytes, ::GetTickCount64()});
                received += bytes;
                if (received.size() >= tail.size() && received.compare(received.size() - tail.size(), tail.size(), tail) == 0) break;
            }
            ::Sleep(2);
        }
        return received;
    }
    // When the byte at `offset` of everything received arrived; 0 when it has not.
    ULONGLONG TickOfByte(size_t offset) const {
        size_t seen = 0;
        for (const Arrival& a : arrivals) {
            seen += a.bytes.size();
            if (offset < seen) return a.tick;
        }
        return 0;
    }

    std::string received;
    std::vector<Arrival> arrivals;

private:
    win32::UniqueFile port_;
};

#define REQUIRE_SERIAL_PAIR(modem) \
    if (!(modem).Ready()) GTEST_SKIP() << "no COM5/COM6 pair in this environment (./nudge test sets it up)"

// The texts the script wrote with command 40, in order.
Texts Written(const NudgeProcess& nudge) { return TextsOfCode(nudge.Trace(), 40); }

// The number behind `prefix` in the first written text that starts with it.
long long NumberAfter(const Texts& texts, const std::string& prefix) {
    for (const std::string& t : texts) {
        if (t.rfind(prefix, 0) == 0) return std::stoll(t.substr(prefix.size()));
    }
    return -1;
}

DWORD BaudRateOf(int number) {
    win32::UniqueFile port = OpenPort(number);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!port || !::GetCommState(port.get(), &dcb)) return 0;
    return dcb.BaudRate;
}

bool SetBaudRate(int number, DWORD rate) {
    win32::UniqueFile port = OpenPort(number);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!port || !::GetCommState(port.get(), &dcb)) return false;
    dcb.BaudRate = rate;
    return ::SetCommState(port.get(), &dcb) != 0;
}

TEST(SerialE2E, CommandLineAndItsAnswerAtTheGivenSpeed) {
    Modem modem;
    REQUIRE_SERIAL_PAIR(modem);
    ASSERT_TRUE(SetBaudRate(5, 9600));
    ScratchDir dir;
    dir.Write("modem.ngs", ScriptText("46\tZeile=C'5'B'19200'T'ATZ'RE\n"
                                      "40\t<[Zeile]>\n"));
    NudgeProcess nudge(dir, "modem.ngs");
    EXPECT_EQ(modem.ReceiveUntil("\r\n"), "ATZ\r\n");
    modem.Send("OK\r\nRING\r\n");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(Written(nudge), Texts{"<OK>"});
    // The port keeps the speed the command set; B'0' leaves it as it is.
    EXPECT_EQ(BaudRateOf(5), 19200u);
    ASSERT_TRUE(SetBaudRate(5, 4800));
    dir.Write("still.ngs", ScriptText("46\tX=C'5'B'0'T'AT'\n"));
    NudgeProcess still(dir, "still.ngs");
    ASSERT_TRUE(still.Wait(kTimeout));
    EXPECT_EQ(modem.ReceiveUntil("AT", 2000), "ATZ\r\nAT");
    EXPECT_EQ(BaudRateOf(5), 4800u);
}

TEST(SerialE2E, ExpectedTextInPiecesAndTheTimeLimit) {
    Modem modem;
    REQUIRE_SERIAL_PAIR(modem);
    ScratchDir dir;
    dir.Write("ati.ngs", ScriptText("46\tA=C'5'T'ATI'RW'OK'O'5'\n"
                                    "40\t<[A]>\n"));
    {
        NudgeProcess nudge(dir, "ati.ngs");
        EXPECT_EQ(modem.ReceiveUntil("ATI\r\n"), "ATI\r\n");
        modem.Send("Modem 1\r\nO");
        ::Sleep(300);
        modem.Send("K\r\n");
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(Written(nudge), Texts{"<Modem 1\r\nOK>"});
    }
    // Without "OK" the five seconds run out, and the part that came is thrown away.
    ScratchDir second;
    second.Write("ohne.ngs", ScriptText("40\tvor [TICKS]\n"
                                     "46\tA=C'5'T'ATI'RW'OK'O'5'\n"
                                     "40\t<[A]>\n"
                                     "40\tnach [TICKS]\n"));
    NudgeProcess nudge(second, "ohne.ngs");
    modem.received.clear();
    EXPECT_EQ(modem.ReceiveUntil("ATI\r\n"), "ATI\r\n");
    modem.Send("Modem 1\r\nO");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const Texts written = Written(nudge);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[1], "<>");
    const long long waited = NumberAfter(written, "nach ") - NumberAfter(written, "vor ");
    EXPECT_GE(waited, 4990);
    EXPECT_LT(waited, 7000);
}

TEST(SerialE2E, ModemEscapePausesBeforeAndAfterThePluses) {
    Modem modem;
    REQUIRE_SERIAL_PAIR(modem);
    ScratchDir dir;
    dir.Write("auflegen.ngs", ScriptText("40\tvor [TICKS]\n"
                                         "46\tA=C'5'T'ATH'RM\n"
                                         "46\tA=C'5'T'+++'\n"));
    NudgeProcess nudge(dir, "auflegen.ngs");
    EXPECT_EQ(modem.ReceiveUntil("ATH\r\n+++"), "+++ATH\r\n+++");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const long long before = NumberAfter(Written(nudge), "vor ");
    // TICKS is the low 32 bits of the same system-wide tick count.
    const long long plus = static_cast<int32_t>(static_cast<uint32_t>(modem.TickOfByte(0)));
    const long long command = static_cast<int32_t>(static_cast<uint32_t>(modem.TickOfByte(3)));
    const long long second = static_cast<int32_t>(static_cast<uint32_t>(modem.TickOfByte(8)));
    EXPECT_GE(plus - before, 990);
    EXPECT_GE(command - plus, 990);
    EXPECT_LT(command - plus, 1500);
    // A text of its own "+++" without M goes out at once.
    EXPECT_LT(second - command, 900);
}

TEST(SerialE2E, CountsLinesAndAZeroCount) {
    Modem modem;
    REQUIRE_SERIAL_PAIR(modem);
    ScratchDir dir;
    // The device's bytes are on the line before the port is opened: they are kept for it.
    modem.Send("abcdef");
    dir.Write("zaehlen.ngs", ScriptText("22\tY=alt\n"
                                        "46\tX=C'5'A'3'\n"
                                        "40\t<[X]>\n"
                                        "46\tY=C'5'EA'0'\n"
                                        "40\t<[Y]>\n"));
    NudgeProcess nudge(dir, "zaehlen.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(Written(nudge), (Texts{"<abc>", "<alt>"}));

    Modem again;  // reads away the "def" left on the line
    again.Send("a\nbcd");
    ScratchDir second;
    second.Write("zeile.ngs", ScriptText("46\tX=C'5'A'3'\n40\t<[X]>\n"));
    NudgeProcess line(second, "zeile.ngs");
    ASSERT_TRUE(line.Wait(kTimeout));
    EXPECT_EQ(Written(line), Texts{"<a>"});
}

TEST(SerialE2E, MissingPortStopsTheScriptOnlyWithMessagesOn) {
    ScratchDir dir;
    dir.Write("fehlt.ngs", ScriptText("^Modemtest\n"
                                      "46\tX=C'9'E\n"
                                      "40\tweiter\n"));
    NudgeProcess nudge(dir, "fehlt.ngs");
    HWND box = robot::WaitForWindowShowing(Cp1252("Fehler beim \xC3\x96" "ffnen vom COM9:!"), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    // The caption of message boxes that bring none: the script's title.
    EXPECT_EQ(robot::WindowText(box), "Modemtest");
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_TRUE(Written(nudge).empty());

    dir.Write("still.ngs", ScriptText("25\tNein\n"
                                      "22\tX=alt\n"
                                      "46\tX=C'9'E\n"
                                      "46\tX=C'PUTER.TXT'T'AT'\n"
                                      "40\tweiter <[X]>\n"));
    NudgeProcess quiet(dir, "still.ngs");
    ASSERT_TRUE(quiet.Wait(kTimeout));
    EXPECT_EQ(Written(quiet), Texts{"weiter <>"});
    // A port value that is no number never names a file.
    EXPECT_EQ(::GetFileAttributesA((dir / "COMPUTER.TXT").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A read that waits for ever keeps the dialog window working: the button's handler asks, and
// Cancel there stops the script, which ends the read.
TEST(SerialE2E, EndlessReadEndedByAHandlerThatStopsTheScript) {
    Modem modem;
    REQUIRE_SERIAL_PAIR(modem);
    ScratchDir dir;
    dir.Write("warten.ngs", ScriptText("38\tStopp|I'stopp'X'5'Y'5'W'30'H'8'\n"
                                       "39\tWarten|W'80'H'40'\n"
                                       "46\tA=C'5'E\n"
                                       "40\tnach dem Lesen\n"
                                       "31\tE\n"
                                       "19\tAnzeige_Element_stopp\n"
                                       "6\tweiter|Weiter warten?|J\n"
                                       "19\tweiter\n"
                                       "45\n"));
    NudgeProcess nudge(dir, "warten.ngs");
    HWND window = robot::WaitForWindow("Warten", kTimeout, nudge.Id());
    ASSERT_NE(window, nullptr);
    ::Sleep(300);
    ASSERT_TRUE(robot::PressButton(window, "Stopp"));
    HWND question = robot::WaitForWindow("Frage:", kTimeout, nudge.Id());
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(robot::PressButton(question, "Abbrechen"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_TRUE(Written(nudge).empty());
    // The handler ran, and Cancel stopped it before its jump.
    const Texts labels = nudge.Labels();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Anzeige_Element_stopp"), 1);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "weiter"), 0);
}

} // namespace
} // namespace nudge::e2e
