// Command 53 with macro scripts: loading them (scrambled and disabled lines, two files, loading
// again only when a function is not found), running their functions with the statement table
// put back exactly afterwards, the messages, and the type letters.
#include <gtest/gtest.h>

#include "commands/script_call.h"
#include "core/end_program.h"
#include "core/events.h"
#include "core/labels.h"
#include "script_runner.h"
#include "start/scramble.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

std::string Lines(const Texts& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\r\n";
    return all;
}

class ScriptCallTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host.files.Put("C:\\M\\RECHNEN.NGS",
                       Lines({"#Rechnen", "^Titel", "19\tSumme", "40\tSumme [A]", "-- 40\taus",
                              ScrambleLine("40\tgeheim", '@'), "1\tKommentar", "45", "19\tDoppelt", "40\tDoppelt",
                              "", "19\tHinterLeer", "40\tnie"}));
        host.files.Put("C:\\M\\ZWEI.NGS", Lines({"19\tZweite", "9\tAlte Box", "6\tweiter",
                                                 "40\tnicht", "19\tweiter", "40\tZweite weiter"}));
    }
    const Texts& Shown() {
        shownTexts.clear();
        for (const auto& s : host.shown) shownTexts.push_back(s.text + "/" + s.caption);
        return shownTexts;
    }
    Texts shownTexts;
};

TEST_F(ScriptCallTest, TypeLetters) {
    struct Case {
        std::string file, language;
        char letter;
    };
    const Case cases[] = {
        {"rechnen.ngs", "", 'n'},   {"tools.vbs", "", 'v'},    {"a.js", "", 'j'},     {"tools.vbs", "J", 'J'},
        {"x.ngs", "V", 'V'},        {"x.ngs", "v", 'n'},       {"..\\x.vbs", "", 'v'},  // the extension decides
        {"a.b\\datei", "", 'N'},   {"", "", 'N'},             {"datei.", "", 'N'},    {"a.js", "VB", 'j'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + "|" + c.language);
        EXPECT_EQ(ScriptTypeLetter(c.file, c.language), c.letter);
    }
}

TEST_F(ScriptCallTest, LoadsOnceAndRunsTheFunction) {
    const bool ended = Run({"22\tA=7", "53\tSumme|C:\\M\\rechnen.ngs||", "53\tsumme|C:\\M\\fehlt.ngs||",
                            "53\tDoppelt|C:\\M\\rechnen.ngs||", "40\tEnde"});
    EXPECT_TRUE(ended);
    // Disabled lines, header lines and comments are not statements; scrambled lines are read.
    EXPECT_EQ(Printed(), (Texts{"Summe 7", "geheim", "Summe 7", "geheim", "Doppelt", "Ende"}));
    // Loaded once: the second file was never looked for, because the function was found.
    EXPECT_TRUE(host.shown.empty());
    // Block: entry 0, Summe 40 40 45, Doppelt 40, "Zurück" appended, end marker.
    std::vector<CommandCode> codes;
    for (const Statement& st : rt.macroTable) codes.push_back(st.code);
    EXPECT_EQ(codes, (std::vector<CommandCode>{0, 19, 40, 40, 45, 19, 40, 45, -1}));
}

TEST_F(ScriptCallTest, TwoFilesAndReloadOnlyWhenMissing) {
    Run({"53\tZweite|C:\\M\\zwei.ngs||", "53\tSumme|C:\\M\\rechnen.ngs||", "53\tZweite|C:\\M\\rechnen.ngs||",
         "53\tHinterLeer|C:\\M\\rechnen.ngs||", "40\tEnde"});
    // Code 9 became a message box; the jump inside the function works on its own labels.
    EXPECT_EQ(Printed(), (Texts{"Zweite weiter", "Summe ", "geheim", "Zweite weiter", "Ende"}));
    // Two blocks, each with its end marker; a function behind the empty line is not there, so
    // the file was read again (a third block) and the message told of it.
    Texts texts;
    for (const auto& shown : host.shown) texts.push_back(shown.text);
    EXPECT_EQ(texts, (Texts{"Alte Box", "Alte Box", "Funktion 'HinterLeer' nicht gefunden!"}));
    int markers = 0;
    for (const Statement& st : rt.macroTable) markers += st.code == -1;
    EXPECT_EQ(markers, 3);
}

