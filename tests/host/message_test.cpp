/*
 * Tests the message statement (command 3), the error message helper and the input statement
 * (command 10) against the fake host. ParseMessageOptions is called directly with a text and a
 * caption that it rewrites in place. The fixture tests run script lines through ScriptTest, after
 * queuing the user's answers or entries on the host. They then read what was shown or asked, and
 * whether a following print statement still ran.
 */
#include <gtest/gtest.h>

#include "commands/message_commands.h"
#include "services/error_messages.h"

#include <optional>
#include "script_runner.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

// The options start behind the first bar. Buttons default to 1 and the caption stays as it was
// unless a letter sets it. "3-" gives 11, because "-" adds 8 to the 3, while in "-3" the later
// digit replaces the value with plain 3.
TEST(ParseMessageOptions, IconsButtonsAndCaptions) {
    struct Case {
        std::string text;
        std::string message;
        unsigned icon;
        unsigned buttons;
        std::string caption;
    };
    const Case cases[] = {
        {"Fertig", "Fertig", 0, 1, "vorher"},
        {"L\xF6schen?|F3", "L\xF6schen?", mb::kIconQuestion, 3, "Frage"},
        {"Hallo|-3", "Hallo", 0, 3, "vorher"},    // the digit clears the bit of "-"
        {"Hallo|3-", "Hallo", 0, 11, "vorher"},
        {"Hallo|ATAchtung, Datei fehlt", "Hallo", mb::kIconExclamation, 1, "Achtung, Datei fehlt"},
        {"x|SN", "x", mb::kIconStop, 0, "Stopp!"},
        {"x|I4", "x", mb::kIconInformation, 4, "Info"},
        {"x|T'quoted'Rest", "x", 0, 1, "Rest"},  // behind a quoted value
        {"x|T", "x", 0, 1, ""},
        {"a|b|A", "a", mb::kIconExclamation, 1, "Achtung!"},  // options behind the first "|"
        {"x|9Z", "x", 0, 1, "vorher"},            // unknown letters are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        std::string caption = "vorher";
        // The text loses its bar and options here, and the caption is overwritten only when an
        // option names one; the "vorher" cases show it untouched otherwise.
        const MessageOptions options = ParseMessageOptions(text, caption);
        EXPECT_EQ(text, c.message);
        EXPECT_EQ(options.icon, c.icon);
        EXPECT_EQ(options.buttons, c.buttons);
        EXPECT_EQ(caption, c.caption);
    }
}

class MessageTest : public ScriptTest {};

// The buttons alone don't decide whether Cancel ends the run. With "3-" (the bit from "-") Cancel
// goes on to print "weiter", while "-3" has lost that bit and Cancel ends. The answer is kept in
// lastAnswer only when the run goes on.
TEST_F(MessageTest, AnswersAndCancel) {
    struct Case {
        std::string statement;
        int answer;
        bool ends;
    };
    const Case cases[] = {
        {"3\tFertig", mb::kAnswerOk, false},
        {"3\tFertig", mb::kAnswerCancel, true},
        {"3\tHallo|3-", mb::kAnswerCancel, false},
        {"3\tHallo|-3", mb::kAnswerCancel, true},
        {"3\tFrage|F3", mb::kAnswerNo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Printed().clear();
        host.shown.clear();
        // One queued answer per case, consumed by the single message the statement shows.
        host.answers = {c.answer};
        EXPECT_TRUE(Run({c.statement, "40\tweiter", "19\tEnde"}));
        EXPECT_EQ(Printed(), c.ends ? Texts{} : Texts{"weiter"});
        if (!c.ends) {
            EXPECT_EQ(rt.values.lastAnswer, c.answer);
        }
    }
}

// The caption set by "A" in the second message is kept for the third, which gives none. An empty
// caption falls back to appTitle. The style combines the buttons value with the icon bit: 3 |
// exclamation.
TEST_F(MessageTest, CaptionIsKeptWithinARunAndEmptyMeansTheApplicationTitle) {
    rt.appTitle = "Mein Installer";
    Run({"3\tEins|3", "3\tZwei|A3", "3\tDrei|3", "19\tEnde"});
    ASSERT_EQ(host.shown.size(), 3u);
    EXPECT_EQ(host.shown[0].caption, "Mein Installer");
    EXPECT_EQ(host.shown[1].caption, "Achtung!");
    EXPECT_EQ(host.shown[2].caption, "Achtung!");
    EXPECT_EQ(host.shown[1].style, 3u | mb::kIconExclamation);
    // A new run starts without a caption.
    host.shown.clear();
    // A fresh Run starts with the caption empty again, so the application title shows.
    Run({"3\tVier|3", "19\tEnde"});
    EXPECT_EQ(host.shown[0].caption, "Mein Installer");
}

// ShowErrorMessage stays silent when error messages are off, or when code -1 is passed and no
// error is pending. Otherwise it shows the name, a line break and errorText, under "Fehler " plus
// the action, with Abort/Retry/Ignore buttons.
TEST_F(MessageTest, ErrorMessage) {
    // Switched off, or only for a platform error that did not happen: nothing shown.
    rt.values.errorMessages = false;
    EXPECT_FALSE(ShowErrorMessage(rt, "Datei", "beim Lesen aus Datei", 0));
    rt.values.errorMessages = true;
    rt.errorPending = false;
    EXPECT_FALSE(ShowErrorMessage(rt, "Datei", "beim Lesen aus Datei", -1));
    EXPECT_TRUE(host.shown.empty());

    rt.errorPending = true;
    rt.errorText = "Zugriff verweigert.";
    host.answers = {4};  // Retry
    EXPECT_FALSE(ShowErrorMessage(rt, "C:\\x.txt", "beim Lesen aus Datei", -1));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "C:\\x.txt\r\nZugriff verweigert.");
    EXPECT_EQ(host.shown[0].caption, "Fehler beim Lesen aus Datei");
    EXPECT_EQ(host.shown[0].style, mb::kAbortRetryIgnore | mb::kIconExclamation);

    host.answers = {mb::kAnswerAbort};
    // With an error still pending, an Abort answer ends the program by throwing ProgramEnded
    // rather than returning.
    EXPECT_THROW(ShowErrorMessage(rt, "x", "y", 0), ProgramEnded);
}

} // namespace
} // namespace nudge::test

