// Commands 42 and 43 against a fake Program Manager: the execute strings, their order and
// conversations, the quoting rule, the group list, the group choice and the failures.
#include <gtest/gtest.h>

#include "script_runner.h"
#include "shell/progman.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

class ProgmanTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        FakeDde::Server shell;
        shell.service = "PROGMAN";
        shell.topic = "PROGMAN";
        shell.items = {{"Progman", "Zubeh\xF6r\r\nMeine Gruppe\r\n"}};
        host.dde.servers.push_back(shell);
    }
    FakeDde::Server& shell() { return host.dde.servers[0]; }
    // The calls of one conversation that executes `command`.
    static Texts One(const std::string& command) { return {"connect PROGMAN|PROGMAN", "execute " + command, "end"}; }
    static Texts Join(std::initializer_list<Texts> parts) {
        Texts all;
        for (const Texts& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

TEST_F(ProgmanTest, Command43SendsItsStringsInOrder) {
    const Texts replaceAndAdd = {"connect PROGMAN|PROGMAN", "execute [ReplaceItem(Meine App)]",
                                 "execute [AddItem(C:\\Prog\\app.exe,Meine App)]", "end"};
    struct Case {
        std::string text;
        Texts calls;
    };
    const Case cases[] = {
        {"C:\\Prog\\app.exe|Meine App|Meine Gruppe|meingrp|",
         Join({One("[CreateGroup(Meine Gruppe,meingrp.GRP)]"), One("[ShowGroup(Meine Gruppe, 1)]"), replaceAndAdd})},
        {"C:\\Prog\\app.exe|Meine App|Meine Gruppe|alt.grp|",
         Join({One("[CreateGroup(Meine Gruppe,alt.grp)]"), One("[ShowGroup(Meine Gruppe, 1)]"), replaceAndAdd})},
        {"C:\\Prog\\app.exe|Meine App|Meine Gruppe||",
         Join({One("[ShowGroup(Meine Gruppe, 2)]"), One("[ShowGroup(Meine Gruppe, 1)]"), replaceAndAdd})},
        // no group: the item goes into the active group
        {"C:\\Prog\\app.exe|Meine App|||", replaceAndAdd},
        {"|Meine App|Meine Gruppe||I",
         Join({One("[ShowGroup(Meine Gruppe, 2)]"), One("[ShowGroup(Meine Gruppe, 1)]"),
               {"connect PROGMAN|PROGMAN", "execute [ReplaceItem(Meine App)]", "end"}})},
        {"||Meine Gruppe||G", One("[DeleteGroup(Meine Gruppe)]")},
        // G wins over I, anywhere in the options; lower case letters are no options
        {"x|Meine App|Meine Gruppe|datei|IxG", One("[DeleteGroup(Meine Gruppe)]")},
        {"C:\\Prog\\app.exe|Meine App|||gi", replaceAndAdd},
        // texts the shell would take for its own syntax are quoted; a '"' leaves them alone
        {"C:\\Programme (x86)\\app.exe|App (neu)|||",
         {"connect PROGMAN|PROGMAN", "execute [ReplaceItem(\"App (neu)\")]",
          "execute [AddItem(\"C:\\Programme (x86)\\app.exe\",\"App (neu)\")]", "end"}},
        {"\"C:\\Programme (x86)\\app.exe\" /a|App|Gruppe (alt)||",
         Join({One("[ShowGroup(\"Gruppe (alt)\", 2)]"), One("[ShowGroup(\"Gruppe (alt)\", 1)]"),
               {"connect PROGMAN|PROGMAN", "execute [ReplaceItem(App)]",
                "execute [AddItem(\"C:\\Programme (x86)\\app.exe\" /a,App)]", "end"}})},
    };
    // Long names and umlauts pass whole: nothing cuts or converts them on the way.
    const std::string longName(10000, 'n');
    const Case longCase = {
        "C:\\Prog\\app.exe|" + longName + "|Gr\xFC\xDF" "e||",
        Join({One("[ShowGroup(Gr\xFC\xDF" "e, 2)]"), One("[ShowGroup(Gr\xFC\xDF" "e, 1)]"),
              {"connect PROGMAN|PROGMAN", "execute [ReplaceItem(" + longName + ")]",
               "execute [AddItem(C:\\Prog\\app.exe," + longName + ")]", "end"}})};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(longCase);
    for (const Case& c : all) {
        SCOPED_TRACE(c.text.substr(0, 60));
        host.dde.calls.clear();
        Run({"43\t" + c.text});
        EXPECT_EQ(host.dde.calls, c.calls);
        EXPECT_TRUE(host.shown.empty());
    }
}

TEST_F(ProgmanTest, Command43IgnoresEveryFailure) {
    // A refused ReplaceItem (a missing item) does not keep the item from being added.
    shell().execute = DdeOutcome::Refused;
    Run({"43\tapp.exe|App|||", "40\tweiter"});
    EXPECT_EQ(host.dde.calls, (Texts{"connect PROGMAN|PROGMAN", "execute [ReplaceItem(App)]",
                                     "execute [AddItem(app.exe,App)]", "end"}));
    // Nobody answers: 20 attempts for each conversation, nothing shown, the script goes on.
    host.dde.servers.clear();
    host.dde.calls.clear();
    Printed().clear();
    host.pumps = 0;
    Run({"40\tweiter"});
    const int loopPumps = host.pumps;  // what the loop itself pumps for one statement
    host.pumps = 0;
    Printed().clear();
    Run({"43\tapp.exe|App|Gruppe|g|"});
    EXPECT_EQ(host.dde.calls.size(), 3u * 20u);
    EXPECT_EQ(host.pumps - loopPumps, 3 * (20 + 10));
    Run({"43\tapp.exe|App|Gruppe|g|", "40\tweiter"});
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

TEST_F(ProgmanTest, Command42OffersTheGroupsAndSetsTheChoice) {
    host.choices = {std::string("Neue Gruppe")};
    Run({"42\tG=Meine App|Zubeh\xF6r", "40\t[G]"});
    ASSERT_EQ(host.groupChoices.size(), 1u);
    EXPECT_EQ(host.groupChoices[0].application, "Meine App");
    EXPECT_EQ(host.groupChoices[0].groups, (Texts{"Zubeh\xF6r", "Meine Gruppe"}));
    EXPECT_EQ(host.groupChoices[0].proposed, "Zubeh\xF6r");
    EXPECT_EQ(host.dde.calls, (Texts{"connect PROGMAN|PROGMAN", "request Progman", "end"}));
    EXPECT_EQ(Printed(), Texts{"Neue Gruppe"});
    // Cancel empties the variable.
    host.choices = {std::nullopt};
    Run({"22\tG=alt", "42\tG=Meine App|Zubeh\xF6r", "40\t[G]."});
    EXPECT_EQ(Printed().back(), ".");
}

TEST_F(ProgmanTest, Command42AsksTheDocumentedItemWhenTheListHoldsNoGroup) {
    // Wine's shell answers the first item with an empty line and lists the groups under the
    // second one, asked in a conversation of its own.
    shell().items = {{"Progman", "\r\n"}, {"Groups", "Zubeh\xF6r\r\n\r\nSpiele\r\nohne Zeilenende"}};
    Run({"42\tG=App|Spiele", "40\t[G]"});
    EXPECT_EQ(host.dde.calls, (Texts{"connect PROGMAN|PROGMAN", "request Progman", "end", "connect PROGMAN|PROGMAN",
                                     "request Groups", "end"}));
    ASSERT_EQ(host.groupChoices.size(), 1u);
    EXPECT_EQ(host.groupChoices[0].groups, (Texts{"Zubeh\xF6r", "Spiele"}));
    EXPECT_TRUE(host.shown.empty());
    // Neither item lists a group: the dialog comes with an empty list.
    shell().items = {{"Progman", "\r\n"}};
    Run({"42\tG=App|Spiele", "40\t[G]"});
    ASSERT_EQ(host.groupChoices.size(), 2u);
    EXPECT_TRUE(host.groupChoices[1].groups.empty());
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(ProgmanTest, Command42WithoutAProgramManagerShowsItsMessage) {
    host.dde.servers.clear();
    host.answers = {mb::kAnswerCancel};  // whatever the answer, the script goes on
    rt.values.errorMessages = false;     // shown whatever the error switch
    Run({"22\tG=alt", "42\tG=App|Gruppe", "40\t[G]."});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Eintrag im Startmen\xFC kann nicht erstellt werden!");
    EXPECT_EQ(host.shown[0].caption, "Fehler");
    EXPECT_EQ(host.shown[0].style, mb::kOk | mb::kIconExclamation);
    EXPECT_TRUE(host.groupChoices.empty());
    EXPECT_EQ(Printed(), Texts{"."});
}

TEST(ProgmanStrings, GroupNamesTakeOnlyPiecesEndedByALineBreak) {
    EXPECT_EQ(GroupNames(""), Texts{});
    EXPECT_EQ(GroupNames("\r\n"), Texts{});
    EXPECT_EQ(GroupNames("A\r\nB\r\n"), (Texts{"A", "B"}));
    EXPECT_EQ(GroupNames("A\r\n\r\nB"), Texts{"A"});
    EXPECT_EQ(GroupNames("A\nB\r\n"), Texts{"A\nB"});
}

TEST(ProgmanStrings, QuotingRule) {
    EXPECT_EQ(ProgmanText("Meine Gruppe"), "Meine Gruppe");
    EXPECT_EQ(ProgmanText("App (alt)"), "\"App (alt)\"");
    EXPECT_EQ(ProgmanText("a,b"), "\"a,b\"");
    EXPECT_EQ(ProgmanText("[x]"), "\"[x]\"");
    EXPECT_EQ(ProgmanText("\"a (b)\""), "\"a (b)\"");
    EXPECT_EQ(ProgmanText(""), "");
}

} // namespace
} // namespace nudge::test
