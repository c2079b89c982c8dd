/*
 * Tests writes to settable names: SetVariable on a name whose first word matches a row of the
 * settable-name table calls that row's handler instead of storing a variable, and bracketed
 * references read values back through ExpandText. The rows tested here cover the clipboard, the
 * current path, the answer code, multimedia, dialing, the mouse, the printer and picture saving,
 * each against the fake host's records. After every write the tests also check that no ordinary
 * variable of that name was left behind. A failing row throws ScriptError; inside a run that ends
 * only the statement.
 */
#include <gtest/gtest.h>

#include "script_runner.h"
#include "system/mouse_action.h"
#include "vars/expand_text.h"
#include "vars/settable_names.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

// Fixture helpers: Expand reads through the same text expansion a script uses, and Stored looks
// for a leftover ordinary variable, which a handled row must never create.
class SettableNamesTest : public ScriptTest {
protected:
    std::string Expand(const std::string& text) { return ExpandText(rt, text); }
    // Whether the write left a variable of that name behind.
    bool Stored(const std::string& name) { return rt.variables.Find(name) != nullptr; }
};

TEST_F(SettableNamesTest, TheFirstWordDecidesAndAnzeigeIsDropped) {
    std::vector<std::string> seen;
    SettableNameTable& table = SettableNames(rt.names);
    // The exact row gets the name without the "ANZEIGE" prefix, the rest of the first line as an
    // upper-cased argument with outer spaces trimmed, and the value unchanged, so " anzeige.probe
    // a b " arrives as ".PROBE|A B|1".
    table.Add(".PROBE", [&](Runtime&, const SettableWrite& w) {
        seen.push_back(std::string(w.name) + "|" + std::string(w.argument) + "|" + w.value);
    });
    // A family row matches any name that starts with ".PROBE."; its handler sees the full name up
    // to the first space, ".PROBE.TEXT", without the argument.
    table.AddFamily(".PROBE.", [&](Runtime&, const SettableWrite& w) { seen.push_back("family " + std::string(w.name)); });
    // A row whose handler throws, used to show that a failed write stores nothing.
    table.Add("FEHLT", [](Runtime&, const SettableWrite&) { throw ScriptError{}; });

    SetVariable(rt, " anzeige.probe  a b ", "1");
    SetVariable(rt, ".PROBE", "2");
    SetVariable(rt, "Anzeige.Probe.Text x", "3");
    SetVariable(rt, "ANZEIGE.PROBEX", "4");  // no row: an ordinary variable
    EXPECT_EQ(seen, (std::vector<std::string>{".PROBE|A B|1", ".PROBE||2", "family .PROBE.TEXT"}));
    EXPECT_FALSE(Stored("ANZEIGE.PROBE  A B") || Stored(".PROBE") || Stored("ANZEIGE.PROBE.TEXT X"));
    // With no matching row the name is stored as written, prefix included.
    EXPECT_TRUE(Stored("ANZEIGE.PROBEX"));

    // A failing row ends the statement; nothing is stored and the script goes on.
    Run({"22\tFEHLT=1", "40\tweiter"});
    EXPECT_FALSE(Stored("FEHLT"));
    EXPECT_EQ(Printed(), std::vector<std::string>{"weiter"});
    // A variable whose first word is no settable name is stored as written.
    SetVariable(rt, "MEIN WERT", "5");
    // Stored names are found again case-insensitively.
    EXPECT_EQ(GetVariable(rt, "mein wert"), "5");
}

TEST_F(SettableNamesTest, Clipboard) {
    // The third write has an argument word, X; it is ignored and the value still replaces the
    // clipboard, as the next check shows.
    Run({"22\tCLIPBOARD=Gr\xFC\xDF" "e", "40\t[CLIPBOARD]", "22\tCLIPBOARD X=zweiter"});
    EXPECT_EQ(Printed(), std::vector<std::string>{"Gr\xFC\xDF" "e"});
    EXPECT_EQ(host.system.clipboard, "zweiter");
    EXPECT_FALSE(Stored("CLIPBOARD") || Stored("CLIPBOARD X"));

    // While the clipboard is held elsewhere the write throws and the old text stays.
    host.system.clipboardHeld = true;
    EXPECT_THROW(SetVariable(rt, "CLIPBOARD", "neu"), ScriptError);
    EXPECT_EQ(host.system.clipboard, "zweiter");
}

