// nudge.exe's DDE server under Wine, driven by dde_peer.exe, a DDEML client of ours in its own
// process: the execute keywords, pokes and requests of L_DDE, the end of a conversation, the
// topic, DDENAME, the service name of a renamed runtime, and a handler that holds its client.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/dde_peer_process.h"
#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

// The script's handlers mark their way with labels; its main part waits for ever.
const char* const kHandlers = "19\tAnfang\n"
                              "22\tZähler=5\n"
                              "31\tE\n"
                              "19\tStart\n"
                              "19\tin Start\n"
                              "45\n"
                              "19\tDDE_Befehl\n"
                              "19\tBefehl [DDE]\n"
                              "45\n"
                              "19\tDDE_Text\n"
                              "19\tText [DDE]\n"
                              "45\n"
                              "19\tDDE_Ende\n"
                              "19\tEnde\n"
                              "45\n"
                              "19\tProgramm_Abbruch\n"
                              "19\tAbbruch\n"
                              "45\n"
                              "19\tBox\n"
                              "3\tHalt\n"
                              "19\tnach Box\n"
                              "45\n";

TEST(DdeServerE2E, KeywordsPokeRequestAndEnd) {
    ScratchDir dir;
    dir.Write("dde.ngs", ScriptText(kHandlers));
    NudgeProcess nudge(dir, "dde.ngs");
    const Lines lines = ClientOnceServing(
        dir, {"nudge", "nudgeEXE", "poke:L_DDE=Grüße", "execute:aufruf  Start ", "execute:Hallo Welt",
              "pokea:L_DDE=Öl", "execute:VARIABLE Zähler", "disconnect"});
    EXPECT_EQ(lines, (Lines{"poke ok", "execute ok", "execute ok", "poke ok", "execute ok", "disconnect"}));
    // A new conversation reads the item; other items are refused. (Measured under Wine: a
    // request right behind a blocked execute or poke of the same conversation now and then fails
    // with DMLERR_NOTPROCESSED, so the requests have a conversation of their own.)
    const Lines read = Client(dir, {"nudge", "nudgeEXE", "request:L_DDE", "request:Anderes"});
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], "request 5");
    EXPECT_EQ(read[1].rfind("request failed", 0), 0u) << read[1];
    // Each handler ran with its own text; the end of the conversation raised DDE_Ende.
    const std::string expected[] = {"in Start", "Befehl Hallo Welt", Cp1252("Text Grüße"), Cp1252("Text Öl"), "Ende"};
    ASSERT_TRUE(Eventually([&] {
        for (const std::string& label : expected) {
            if (!Contains(nudge.Labels(), label)) return false;
        }
        return true;
    })) << ::testing::PrintToString(nudge.Labels());
    EXPECT_FALSE(Contains(nudge.Labels(), "Befehl VARIABLE Z\xE4hler"));  // VARIABLE raises nothing

    // The topic in another case; "beenden" is acknowledged, then the program ends with its event.
    EXPECT_EQ(Client(dir, {"nudge", "NUDGEexe", "execute:beenden"}), (Lines{"execute ok"}));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_TRUE(Contains(nudge.Labels(), "Abbruch"));
}

TEST(DdeServerE2E, DdeNameAndWildcardConnects) {
    ScratchDir dir;
    dir.Write("dde.ngs", ScriptText(std::string("22\tDDENAME=Büro\n") + kHandlers));
    NudgeProcess nudge(dir, "dde.ngs");
    EXPECT_EQ(ClientOnceServing(dir, {"nudge", "büro", "execute:AUFRUF Start"}), (Lines{"execute ok"}));
    // The old topic is not ours any more; a client that names only the topic reaches us.
    EXPECT_EQ(Client(dir, {"nudge", "nudgeEXE", "execute:AUFRUF Start"})[0].rfind("connect failed", 0), 0u);
    EXPECT_EQ(Client(dir, {"*", "BÜRO", "execute:AUFRUF Box2"}), (Lines{"execute ok"}));
    EXPECT_EQ(Client(dir, {"nudge", "Büro", "execute:BEENDEN"}), (Lines{"execute ok"}));
    ASSERT_TRUE(nudge.Wait(kTimeout));
}

