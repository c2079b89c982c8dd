// nudge.exe as a DDE client under Wine (command 48), talking to dde_peer.exe as a server in its
// own process: what reaches the server byte for byte, requests into [DDE], pokes, the failures
// and their message answered by the robot, the runtime's own service, and a poke to our own
// server while the command waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/dde_peer_process.h"
#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

// The peer's log lines of one kind of happening ("execute", "poke", "request"), in order.
Lines Transactions(const std::string& log) {
    Lines out;
    for (const std::string& line : FileLines(log)) {
        if (line.rfind("execute ", 0) == 0 || line.rfind("poke ", 0) == 0 || line.rfind("request ", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

// A dde_peer.exe server under the service and topic, logging into the scratch directory; the
// constructor returns once a client can connect.
class PeerServer {
public:
    PeerServer(const ScratchDir& dir, const std::string& service, const std::string& topic)
        : log_(dir / (service + ".log")), peer_(dir, {"server", service, topic, log_}) {
        const Lines probe = ClientOnceServing(dir, {service, topic});
        EXPECT_TRUE(probe.empty()) << ::testing::PrintToString(probe);
    }
    const std::string& Log() const { return log_; }

private:
    std::string log_;
    Peer peer_;
};

// The "DDE-Fehler" message of the runtime: its text, after the robot found it.
std::string DdeErrorText(const NudgeProcess& nudge, HWND& box) {
    box = robot::WaitForWindow("Fehler ", kTimeout, nudge.Id());
    if (box == nullptr) return "(no message)";
    const Lines texts = robot::StaticTexts(box);
    return texts.empty() ? std::string() : texts.back();
}

TEST(DdeClientE2E, CommandsReachThePeerByteForByte) {
    ScratchDir dir;
    PeerServer server(dir, "Peer22", "Thema");
    // Brackets for the server come from K: written into the statement, they make a reference.
    dir.Write("c.ngs", ScriptText("48\tÖffnen(1)|X'Peer22'T'Thema'KE\n"
                                  "48\tohne Anwendung|T'Thema'X'Peer22'E\n"
                                  "48\t|X'Peer22'T'Thema'I'Punkt'R\n"
                                  "19\tDaten [DDE]\n"
                                  "48\tGrüße|X'Peer22'T'Thema'I'Punkt'P\n"
                                  "48\t|I'Nächster'R\n"
                                  "19\twieder [DDE]\n"
                                  "25\tNein\n"
                                  "48\tABLEHNEN|X'Peer22'T'Thema'E\n"
                                  "19\tabgelehnt\n"
                                  "48\t|X'Peer22'T'Thema'R\n"
                                  "19\tohne I [DDE].\n"));
    NudgeProcess nudge(dir, "c.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Lines{"Daten Antwort Punkt", Cp1252("wieder Antwort Nächster"), "abgelehnt", "ohne I ."}));
    EXPECT_EQ(Transactions(server.Log()),
              (Lines{"execute [Öffnen(1)]", "execute ohne Anwendung", "request Punkt",
                     "poke Punkt Grüße", "request Nächster", "execute ABLEHNEN"}));
    // Every conversation ended: the probe's and the six of the script (R without I opens none).
    EXPECT_TRUE(Eventually([&] {
        const Lines lines = FileLines(server.Log());
        return std::count(lines.begin(), lines.end(), std::string("disconnect")) == 7;
    })) << ::testing::PrintToString(FileLines(server.Log()));
}

// The message for each kind of failure, answered by the robot: Ignore goes on, Abort ends.
TEST(DdeClientE2E, FailuresShowTheMessage) {
    ScratchDir dir;
    PeerServer server(dir, "Peer22F", "Thema");
    dir.Write("f.ngs", ScriptText("48\tx|X'Niemand'T'Thema'E\n"
                                  "19\tnach Niemand\n"
                                  "48\tABLEHNEN|X'Peer22F'T'Thema'E\n"
                                  "19\tnach Ablehnung\n"
                                  "48\t|X'Peer22F'T'Thema'P\n"
                                  "19\tnach P\n"
                                  "48\tx|X'Niemand'T'Thema'E\n"
                                  "19\tnicht erreicht\n"));
    NudgeProcess nudge(dir, "f.ngs");
    const std::string expected[] = {"Kein Programm hat auf die DDE-Verbindung geantwortet.",
                                    "Das Programm hat den DDE-Auftrag abgelehnt.", "Es besteht keine DDE-Verbindung."};
    for (const std::string& description : expected) {
        HWND box = nullptr;
        EXPECT_EQ(DdeErrorText(nudge, box), "DDE-Fehler\r\n" + description);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
        ASSERT_TRUE(robot::WaitForWindowGone(box, kTimeout));
    }
    HWND box = nullptr;
    DdeErrorText(nudge, box);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(robot::PressButton(box, "Abbruch"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Lines{"nach Niemand", "nach Ablehnung", "nach P"}));
}

// A request answered with 10 MB, then a server that dies in the middle of the conversation:
// the data arrive whole, the death is a failure like any other, and the script goes on.
TEST(DdeClientE2E, HugeAnswerAndAServerThatDies) {
    ScratchDir dir;
    PeerServer server(dir, "Peer22G", "Thema");
    dir.Write("g.ngs", ScriptText("48\t|X'Peer22G'T'Thema'I'Gross'R\n"
                                  "22\tGross=[DDE]\n"
                                  "19\tEnde [MITTE 10485760,2,[Gross]].\n"
                                  "48\t|X'Peer22G'T'Thema'I'Punkt'R\n"
                                  "19\tDaten [DDE]\n"
                                  "48\tSTIRB|X'Peer22G'T'Thema'E\n"
                                  "19\tnach dem Tod\n"));
    NudgeProcess nudge(dir, "g.ngs");
    HWND box = robot::WaitForWindow("Fehler ", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    // Under load the box can be found before its texts are there: read until they are.
    std::string text;
    EXPECT_TRUE(Eventually([&] {
        const Lines texts = robot::StaticTexts(box);
        text = texts.empty() ? std::string() : texts.back();
        return text.rfind("DDE-Fehler\r\n", 0) == 0;
    }, 5000)) << text;
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    // All of the answer arrived: its 10 485 760th character is its last.
    EXPECT_EQ(nudge.Labels(), (Lines{"Ende x.", "Daten Antwort Punkt", "nach dem Tod"}));
}

// A server that answers after 12 s: the execute gives up after the link's 10 s.
TEST(DdeClientE2E, SlowServerTimesOut) {
    ScratchDir dir;
    PeerServer server(dir, "Peer22W", "Thema");
    dir.Write("w.ngs", ScriptText("48\tWARTE:12000|X'Peer22W'T'Thema'E\n"
                                  "19\tweiter\n"));
    NudgeProcess nudge(dir, "w.ngs");
    HWND box = nullptr;
    EXPECT_EQ(DdeErrorText(nudge, box), "DDE-Fehler\r\nDas Programm hat nicht rechtzeitig geantwortet.");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Lines{"weiter"});
}

// Our own service cannot answer while the command waits for it: the connect is given up at once
// (no server answered) instead of waiting for the timeout.
TEST(DdeClientE2E, OwnServiceDoesNotHang) {
    ScratchDir dir;
    dir.Write("o.ngs", ScriptText("48\tVARIABLE x|X'nudge'T'nudgeEXE'E\n"
                                  "19\tweiter\n"));
    NudgeProcess nudge(dir, "o.ngs");
    HWND box = nullptr;
    EXPECT_EQ(DdeErrorText(nudge, box), "DDE-Fehler\r\nKein Programm hat auf die DDE-Verbindung geantwortet.");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), Lines{"weiter"});
}

// A poke that reaches our server while command 48 waits for its server is not lost: it waits,
// and raises DDE_Text with its text once the command has ended.
TEST(DdeClientE2E, PokeToOurServerDuringTheCommandIsDeliveredAfterwards) {
    ScratchDir dir;
    PeerServer server(dir, "Peer22P", "Thema");
    dir.Write("p.ngs", ScriptText("48\tWARTE:3000|X'Peer22P'T'Thema'E\n"
                                  "19\tnach 48 [DDE].\n"
                                  "31\tE\n"
                                  "19\tDDE_Text\n"
                                  "19\tText [DDE]\n"
                                  "45\n"));
    NudgeProcess nudge(dir, "p.ngs");
    ASSERT_TRUE(Eventually([&] { return !Transactions(server.Log()).empty(); }));
    Peer client(dir, {"client", "nudge", "nudgeEXE", "pokea:L_DDE=während"});
    ASSERT_TRUE(client.Wait(30000));
    EXPECT_EQ(client.Output(), Lines{"poke ok"});
    ASSERT_TRUE(Eventually([&] { return nudge.Labels().size() >= 2; }));
    EXPECT_EQ(nudge.Labels(), (Lines{"nach 48 .", "DDE_Text", Cp1252("Text während")}));
}

} // namespace
} // namespace nudge::e2e