TEST_F(SettableNamesTest, CurrentPathChangesDriveAndDirectoryTogether) {
    FakeFiles& files = host.files;
    files.PutDirectory("C:\\ARBEIT");
    files.PutDirectory("C:\\ANDERS");
    files.PutDirectory("D:\\DATEN");
    files.currentDirectory = "C:\\ARBEIT";

    SetVariable(rt, "PFAD", "C:\\ANDERS");
    EXPECT_EQ(files.currentDirectory, "C:\\ANDERS");
    SetVariable(rt, "AKTPFAD", "D:\\DATEN");
    EXPECT_EQ(files.currentDirectory, "D:\\DATEN");
    EXPECT_EQ(files.driveDirectories['C'], "C:\\ANDERS");  // the drive left behind remembers
    // Reading the current path gives it with a trailing backslash.
    EXPECT_EQ(Expand("[AKTPFAD]"), "D:\\DATEN\\");

    // A missing drive, a missing directory and an empty value each throw and leave the current
    // directory as it was.
    for (const char* missing : {"Q:\\FEHLT", "C:\\FEHLT", ""}) {
        EXPECT_THROW(SetVariable(rt, "PFAD", missing), ScriptError) << missing;
        EXPECT_EQ(files.currentDirectory, "D:\\DATEN") << missing;
    }
    EXPECT_FALSE(Stored("PFAD") || Stored("AKTPFAD"));
}

TEST_F(SettableNamesTest, Answer) {
    struct Case {
        const char* value;
        int16_t answer;
    };
    // Traced from the cases: 0 to 6 are kept, 9 and -1 give 7, a leading number is read ("3abc"
    // gives 3), "2.6" rounds to 3, "2,6" reads as 2, and text without a number gives 0.
    const Case cases[] = {{"9", 7}, {"-1", 7}, {"3abc", 3}, {"6", 6}, {"0", 0}, {"2.6", 3}, {"2,6", 2}, {"Text", 0}};
    for (const Case& c : cases) {
        SetVariable(rt, "ANTWORT", c.value);
        EXPECT_EQ(rt.values.lastAnswer, c.answer) << c.value;
    }
    SetVariable(rt, "ANTWORT", "9");
    // The answer 9 was stored as 7, which reads as "Nein".
    EXPECT_EQ(Expand("[ANTWORTTEXT]"), "Nein");
    rt.values.lastAnswer = 4;
    EXPECT_THROW(SetVariable(rt, "ANTWORT", "99999"), ScriptError);  // beyond 16 bits
    EXPECT_EQ(rt.values.lastAnswer, 4);
}

TEST_F(SettableNamesTest, MultimediaRemembersAnswerAndErrorText) {
    // The fake answers this one command with code 0, a return text and an error text; the second
    // command has no entry and leaves an empty return text with "Unbekannter Befehl." as its
    // error.
    host.media.answers["status x length"] = MciAnswer{0, "1500", "Der Befehl wurde ausgef\xFChrt."};
    Run({"22\tMULTIMEDIA=status x length", "40\t[MULTIMEDIA]/[MULTIMEDIAFEHLER]",
         "22\tMULTIMEDIA=open C:\\fehlt.wav alias x", "40\t[MULTIMEDIA]/[MULTIMEDIAFEHLER]"});
    // The last two are program end's stop of the sound.
    EXPECT_EQ(host.media.sent, (std::vector<std::string>{"status x length", "open C:\\fehlt.wav alias x", "stop wave",
                                                         "close mysound"}));
    EXPECT_EQ(Printed(), (std::vector<std::string>{"1500/Der Befehl wurde ausgef\xFChrt.", "/Unbekannter Befehl."}));
    EXPECT_FALSE(Stored("MULTIMEDIA"));
}