namespace nudge::test {
namespace {

class InputTest : public ScriptTest {};

// An empty entry keeps the default and "~~" counts as a cancel. A cancel ends the program unless N
// is given, in which case it stores an empty text. Only the text after the last bar is read as
// options, so "a|b|N" keeps "a|b" as the default.
TEST_F(InputTest, EntriesDefaultsAndCancel) {
    struct Case {
        std::string statement;
        std::optional<std::string> entry;  // nullopt: the user cancels
        bool ends;
        std::string stored;
    };
    const Case cases[] = {
        {"10\tv=Name?|abc", "Otto", false, "Otto"},
        {"10\tv=Name?|abc", "", false, "abc"},          // an empty entry keeps the default
        {"10\tv=Name?|abc", "~~", true, ""},            // typed "~~" is a cancel
        {"10\tv=Name?|abc", std::nullopt, true, ""},
        {"10\tv=Name?|abc|N", std::nullopt, false, ""},  // N: a cancel stores an empty text
        {"10\tv=Name?|abc|N", "~~", false, ""},
        {"10\tv=Name?|a|b|N", "", false, "a|b"},        // options behind the last bar
        {"10\tv=Name?", "x", false, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Printed().clear();
        SetVariable(rt, "v", std::string("vorher"));
        host.entries = {c.entry};
        // The program ends either way (after its last statement); the print shows whether the
        // statement behind the input still ran.
        EXPECT_TRUE(Run({c.statement, "40\t[v]", "19\tEnde"}));
        EXPECT_EQ(Printed(), c.ends ? Texts{} : Texts{c.stored});
    }
}

// The caption is always "Eingabe". Only an uppercase P hides the entry, alone or after N, and the
// prompt's default is empty when no bar follows it.
TEST_F(InputTest, PromptCaptionDefaultAndHiddenEntry) {
    struct Case {
        std::string statement;
        std::string prompt;
        std::string value;
        bool hidden;
    };
    const Case cases[] = {
        {"10\tpw=Kennwort:|geheim|P", "Kennwort:", "geheim", true},
        {"10\tpw=Kennwort:|geheim|NP", "Kennwort:", "geheim", true},
        {"10\tpw=Kennwort:|geheim|N", "Kennwort:", "geheim", false},
        {"10\tpw=Kennwort:|geheim|p", "Kennwort:", "geheim", false},  // options are case-sensitive
        {"10\tpw=Nur Frage", "Nur Frage", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        host.asked.clear();
        Run({c.statement, "19\tEnde"});
        ASSERT_EQ(host.asked.size(), 1u);
        EXPECT_EQ(host.asked[0].prompt, c.prompt);
        EXPECT_EQ(host.asked[0].value, c.value);
        EXPECT_EQ(host.asked[0].caption, "Eingabe");
        EXPECT_EQ(host.asked[0].hidden, c.hidden);
    }
}

// Called directly, a cancel leaves the value unchanged unless kReportCancel turns it into "~~". An
// empty entry also keeps the old value unless kAcceptEmpty lets it through.
TEST_F(InputTest, ShowInputBoxFlags) {
    struct Case {
        uint16_t flags;
        std::optional<std::string> entry;
        std::string value;
    };
    const Case cases[] = {
        {0, std::nullopt, "abc"},
        {input_flags::kReportCancel, std::nullopt, "~~"},
        {0, "", "abc"},
        {input_flags::kAcceptEmpty, "", ""},
        {0, "neu", "neu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        host.entries = {c.entry};
        std::string value = "abc";
        ShowInputBox(rt, value, "Frage", "Titel", c.flags);
        EXPECT_EQ(value, c.value);
    }
}

} // namespace
} // namespace nudge::test