TEST_F(ScriptCallTest, Messages) {
    host.files.Put("C:\\M\\LEER.NGS", Lines({"#nur Kopf", "^Titel"}));
    Run({"53\tFehlt|C:\\M\\rechnen.ngs||", "53\tX|C:\\M\\nirgends.ngs||", "53\tX|C:\\M\\leer.ngs||", "40\tEnde"});
    EXPECT_EQ(Shown(), (Texts{"Funktion 'Fehlt' nicht gefunden!/nudge.exe-Runtime",
                              "Fehler beim Laden des Makro-Skripts!/Makro laden",
                              "Funktion 'X' nicht gefunden!/nudge.exe-Runtime",
                              "Funktion 'X' nicht gefunden!/nudge.exe-Runtime"}));
    EXPECT_EQ(host.shown[0].style, mb::kOk);
    EXPECT_EQ(host.shown[1].style, mb::kIconStop);
    EXPECT_EQ(Printed(), (Texts{"Ende"}));
}

TEST_F(ScriptCallTest, OwnLabelComesFirstAndTheTableIsRestored) {
    // The running script's own "Summe" runs instead of the macro's; a subroutine's call stack is
    // unchanged by the call, so its "Zurück" returns to its caller.
    const StatementTable script = Statements({"44\tUP", "40\tzur\xFC" "ck", "6\tEnde", "19\tUP",
                                              "53\tSumme|C:\\M\\rechnen.ngs||", "45", "19\tSumme", "40\teigene",
                                              "45", "19\tEnde", "40\tEnde"});
    rt.statements = script;
    int16_t mode = run_mode::kFresh;
    EXPECT_THROW(ExecuteStatements(rt, 0, mode), ProgramEnded);
    EXPECT_EQ(Printed(), (Texts{"eigene", "zur\xFC" "ck", "Ende"}));
    ASSERT_EQ(rt.statements.size(), script.size());
    for (size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(rt.statements[i].code, script[i].code);
        EXPECT_EQ(rt.statements[i].text, script[i].text);
    }
}

TEST_F(ScriptCallTest, TableRestoredWhenTheFunctionJumpsOrFails) {
    host.files.Put("C:\\M\\WEG.NGS", Lines({"19\tSpringt", "6\tZiel", "19\tOhne", "6\tGibtEsNicht"}));
    rt.statements = Statements({"53\tSpringt|C:\\M\\weg.ngs||", "40\tnach Springt", "53\tOhne|C:\\M\\weg.ngs||",
                                "40\tnach Ohne", "19\tZiel", "40\tZiel", "45", "40\tletzte"});
    const size_t size = rt.statements.size();
    int16_t mode = run_mode::kFresh;
    try {
        ExecuteStatements(rt, 0, mode);
    } catch (const ProgramEnded&) {
    }
    EXPECT_EQ(rt.statements.size(), size);
    // The jump into the script's own label ran its statements as part of the macro run, up to
    // the "Zurück" that ends it; the missing label told of itself.
    EXPECT_EQ(Printed(), (Texts{"Ziel", "nach Springt", "nach Ohne", "Ziel"}));
    EXPECT_EQ(FindLabel(rt, "Springt"), -1);
    EXPECT_EQ(FindLabel(rt, "Ziel"), 4);
}