TEST_F(SettableNamesTest, DialingReportsFailuresOnlyWithTheSwitchOn) {
    // Fields are split at commas and trimmed; the call records number, fourth field, second field,
    // third field, and empty fourth and third fields fall back to "nudge Laufzeit" and "Nummer
    // wählen".
    SetVariable(rt, "NUMMERW\xC4HLEN", " 0301234 , Amt ,, ");
    ASSERT_EQ(host.system.calls.size(), 1u);
    EXPECT_EQ(host.system.calls[0],
              (std::vector<std::string>{"0301234", "nudge Laufzeit", "Amt", "Nummer w\xE4hlen"}));
    SetVariable(rt, "NUMMERW\xC4HLEN", "110,Polizei,Notruf,Mein Telefon,Rest");
    // Everything from the fourth field on, commas included, stays one field.
    EXPECT_EQ(host.system.calls[1], (std::vector<std::string>{"110", "Mein Telefon,Rest", "Polizei", "Notruf"}));
    EXPECT_TRUE(host.shown.empty());

    struct Case {
        long result;
        const char* text;
    };
    // Each failing result from the dialer shows its own text under a "Fehler beim Wählen" caption;
    // -1 stands for any other failure.
    const Case cases[] = {{-2, "Keine W\xE4hlanwendung gefunden."},
                          {-3, "Zu viele anstehende Anrufe."},
                          {-4, "Ung\xFCltige Telefonnummer."},
                          {-1, "Unbekannter Fehler."}};
    for (const Case& c : cases) {
        host.shown.clear();
        host.system.callResult = c.result;
        SetVariable(rt, "NUMMERW\xC4HLEN", "1");
        ASSERT_EQ(host.shown.size(), 1u) << c.result;
        EXPECT_NE(host.shown[0].text.find(c.text), std::string::npos) << host.shown[0].text;
        EXPECT_NE(host.shown[0].caption.find("Fehler beim W\xE4hlen"), std::string::npos) << host.shown[0].caption;
    }
    host.shown.clear();
    // With error messages switched off a failure shows nothing.
    rt.values.errorMessages = false;
    SetVariable(rt, "NUMMERW\xC4HLEN", "1");
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(Stored("NUMMERW\xC4HLEN"));
}

TEST_F(SettableNamesTest, MouseCursorMovesInMillimetresOrScreenFractions) {
    host.system.screen = ScreenMetrics{1280, 1024, 15, 15, 32};
    host.system.cursor = PixelPoint{100, 50};
    struct Case {
        const char* name;
        const char* value;
        std::pair<int, int> to;
    };
    // Traced from the cases: values below one are screen fractions (0,5 of 1280 is 640, 0,25 of
    // 1024 is 256), whole numbers are taken as millimetres (10 gives 38, 1 gives 4 with these
    // metrics), and only the written axis moves.
    const Case cases[] = {
        {"BILDSCHIRM.MAUSX", "0,5", {640, 50}},   {"BILDSCHIRM.MAUSX", "10", {38, 50}},
        {"BILDSCHIRM.MAUSY", "0,25", {100, 256}}, {"BILDSCHIRM.MAUSY", "1", {100, 4}},
        {"BILDSCHIRM.MAUSX", "0", {0, 50}},
    };
    for (const Case& c : cases) {
        host.input.moves.clear();
        SetVariable(rt, c.name, c.value);
        ASSERT_EQ(host.input.moves.size(), 1u) << c.name << "=" << c.value;
        EXPECT_EQ(host.input.moves[0], c.to) << c.name << "=" << c.value;
    }
    host.input.moves.clear();
    // A value far out of range throws before any move.
    EXPECT_THROW(SetVariable(rt, "BILDSCHIRM.MAUSX", "1E30"), ScriptError);
    EXPECT_TRUE(host.input.moves.empty());
    EXPECT_FALSE(Stored("BILDSCHIRM.MAUSX") || Stored("BILDSCHIRM.MAUSY"));
}