TEST(DdeServerE2E, RenamedRuntimeServesItsOwnName) {
    ScratchDir dir;
    const std::string runtime = dir / Cp1252("Büro Tool.exe");
    ASSERT_TRUE(::CopyFileW(win32::Widen(NudgeExe()).c_str(), win32::Widen(runtime).c_str(), FALSE));
    dir.Write("dde.ngs", ScriptText(kHandlers));
    NudgeProcess nudge(dir, "dde.ngs", runtime);
    EXPECT_EQ(ClientOnceServing(dir, {"Büro Tool", "nudgeEXE", "execute:AUFRUF Start"}), (Lines{"execute ok"}));
    EXPECT_EQ(Client(dir, {"nudge", "nudgeEXE", "execute:AUFRUF Start"})[0].rfind("connect failed", 0), 0u);
    EXPECT_EQ(Client(dir, {"Büro Tool", "nudgeEXE", "execute:BEENDEN"}), (Lines{"execute ok"}));
    ASSERT_TRUE(nudge.Wait(kTimeout));
}

// A handler with a message box holds the client whose execute started it until the box is
// answered; a client that waits one second gives up; a client that connects while the box is up
// is served, and its execute runs after the box. (Two clients waiting at the same time cannot be
// shown with dde_peer.exe under Wine: a client inside a synchronous transaction does not answer
// the broadcast by which the next client connects, so that one waits for the first.)
TEST(DdeServerE2E, HandlerWithMessageBoxHoldsItsClient) {
    ScratchDir dir;
    dir.Write("dde.ngs", ScriptText(kHandlers));
    NudgeProcess nudge(dir, "dde.ngs");
    ASSERT_EQ(ClientOnceServing(dir, {"nudge", "nudgeEXE", "execute:AUFRUF Start"}), (Lines{"execute ok"}));

    Peer held(dir, {"client", "nudge", "nudgeEXE", "timeout:30000", "execute:AUFRUF Box"});
    HWND box = robot::WaitForWindowShowing("Halt", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    ::Sleep(500);
    EXPECT_EQ(held.Output(), (Lines{"timeout 30000"}));  // no acknowledgement while the box is up
    ASSERT_TRUE(robot::PressButton(box, "OK"));
    ASSERT_TRUE(held.Wait(kTimeout));
    EXPECT_EQ(held.Output(), (Lines{"timeout 30000", "execute ok"}));

    const Lines impatient = Client(dir, {"nudge", "nudgeEXE", "timeout:1000", "execute:AUFRUF Box"});
    ASSERT_EQ(impatient.size(), 2u);
    EXPECT_EQ(impatient[1].rfind("execute failed", 0), 0u) << impatient[1];
    box = robot::WaitForWindowShowing("Halt", kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const Lines during = Client(dir, {"nudge", "nudgeEXE", "timeout:1000", "execute:Geduld"});
    ASSERT_EQ(during.size(), 2u);  // connected, then gave up waiting
    EXPECT_EQ(during[1].rfind("execute failed", 0), 0u) << during[1];
    ASSERT_TRUE(robot::PressButton(box, "OK"));

    // The next client is served; the abandoned execute still ran, after the box, with its text.
    EXPECT_EQ(Client(dir, {"nudge", "nudgeEXE", "execute:AUFRUF Start"}), (Lines{"execute ok"}));
    ASSERT_TRUE(Eventually([&] { return Contains(nudge.Labels(), "Befehl Geduld"); }));
    const std::vector<std::string> labels = nudge.Labels();
    const auto lastBox = std::find(labels.rbegin(), labels.rend(), std::string("nach Box"));
    const auto geduld = std::find(labels.rbegin(), labels.rend(), std::string("Befehl Geduld"));
    EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string("nach Box")), 2);
    EXPECT_LT(geduld, lastBox);  // counted from the end: the command came after the second box
}

// A client that floods the server, an execute of a megabyte, and executes that arrive while the
// program ends: every execute is counted once, and the end neither hangs nor crashes.
TEST(DdeServerE2E, FloodHugeExecuteAndExecutesDuringTheEnd) {
    ScratchDir dir;
    dir.Write("flut.ngs", ScriptText("22\tn=0\n31\tE\n19\tDDE_Befehl\n22\tn=[n]+1|C\n45\n"));
    NudgeProcess nudge(dir, "flut.ngs");
    const Lines flood = ClientOnceServing(dir, {"nudge", "nudgeEXE", "time:500:Hallo", "executebig:1048576",
                                                "execute:VARIABLE n", "request:L_DDE"});
    ASSERT_EQ(flood.size(), 4u);
    EXPECT_EQ(flood[0].substr(flood[0].find(" failures")), " failures 0");
    EXPECT_EQ(flood[1], "execute ok");
    EXPECT_EQ(flood[3], "request 501");

    const Lines end = Client(dir, {"nudge", "nudgeEXE", "timeout:3000", "execute:BEENDEN", "execute:Hallo",
                                   "execute:Hallo"});
    ASSERT_EQ(end.size(), 4u);
    EXPECT_EQ(end[1], "execute ok");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
}

} // namespace
} // namespace nudge::e2e