TEST_F(ScriptCallTest, HostileMacroFiles) {
    // Binary garbage with NULs, a line of 100 000 characters, and more statements than a table
    // holds: nothing crashes, the table stops at its limit, and what was read still runs.
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
    host.files.Put("C:\\M\\MUELL.NGS", garbage);
    host.files.Put("C:\\M\\LANG.NGS", Lines({"19\tLang", "40\t" + std::string(100000, 'x'), "45"}));
    Texts many = {"19\tVorn", "40\tvorn", "45"};
    for (int i = 0; i < 40000; ++i) many.push_back("22\tA=" + std::to_string(i));
    many.insert(many.end(), {"19\tHinten", "40\thinten", "45"});
    host.files.Put("C:\\M\\VIEL.NGS", Lines(many));

    Run({"53\tX|C:\\M\\muell.ngs||", "53\tLang|C:\\M\\lang.ngs||", "53\tVorn|C:\\M\\viel.ngs||",
         "53\tHinten|C:\\M\\viel.ngs||", "40\tEnde"});
    ASSERT_EQ(Printed().size(), 3u);
    EXPECT_EQ(Printed()[0].size(), 100000u);
    EXPECT_EQ(Printed()[1], "vorn");
    EXPECT_EQ(Printed()[2], "Ende");
    // Entries 0 to 32000, then the closing "Zurück" and the end marker.
    EXPECT_LE(rt.macroTable.size(), static_cast<size_t>(kMaxStatementNumber) + 3);
    // The garbage held no function, and the one behind the limit was never read.
    EXPECT_EQ(Shown(), (Texts{"Funktion 'X' nicht gefunden!/nudge.exe-Runtime",
                              "Funktion 'Hinten' nicht gefunden!/nudge.exe-Runtime"}));
    EXPECT_EQ(rt.statements.size(), 5u);
}

TEST_F(ScriptCallTest, RecursionEndsInStackOverflow) {
    host.files.Put("C:\\M\\REK.NGS", Lines({"19\tRek", "53\tRek|C:\\M\\rek.ngs||"}));
    Run({"53\tRek|C:\\M\\rek.ngs||", "40\tEnde"});
    ASSERT_FALSE(host.shown.empty());
    EXPECT_EQ(host.shown.back().text, "Stapel-\xDC" "berlauf!");
    EXPECT_EQ(rt.statements.size(), 2u);
}

