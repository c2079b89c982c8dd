// Command 48, the DDE client, against servers of a fake DDE: the option program, what reaches
// the server in which order, the DDE cell and [DDE], the failures and their message, and the
// runtime's own server waiting while the command runs.
#include <gtest/gtest.h>

#include "commands/dde_server.h"
#include "script_runner.h"
#include "shell/dde_client.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

class DdeClientTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        FakeDde::Server server;
        server.service = "Server";
        server.topic = "System";
        server.items = {{"Punkt", "Wert \xD6l"}, {"Leer", ""}};
        host.dde.servers.push_back(server);
    }
    FakeDde::Server& server() { return host.dde.servers[0]; }
    // Runs command 48 with the text, then prints [DDE].
    void Run48(const std::string& text) { Run({"48\t" + text, "40\t[DDE]"}); }
};

TEST_F(DdeClientTest, OptionProgramsReachTheServerInOrder) {
    struct Case {
        std::string text;
        Texts calls;
        std::string dde;  // what [DDE] reads afterwards
    };
    const Case cases[] = {
        // K brackets the command text, in the order written
        {"\xD6" "ffnen(1)|X'Server'T'System'KE", {"connect Server|System", "execute [\xD6" "ffnen(1)]", "end"}, ""},
        {"\xD6" "ffnen(1)|X'Server'T'System'EK", {"connect Server|System", "execute \xD6" "ffnen(1)", "end"}, ""},
        {"a|X'Server'T'System'KKE", {"connect Server|System", "execute [[a]]", "end"}, ""},
        // letters in any case; other letters are ignored; the command text is not trimmed
        {" x |x'Server'Qt'System'Ze", {"connect Server|System", "execute  x ", "end"}, ""},
        // T before X: no application, so any server offering the topic answers
        {"x|T'System'X'Server'E", {"connect |System", "execute x", "end"}, ""},
        // one conversation for the whole command
        {"x|X'Server'T'System'EE", {"connect Server|System", "execute x", "execute x", "end"}, ""},
        {"|X'Server'T'System'I'Punkt'R", {"connect Server|System", "request Punkt", "end"}, "Wert \xD6l"},
        {"Hallo|X'Server'T'System'I'Punkt'P", {"connect Server|System", "poke Punkt=Hallo", "end"}, ""},
        // I opens, E executes on the same conversation, R requests the item I named
        {"x|X'Server'T'System'I'Punkt'ER", {"connect Server|System", "execute x", "request Punkt", "end"}, "Wert \xD6l"},
        {"|X'Server'T'System'I'Leer'R", {"connect Server|System", "request Leer", "end"}, ""},
        // no letters, or only the setting ones: nothing is opened
        {"x|", {}, ""},
        {"x|X'Server'T'System'", {}, ""},
        // an unclosed quote takes the rest as the value
        {"x|X'Server'T'System", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.dde.calls.clear();
        Printed().clear();
        host.shown.clear();
        Run48(c.text);
        EXPECT_EQ(host.dde.calls, c.calls);
        EXPECT_EQ(Printed(), Texts{c.dde});
        EXPECT_TRUE(host.shown.empty());
    }
}

// The handler as the loop calls it, with a text that holds brackets after the expansion: sent
// unchanged. (Written into a statement, brackets make a reference; K brings them.)
TEST_F(DdeClientTest, CommandTextGoesUnchanged) {
    std::string text = "[\xD6" "ffnen(1)]|X'Server'T'System'E";
    int16_t mode = run_mode::kFresh;
    ExecutionFrame frame{0, 0, mode};
    CommandContext ctx{rt, frame, text, 48};
    rt.commands.Find(48)(ctx);
    EXPECT_EQ(host.dde.calls, (Texts{"connect Server|System", "execute [\xD6" "ffnen(1)]", "end"}));
}

TEST_F(DdeClientTest, IAndEEachPumpTenTimesAndTransactionsWaitTenSeconds) {
    host.pumps = 0;
    Run({"40\tx"});
    const int loopPumps = host.pumps;  // what the loop itself pumps for one statement
    host.pumps = 0;
    Run({"48\tx|X'Server'T'System'I'Punkt'RE"});
    EXPECT_EQ(host.pumps - loopPumps, 20);
    EXPECT_EQ(host.dde.timeouts, (std::vector<int>{10000, 10000}));
}

TEST_F(DdeClientTest, TopicStaysUntilTheNextT) {
    Run48("|X'Server'T'System'");
    Run48("|I'Punkt'R");
    EXPECT_EQ(host.dde.calls, (Texts{"connect Server|System", "request Punkt", "end"}));
    EXPECT_EQ(Printed(), (Texts{"", "Wert \xD6l"}));
    // A new T without X has no application.
    host.dde.calls.clear();
    Run48("|T'System'I'Punkt'R");
    EXPECT_EQ(host.dde.calls, (Texts{"connect |System", "request Punkt", "end"}));
}

TEST_F(DdeClientTest, FailuresEndTheProgramAndAreReported) {
    struct Case {
        std::string text;
        DdeOutcome execute;
        Texts calls;
        std::string description;
    };
    const Case cases[] = {
        {"x|X'Keiner'T'System'EE", DdeOutcome::Done, {"connect Keiner|System"},
         DdeFailureText(DdeFailure::NoServer)},
        {"x|X'Server'T'Anderes'I'Punkt'R", DdeOutcome::Done, {"connect Server|Anderes"},
         DdeFailureText(DdeFailure::NoServer)},
        // R or P without I or E: no conversation
        {"x|X'Server'T'System'R", DdeOutcome::Done, {}, DdeFailureText(DdeFailure::NotOpen)},
        {"x|X'Server'T'System'PE", DdeOutcome::Done, {}, DdeFailureText(DdeFailure::NotOpen)},
        // the first failing step ends the program
        {"x|X'Server'T'System'EE", DdeOutcome::Refused, {"connect Server|System", "execute x", "end"},
         DdeFailureText(DdeFailure::Refused)},
        {"x|X'Server'T'System'EE", DdeOutcome::TimedOut, {"connect Server|System", "execute x", "end"},
         DdeFailureText(DdeFailure::NoAnswer)},
        {"x|X'Server'T'System'I'Fehlt'RE", DdeOutcome::Done, {"connect Server|System", "request Fehlt", "end"},
         DdeFailureText(DdeFailure::Refused)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.dde.calls.clear();
        host.shown.clear();
        Printed().clear();
        server().execute = c.execute;
        Run({"48\t" + c.text, "40\tweiter"});
        EXPECT_EQ(host.dde.calls, c.calls);
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].text, "DDE-Fehler\r\n" + c.description);
        EXPECT_EQ(host.shown[0].caption, "Fehler ");
        EXPECT_EQ(host.shown[0].style, mb::kAbortRetryIgnore | mb::kIconExclamation);
        EXPECT_EQ(Printed(), Texts{"weiter"});  // Ignore (and Retry) go on
    }
}

