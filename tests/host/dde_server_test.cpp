// The DDE server's rules as the platform's server calls them: the execute keywords, pokes,
// requests, the end of a conversation, the topic and the settable names DDE and DDENAME.
#include <gtest/gtest.h>

#include "commands/dde_server.h"
#include "core/end_program.h"
#include "core/events.h"
#include "script_runner.h"
#include "vars/expand_text.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

class DdeServerTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        rt.statements = Statements({"19\tAnfang", "40\tmain", "19\tStart", "40\tStart", "45", "19\tDDE_Befehl",
                                    "40\tBefehl [DDE]", "45", "19\tDDE_Text", "40\tText [DDE]", "45", "19\tDDE_Ende",
                                    "40\tEnde", "45", "19\tProgramm_Abbruch", "40\tAbbruch", "45", "40\tletzte"});
    }
    DdeServerRules& server() { return *host.dde.rules; }
    // True when the program ended.
    bool Execute(const std::string& command) {
        try {
            server().Execute(command);
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};

TEST_F(DdeServerTest, ExecuteKeywords) {
    SetVariable(rt, "Z\xC4HLER", std::string("5"));
    struct Case {
        std::string command;
        Texts printed;
        std::string item;  // what a request reads afterwards
        bool ends;
    };
    const Case cases[] = {
        {"AUFRUF Start", {"Start"}, "", false},
        {"aufruf  Start ", {"Start"}, "", false},          // any case; the rest is trimmed
        {"AUFRUF Fehlt", {}, "", false},                   // a missing label runs nothing
        {"AUFRUF", {}, "", false},                         // no rest: no label
        {"Hallo Welt", {"Befehl Hallo Welt"}, "", false},  // the whole text for the script
        {"AUFRUFEN Start", {"Befehl AUFRUFEN Start"}, "", false},
        {"", {"Befehl "}, "", false},
        {" AUFRUF Start", {"Befehl  AUFRUF Start"}, "", false},  // the keyword ends at the first space
        {"VARIABLE Z\xE4hler", {}, "5", false},                  // no label runs
        {"variable  Z\xC4HLER ", {}, "5", false},
        {"VARIABLE Unbekannt", {}, "", false},
        {"beenden", {"Abbruch"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Printed().clear();
        host.dde.rules->Poke("leer");  // empties the item
        Printed().clear();
        EXPECT_EQ(Execute(c.command), c.ends);
        EXPECT_EQ(Printed(), c.printed);
        EXPECT_EQ(rt.values.lastDdeCommand, c.command);
        EXPECT_EQ(server().Request(), c.item);
    }
}

TEST_F(DdeServerTest, OnlyBeendenEndsTheProgram) {
    // The platform acknowledges these before they run.
    EXPECT_TRUE(server().EndsProgram("BEENDEN"));
    EXPECT_TRUE(server().EndsProgram("beenden sofort"));
    EXPECT_FALSE(server().EndsProgram("BEENDEN_X"));
    EXPECT_FALSE(server().EndsProgram(" BEENDEN"));
    EXPECT_FALSE(server().EndsProgram("AUFRUF BEENDEN"));
}

TEST_F(DdeServerTest, PokeEmptiesTheItemAndRaisesTheTextEvent) {
    SetVariable(rt, "X", std::string("Gr\xFC\xDF" "e"));
    server().Execute("VARIABLE X");
    EXPECT_EQ(server().Request(), "Gr\xFC\xDF" "e");
    server().Poke("Hallo");
    EXPECT_EQ(Printed(), (Texts{"Text Hallo"}));
    EXPECT_EQ(server().Request(), "");
    // The settable name DDE is a poke of the runtime's own; the empty text does nothing.
    SetVariable(rt, "DDE", std::string("von innen"));
    SetVariable(rt, "DDE", std::string());
    EXPECT_EQ(Printed(), (Texts{"Text Hallo", "Text von innen"}));
    EXPECT_EQ(rt.values.lastDdeCommand, "von innen");
    for (const VariableRow& row : rt.variables.Rows()) EXPECT_NE(row.name, "DDE");  // writes to DDE store nothing
}

TEST_F(DdeServerTest, EventsDuringAHandlerWaitForIt) {
    // A handler that is running queues the server's events; they run when it returns.
    rt.statements = Statements({"19\tAnfang", "40\tmain", "19\tH", "2", "40\tH", "45", "19\tDDE_Ende", "40\tEnde",
                                "45", "19\tStart", "40\tStart", "45", "40\tletzte"});
    static DdeServerRules* rules;
    rules = &server();
    rt.commands.Register(2, [](CommandContext&) {
        rules->Execute("AUFRUF Start");
        rules->ConversationEnded();
        return Flow::Next;
    });
    RaiseEvent(rt, "H", EventKind::Queued);
    EXPECT_EQ(Printed(), (Texts{"H", "Ende", "Start"}));
}

TEST_F(DdeServerTest, TopicFollowsDdeNameWithoutRegardToCase) {
    EXPECT_TRUE(server().AcceptsTopic("nudgeEXE"));
    EXPECT_TRUE(server().AcceptsTopic("NUDGEexe"));
    EXPECT_FALSE(server().AcceptsTopic("System"));
    SetVariable(rt, "DDENAME", std::string("B\xFCro"));
    EXPECT_FALSE(server().AcceptsTopic("nudgeEXE"));
    EXPECT_TRUE(server().AcceptsTopic("B\xDCRO"));
    EXPECT_EQ(ExpandText(rt, "[DDENAME]"), "B\xFCro");
    server().ConversationEnded();
    EXPECT_EQ(Printed(), (Texts{"Ende"}));
}

} // namespace
} // namespace nudge::test