TEST_F(ScriptCallTest, ScriptLanguageCalls) {
    host.files.Put("C:\\M\\TOOLS.VBS", "MsgBox 1");
    host.files.Put("C:\\M\\MAIN.JS", "function Main() {\r\n  Var('X', 1);\r\n}\r\n");
    host.files.Put("C:\\M\\RECHNE.JS", "function rechne() {\r\n}\r\n");
    host.files.Put("C:\\M\\OHNE.VBS", "Sub Anderes()\r\nEnd Sub\r\n");
    host.files.Put("C:\\M\\SUB.VBS", "sub main ()\r\nEnd Sub\r\nSUB MAIN()\r\n");
    host.files.Put("C:\\M\\UTF8.VBS", "\xEF\xBB\xBFMsgBox \"Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\xE4\xB8\x80\"");
    host.files.Put("C:\\M\\UTF16.VBS", std::string("\xFF\xFE" "M\0s\0g\0 \0\xFC\0\xAC\x20", 14));
    struct Case {
        std::string text;
        bool runs;
        ScriptLanguage language;
        std::string code;
        std::optional<std::string> function;
    };
    const auto vb = ScriptLanguage::VBScript;
    const auto js = ScriptLanguage::JScript;
    const Case cases[] = {
        // The file's text replaces the code field; one line is executed as statements.
        {"|C:\\M\\tools.vbs|MsgBox 2|", true, vb, "MsgBox 1", std::nullopt},
        {"||x = 1|V", true, vb, "x = 1", std::nullopt},
        {"||x = 1|J", true, js, "x = 1", std::nullopt},
        {"|C:\\M\\main.js||", true, js, "function Main() {\r\n  Var('X', 1);\r\n}\r\n", "Main"},
        {"Rechne|C:\\M\\rechne.js||", true, js, "function rechne() {\r\n}\r\n", "Rechne"},
        {"|C:\\M\\ohne.vbs||", false, vb, "", std::nullopt},  // no "Sub Main("
        {"|C:\\M\\sub.vbs||", true, vb, "sub main ()\r\nEnd Sub\r\nSUB MAIN()\r\n", "Main"},
        {"|C:\\M\\utf8.vbs||", true, vb, "MsgBox \"Gr\xFC\xDF\x80?\"", std::nullopt},
        {"|C:\\M\\utf16.vbs||", true, vb, "Msg \xFC\x80", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.scriptLanguages.calls.clear();
        CallScriptFunction(rt, c.text, 0);
        EXPECT_TRUE(host.shown.empty());
        ASSERT_EQ(host.scriptLanguages.calls.size(), c.runs ? 1u : 0u);
        if (!c.runs) continue;
        const auto& call = host.scriptLanguages.calls[0];
        EXPECT_EQ(call.language, c.language);
        EXPECT_EQ(call.code, c.code);
        EXPECT_EQ(call.function, c.function);
    }
}

TEST_F(ScriptCallTest, ScriptLanguageMessages) {
    struct Case {
        std::string text;
        ScriptOutcome outcome;
        std::string shown;  // text/caption/style
    };
    using K = ScriptOutcome::Kind;
    const Case cases[] = {
        {"|C:\\M\\fehlt.vbs||", {}, "Skriptdatei 'C:\\M\\fehlt.vbs' nicht gefunden!/nudge.exe-Runtime/16"},
        {"||MsgBox 1|V", {K::NoEngine, 0, "", 0, 0},
         "Die gew\xFCnscht Skriptsprache steht nicht zur Verf\xFCgung!\r\n\r\nBitte installieren Sie das "
         "Microsoft ScriptControl. Infos unter:\r\nhttps://www.microsoft.com/download/details.aspx?id=1949/Fehler/16"},
        {"||x = 1/0|V", {K::Failed, 0x800A000B, "Division durch Null", 3, 5},
         "Division durch Null\r\nZeile 3, Spalte 5/Fehler im Skript/16"},
        {"||x|V", {K::Failed, 0, "", 1, 1}, ""},  // an error without a number tells nothing
        {"||x|V", {K::Done, 0, "", 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        host.shown.clear();
        host.scriptLanguages.outcome = c.outcome;
        CallScriptFunction(rt, c.text, 0);
        std::string shown;
        for (const auto& s : host.shown) shown += s.text + "/" + s.caption + "/" + std::to_string(s.style);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(ScriptCallTest, ScriptingObjectReachesTheRun) {
    rt.statements = Statements({"19\tAnfang", "40\tmain", "19\tStart", "40\tStart [X]", "45", "40\tletzte"});
    std::vector<std::string> seen;
    host.scriptLanguages.onRun = [&](ScriptingObject& object) {
        seen.push_back(object.Version());
        object.SetVariable("X", "1");
        seen.push_back(object.Variable("x"));
        seen.push_back(object.Call("Start") ? "Wahr" : "Falsch");
        seen.push_back(object.Call("Fehlt") ? "Wahr" : "Falsch");
        seen.push_back(object.GoTo("Fehlt") ? "Wahr" : "Falsch");
        seen.push_back(object.GoTo("anfang") ? "Wahr" : "Falsch");
    };
    CallScriptFunction(rt, "||Test|V", 0);
    EXPECT_EQ(seen, (Texts{"2.0.12", "1", "Falsch", "Falsch", "Falsch", "Wahr"}));
    EXPECT_EQ(Printed(), (Texts{"Start 1"}));
    // The fresh run at the label waits for the deferred timer.
    ASSERT_TRUE(rt.freshStart.has_value());
    EXPECT_EQ(*rt.freshStart, 0);
}

TEST_F(ScriptCallTest, GoToReplacesTheRunsUnderWay) {
    // A main run pausing, a handler that interrupts it and asks script code for a fresh run. The
    // platform's timer starts that run either after the handler's statement (a pump) or while
    // the script code still runs (a message box of its own): either way nothing more of the
    // handler or of the paused run executes, and the pause is cancelled.
    for (const bool timerInsideScriptCode : {false, true}) {
        SCOPED_TRACE(timerInsideScriptCode ? "timer inside the script code" : "timer after the statement");
        Printed().clear();
        rt.ResetRunWideValues();
        SetVariable(rt, "Spaet", "");
        host.scriptLanguages.onRun = [&](ScriptingObject& object) {
            object.GoTo("Neu");
            if (timerInsideScriptCode) RunDeferred(rt);
            object.SetVariable("Spaet", "1");
        };
        rt.statements = Statements({"40	vorher", "31	P'5'", "40	nach der Pause", "31	E", "19	Handler",
                                    "53	||GeheZu|V", "40	im Handler", "45", "19	Neu", "40	neu [Spaet]",
                                    "44	UP", "40	nie", "19	UP", "31	E"});
        int16_t mode = run_mode::kFresh;
        ExecuteStatements(rt, 0, mode);
        ASSERT_EQ(host.waitTimerMs, 5000);
        RaiseEvent(rt, "Handler", EventKind::Queued);
        EXPECT_EQ(host.waitTimerMs, 0);
        EXPECT_FALSE(rt.handlerActive);
        RunDeferred(rt);
        RunDeferred(rt);  // nothing is pending any more
        EXPECT_EQ(Printed(), (Texts{"vorher", timerInsideScriptCode ? "neu " : "neu 1"}));
        // The fresh run's subroutine call is still on its stack: the old handler took nothing off.
        EXPECT_EQ(rt.callStack.size(), 1u);
        EXPECT_FALSE(rt.freshStart.has_value());
    }
}

TEST_F(ScriptCallTest, WaitInsideAMacroFunctionWaitsInPlace) {
    // The function's statements stay in the table while it waits; window messages run meanwhile
    // (here they set X), and the function goes on behind its wait before the caller does.
    host.files.Put("C:\M\WARTEN.NGS", Lines({"19	Pause", "40	vor", "31	P'2'", "40	nach [X]", "45",
                                               "19	Bis", "40	vor", "31	A'[X]=3'", "40	nach [X]", "45",
                                               "19	Endlos", "40	vor", "31	E", "40	nie", "45"}));
    struct Case {
        std::string function;
        int abortAfterPumps;  // 0: never
        Texts printed;
        uint64_t minTicks;
    };
    const Case cases[] = {
        {"Pause", 0, {"vor", "nach 1", "Ende"}, 2000},
        {"Bis", 0, {"vor", "nach 3", "Ende"}, 2700},
        {"Endlos", 5, {"vor"}, 0},  // only the abort flag (or the program's end) ends it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        Printed().clear();
        host.ticks = 0;
        rt.lastPumpTick = 0;
        int pumps = 0;
        size_t tableWhileWaiting = 0;
        host.onPump = [&] {
            ++pumps;
            tableWhileWaiting = rt.statements.size();
            SetVariable(rt, "X", std::to_string(pumps));
            if (pumps == c.abortAfterPumps) rt.values.abort = true;
        };
        const bool ended = Run({"53	" + c.function + "|C:\M\warten.ngs||", "40	Ende"});
        EXPECT_TRUE(ended);
        EXPECT_EQ(Printed(), c.printed);
        EXPECT_GT(tableWhileWaiting, 2u);
        EXPECT_EQ(rt.statements.size(), 2u);
        EXPECT_GE(host.ticks, c.minTicks);
        // The wait timer belongs to the runs that can be resumed; this one was never set.
        EXPECT_EQ(host.waitTimerMs, 0);
    }
}

} // namespace
} // namespace nudge::test