TEST_F(DdeClientTest, AbortEndsTheProgramAndTheSwitchSilencesTheMessage) {
    host.answers = {mb::kAnswerAbort};
    EXPECT_TRUE(Run({"48\tx|X'Keiner'T'System'E", "40\tweiter"}));
    EXPECT_TRUE(Printed().empty());

    host.shown.clear();
    rt.endingProgram = false;
    Run({"25\tNein", "48\tx|X'Keiner'T'System'E", "40\tweiter"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

TEST_F(DdeClientTest, CellAndDdeValueStartEmptyAndAFailedRequestLeavesThemEmpty) {
    rt.values.lastDdeCommand = "alt";
    rt.State<DdeCell>().text = "alt";
    server().items.erase("Punkt");
    Run48("|X'Server'T'System'I'Punkt'R");
    EXPECT_EQ(Printed(), Texts{""});
    EXPECT_EQ(rt.State<DdeCell>().text, "");
    // P leaves the command text in the cell, where a client of our server reads it.
    Run48("Hallo|X'Server'T'System'I'Punkt'P");
    EXPECT_EQ(host.dde.rules->Request(), "Hallo");
}

TEST_F(DdeClientTest, OurServerWaitsWhileTheCommandRuns) {
    std::vector<bool> busy;
    host.onPump = [&] { busy.push_back(host.dde.rules->Busy()); };
    Run({"48\t|X'Server'T'System'I'Punkt'R"});
    ASSERT_GE(busy.size(), 10u);
    EXPECT_TRUE(busy.front());  // while the link opened
    EXPECT_FALSE(host.dde.rules->Busy());  // afterwards
    EXPECT_FALSE(rt.State<DdeCell>().guard);
}

} // namespace
} // namespace nudge::test