TEST_F(SettableNamesTest, MousePresses) {
    host.system.cursor = PixelPoint{130, 70};
    const WindowId target = 77;
    host.windows.windows[target] = {"Ziel", {100, 50, 300, 200}};
    host.input.windowUnderCursor = target;
    host.input.clientOrigin = {100, 50};
    using namespace mouse_input;
    struct Case {
        int action;
        std::vector<unsigned> flags;
    };
    const Case cases[] = {
        {1, {kLeftDown | kAbsolute, kLeftUp | kAbsolute}},
        {2, {kRightDown | kAbsolute, kRightUp | kAbsolute}},
        {3, {kMiddleDown | kAbsolute, kMiddleUp | kAbsolute}},
        {4, {kLeftDown | kAbsolute, kLeftUp | kAbsolute, kLeftDown | kAbsolute, kLeftUp | kAbsolute}},
        {5, {}},
        {0, {}},
    };
    // Actions 1 to 3 press and release one button, 4 clicks the left one twice, and 0 or 5 sends
    // nothing; every event carries the cursor position with the absolute flag.
    for (const Case& c : cases) {
        host.input.events.clear();
        SetVariable(rt, "BILDSCHIRM.MAUSKNOPF", std::to_string(c.action));
        std::vector<unsigned> flags;
        for (const auto& e : host.input.events) {
            flags.push_back(e.flags);
            EXPECT_EQ(std::make_pair(e.x, e.y), std::make_pair(130, 70)) << c.action;  // the cursor
        }
        EXPECT_EQ(flags, c.flags) << c.action;
    }
    EXPECT_TRUE(host.input.posted.empty());

    // With modifier keys the presses go to the window as messages, the position packed.
    SimulateMouseAction(rt, 2, mouse_modifier::kShift);
    SimulateMouseAction(rt, 4, mouse_modifier::kControl);
    ASSERT_EQ(host.input.posted.size(), 3u);
    // The position is relative to the client origin: 130-100 gives x 30 and 70-50 gives y 20,
    // packed as y in the high 16 bits and x in the low.
    const intptr_t packed = (20 << 16) | 30;
    EXPECT_EQ(host.input.posted[0].message, 0x0204u);
    EXPECT_EQ(host.input.posted[1].message, 0x0205u);
    EXPECT_EQ(host.input.posted[2].message, 0x0203u);
    for (const auto& p : host.input.posted) {
        EXPECT_EQ(p.window, target);
        EXPECT_EQ(p.lParam, packed);
    }
    // The modifier travels in wParam.
    EXPECT_EQ(host.input.posted[2].wParam, mouse_modifier::kControl);

    // No window under the cursor: a beep and nothing else.
    host.input.windowUnderCursor = 0;
    host.input.events.clear();
    SetVariable(rt, "BILDSCHIRM.MAUSKNOPF", "1");
    EXPECT_EQ(host.input.beeps, 1);
    EXPECT_TRUE(host.input.events.empty());
    // An action beyond the accepted range throws.
    EXPECT_THROW(SetVariable(rt, "BILDSCHIRM.MAUSKNOPF", "40000"), ScriptError);
}

TEST_F(SettableNamesTest, PrinterGroupReadsTheCurrentPrinter) {
    FakePrinter& printer = host.printer;
    printer.facts = PrinterFacts{"CUPS_PDF", "cups-pdf:/", "CUPS-PDF", 24, 2, 1, 3, 15, 100};
    printer.pageNumber = 0;
    struct Case {
        const char* reference;
        const char* value;
    };
    const Case cases[] = {
        {"[DRUCKER.NAME]", "CUPS_PDF"},     {"[DRUCKER.ANSCHLUSS]", "cups-pdf:/"},
        {"[DRUCKER.TREIBER]", "CUPS-PDF"},  {"[DRUCKER.FARBEN]", "16777216"},
        {"[DRUCKER.AUSRICHTUNG]", "2"},     {"[DRUCKER.DOPPELSEITIG]", "1"},
        {"[DRUCKER.KOPIEN]", "3"},          {"[DRUCKER.EINZUG]", "15"},
        {"[DRUCKER.ZOOM]", "100"},          {"[DRUCKER.SEITE]", "0"},
        {"[DRUCKER.BREITE]", "200"},        {"[DRUCKER.H\xD6HE]", "287"},
        {"[DRUCKER.PIXELPERMM]", "11,8110235416667"},
        {"[DRUCKER.SCHRIFT]", "Arial"},     {"[drucker.gibtsnicht]", "DRUCKER.GIBTSNICHT"},
    };
    // An unknown member reads back as its own upper-cased name, like any unresolved reference.
    for (const Case& c : cases) EXPECT_EQ(Expand(c.reference), c.value) << c.reference;

    printer.facts.bitsPerPixel = 1;
    EXPECT_EQ(Expand("[DRUCKER.FARBEN]"), "16");
    // Command 36 changes the font that DRUCKER.SCHRIFT reads.
    Run({"36\t|N'Courier New'"});
    EXPECT_EQ(Expand("[DRUCKER.SCHRIFT]"), "Courier New");

    // Without a printer every member reads as its own name.
    printer.present = false;
    EXPECT_EQ(Expand("[DRUCKER.NAME]"), "DRUCKER.NAME");
    EXPECT_EQ(Expand("[DRUCKER.BREITE]"), "DRUCKER.BREITE");
}

TEST_F(SettableNamesTest, PrinterSettingsGoToThePrinter) {
    FakePrinter& printer = host.printer;
    // The fake driver refuses any duplex value but 1.
    printer.accepts = [](PrinterSetting s, int32_t v) { return s != PrinterSetting::Duplex || v == 1; };
    struct Case {
        const char* name;
        const char* value;
        const char* logged;  // what the printer was asked; empty: nothing
        bool fails;
    };
    const Case cases[] = {
        {"DRUCKER.AUSRICHTUNG", "2", "setting 0 2", false},
        {"DRUCKER.AUSRICHTUNG", "1", "setting 0 1", false},  // what a portrait page reads
        {"DRUCKER.AUSRICHTUNG", "0", "setting 0 1", false},
        {"DRUCKER.AUSRICHTUNG", "7", "setting 0 2", false},
        {"DRUCKER.KOPIEN", "3", "setting 2 3", false},
        {"DRUCKER.KOPIEN", "2,5", "setting 2 2", false},  // rounded half to even
        {"DRUCKER.EINZUG", "15", "setting 3 15", false},
        {"DRUCKER.ZOOM", "50", "setting 4 50", false},
        {"DRUCKER.ZOOM", "70000", "setting 4 70000", false},  // 32 bits; the printer decides
        {"DRUCKER.DOPPELSEITIG", "2", "setting 1 2", true},   // refused by the driver
        {"DRUCKER.KOPIEN", "40000", "", true},                // beyond 16 bits
        {"DRUCKER.ZOOM", "1E10", "", true},                   // beyond 32 bits
    };
    for (const Case& c : cases) {
        printer.log.clear();
        if (c.fails) {
            EXPECT_THROW(SetVariable(rt, c.name, c.value), ScriptError) << c.name << "=" << c.value;
        } else {
            SetVariable(rt, c.name, c.value);
        }
        // Each accepted write asks the printer once, logged as "setting <index> <value>"; a value
        // out of range never reaches the printer.
        const std::vector<std::string> want = *c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{};
        EXPECT_EQ(printer.log, want) << c.name << "=" << c.value;
        EXPECT_FALSE(Stored(c.name)) << c.name;
    }
    // The refused duplex write does not show when the value is read back.
    EXPECT_EQ(Expand("[DRUCKER.KOPIEN]"), "2");
    EXPECT_EQ(Expand("[DRUCKER.DOPPELSEITIG]"), "1");
}

TEST_F(SettableNamesTest, PictureSaving) {
    FakeDialogs& dialogs = host.dialogs;
    // The fake keys pictures by the upper-cased path; 42 is the handle that saving records.
    dialogs.pictureFiles["C:\\B\\BILD.BMP"] = {picture_type::kBitmap, 1500, 1500, 42};
    host.files.Put("C:\\B\\bild.bmp", "x");
    Run({"22\tBILDSPEICHERN C:\\B\\bild.bmp=C:\\B\\kopie.bmp", "22\tBILDSPEICHERN c:\\b\\bild.bmp=%clip%",
         "22\tBILDSPEICHERN C:\\B\\fehlt.bmp=C:\\B\\kopie.bmp", "22\tBILDSPEICHERN %DESKTOP%=C:\\B\\schirm.bmp"});
    // Four statements, three saves: the missing source file saves nothing, "%clip%" arrives
    // upper-cased, and "%DESKTOP%" as a source still saves.
    ASSERT_EQ(dialogs.saved.size(), 3u);
    EXPECT_EQ(dialogs.saved[0], std::make_pair(uint64_t{42}, std::string("C:\\B\\kopie.bmp")));
    EXPECT_EQ(dialogs.saved[1], std::make_pair(uint64_t{42}, std::string("%CLIP%")));
    EXPECT_EQ(dialogs.saved[2].second, "C:\\B\\schirm.bmp");
    EXPECT_FALSE(Stored("BILDSPEICHERN C:\\B\\BILD.BMP"));

    // When the save fails, the write throws.
    dialogs.saveFails = true;
    EXPECT_THROW(SetVariable(rt, "BILDSPEICHERN C:\\B\\bild.bmp", "C:\\B"), ScriptError);
}

} // namespace
} // namespace nudge::test
