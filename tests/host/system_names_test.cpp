/*
 * Tests how ExpandText replaces bracketed system names such as "[HEX 255]" with values taken from
 * the interpreter and the fake host. The locale is German, so numbers use a decimal comma and
 * answers read "Ja", "Wahr" and "Falsch". Whenever an argument is missing, out of range or names
 * nothing that exists, the expansion gives back the name itself, upper-cased, without brackets or
 * argument. A few names give 0 or an empty text instead, and the tests spell out which.
 */
#include <gtest/gtest.h>

#include "fake_host.h"
#include "start/interpreter.h"
#include "vars/expand_text.h"
#include "vars/name_groups.h"
#include "vars/number_text.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

class SystemNamesTest : public ::testing::Test {
protected:
    FakeHost host;
    Interpreter rt{host};
    // The German locale sets the decimal comma and the words that the expected values depend on.
    void SetUp() override { rt.locale = Locale::German(); }
    std::string Expand(const std::string& text) { return ExpandText(rt, text); }
};

TEST_F(SystemNamesTest, TextAndNumberNames) {
    rt.header.parameters = "/a  b";
    rt.values.lastAnswer = 6;
    // Only the low 32 bits of the tick count are used: 0x1'0000'0005 gives "5".
    host.ticks = 0x1'0000'0005ull;
    struct Case {
        std::string text;
        std::string want;
    };
    // The digit count after HEX, OCT or BIN pads with zeros or keeps only the lowest digits, so
    // "[HEX1 255]" gives "F". Unlike HEX, a BIN value out of range gives zeros, not the name.
    // LINKS takes its count up to the first comma only, and a count below 1 or a start of 0 gives
    // the name. ASCII wraps at 256: 321 − 256 = 65 gives "A". CMDPARA splits "/a  b" at every
    // single space, so the second word is empty, indexes past the end give the last word, 0 gives
    // nothing and negatives give the first. A RECHNE comparison gives -1 for true, here for two
    // texts differing only in case.
    const Case cases[] = {
        {"[HEX 255]", "FF"},       {"[HEX4 255]", "00FF"},  {"[HEX1 255]", "F"},   {"[HEX -1]", "FFFFFFFF"},
        {"[hex 3000000000]", "HEX"},                       // out of 32-bit range: the name
        {"[OCT 8]", "10"},         {"[OCT -1]", "37777777777"},
        {"[BIN4 5]", "0101"},      {"[BIN 5]", "0000000000000101"}, {"[BIN2 9999999999]", "00"},
        {"[LINKS 3,Hallo]", "Hal"}, {"[RECHTS 2,Hallo]", "lo"}, {"[MITTE 2,3,Hallo]", "all"},
        {"[LINKS Hallo]", ""},     {"[LINKS 3,a,b,c]", "a,b"}, {"[RECHTS 9,Hallo]", "Hallo"},
        {"[LINKS -1,Hallo]", "LINKS"}, {"[MITTE 0,2,Hallo]", "MITTE"}, {"[MITTE 9,2,Hallo]", ""},
        {"[ASCII 65]", "A"},       {"[ASCII 321]", "A"},
        {"[RECHNE 2*(3+4)]", "14"}, {"[RECHNE 1/4]", "0,25"}, {"[RECHNE \"abc=ABC]", "-1"},
        {"[CMDPARA 1]", "/a"},     {"[CMDPARA 2]", ""},     {"[CMDPARA 3]", "b"},  {"[CMDPARA 9]", "b"},
        {"[CMDPARA 0]", ""},       {"[CMDPARA -4]", "/a"},  {"[CMDLINE]", "/a  b"},
        {"[ANTWORT]", "6"},        {"[ANTWORTTEXT]", "Ja"}, {"[TICKS]", "5"},
        {"[PI]", "3,14159265358979"}, {"[GRADINRAD]", "0,017453292"},
        {"[IMEDITOR]", "0"},       {"[APPVERSION]", "2.0.12"},
        {"[POPUPMEN\xFC]", "0"},   {"[DDE]", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;

    // With no answer given yet, ANTWORTTEXT has no text and falls back to its name.
    rt.values.lastAnswer = 0;
    EXPECT_EQ(Expand("[ANTWORTTEXT]"), "ANTWORTTEXT");
}

TEST_F(SystemNamesTest, SystemNamesHideVariablesOfTheSameName) {
    // System names are looked up before variables, yet the variable itself stays untouched.
    SetVariable(rt, "PI", "Kuchen");
    EXPECT_EQ(Expand("[PI]"), "3,14159265358979");
    EXPECT_EQ(GetVariable(rt, "PI"), "Kuchen");
}

TEST_F(SystemNamesTest, DatesTimesAndDirectories) {
    host.now = DateSerial(2004, 3, 5) + TimeSerial(13, 30, 0);
    host.secondsToday = 48600.25;
    host.foregroundTitle = "Editor";
    rt.header.path = "C:\\SKRIPTE\\A.NGS";
    struct Case {
        std::string text;
        std::string want;
    };
    // DATUM and ZEIT accept a format after "\xA7". LFDZEIT shows the seconds of the day with a
    // decimal comma. PFAD is the script's directory with a trailing backslash.
    const Case cases[] = {
        {"[DATUM]", "5.3.2004"},   {"[DATUM\xA7" "dd.mm.yyyy]", "05.03.2004"},
        {"[ZEIT]", "13:30:00"},    {"[ZEIT\xA7hh:mm]", "13:30"},
        {"[LFDZEIT]", "48600,25"},    {"[PFAD]", "C:\\SKRIPTE\\"},
        {"[WINDIR]", "C:\\WINDOWS\\"}, {"[WINSYSDIR]", "C:\\WINDOWS\\SYSTEM32\\"},
        {"[AKTFENSTER]", "Editor"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;
    rt.header.path.clear();
    EXPECT_EQ(Expand("[PFAD]"), "C:\\NUDGE\\");  // no script: the runtime's directory
}

TEST_F(SystemNamesTest, WindowThere) {
    host.windowTitles = {"Editor - Brief.txt"};
    // The title is matched with "*" wildcards and without regard to case, so "*EDITOR*" finds
    // "Editor - Brief.txt".
    EXPECT_EQ(Expand("[FENSTERDA *EDITOR*]"), "1");
    EXPECT_EQ(Expand("[FENSTERDA *RECHNER*]"), "0");
}

TEST_F(SystemNamesTest, MachineNames) {
    host.system.specialFolders[5] = "C:\\Users\\hans\\Documents\\";
    host.system.clipboard = "kopiert";
    host.system.otherInstance = true;
    // Only the part before the NUL is returned as the program for a file.
    host.system.programs["BRIEF.TXT"] = std::string("C:\\WINDOWS\\NOTEPAD.EXE") + '\0' + "Rest";
    host.system.fonts = {"Arial", "Courier New", "Tahoma"};
    rt.values.mciReturnText = "stopped";
    rt.values.mciErrorText = "Kein Fehler";
    struct Case {
        std::string text;
        std::string want;
    };
    // SPEZIALVERZEICHNIS drops the trailing backslash and accepts an expression as the folder
    // number. An unknown or oversized number gives an empty text rather than the name. Both
    // OLEOBJEKT names come back as the name up to the first space, upper-cased. SCHRIFT counts
    // fonts from 1, so 0, 4 and huge numbers give the name.
    const Case cases[] = {
        {"[AKTPFAD]", "C:\\ARBEIT\\"},
        {"[SPEZIALVERZEICHNIS 5]", "C:\\Users\\hans\\Documents"}, {"[SPEZIALVERZEICHNIS 2+3]", "C:\\Users\\hans\\Documents"},
        {"[SPEZIALVERZEICHNIS 9999]", ""}, {"[SPEZIALVERZEICHNIS 1e30]", ""},
        {"[FARBEN]", "4294967296"}, {"[WINVERSION]", "10"}, {"[WINNT]", "Wahr"},
        {"[CLIPBOARD]", "kopiert"}, {"[MULTIMEDIA]", "stopped"}, {"[MULTIMEDIAFEHLER]", "Kein Fehler"},
        {"[OLEOBJEKT.NAME]", "OLEOBJEKT.NAME"}, {"[OLEOBJEKT.Rechne 1]", "OLEOBJEKT.RECHNE"},
        {"[SCHONDA]", "-1"}, {"[PROGRAMMF\xDCR brief.txt]", "C:\\WINDOWS\\NOTEPAD.EXE"},
        {"[PROGRAMMF\xDCR fehlt.xyz]", ""}, {"[DDENAME]", "nudgeEXE"},
        {"[ANZAHLSCHRIFTEN]", "3"}, {"[SCHRIFT 2]", "Courier New"}, {"[SCHRIFT 1+2]", "Tahoma"},
        {"[SCHRIFT 0]", "SCHRIFT"}, {"[SCHRIFT 4]", "SCHRIFT"}, {"[SCHRIFT 1e20]", "SCHRIFT"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;

    // Major "." minor read as a number; the high bit marks a system outside the NT family.
    const std::pair<uint32_t, std::string> versions[] = {
        {0x0A04, "4,1"}, {0x0004, "4"}, {0x0005, "5"}, {0x0206, "6,2"}, {0x000A, "10"}, {0x5A04, "4,9"},
    };
    for (const auto& [version, want] : versions) {
        host.system.version = version;
        EXPECT_EQ(Expand("[WINVERSION]"), want) << std::hex << version;
    }
    host.system.version = 0x80000A04;
    EXPECT_EQ(Expand("[WINNT]"), "Falsch");
    host.system.screen.bitsPerPixel = 1;
    EXPECT_EQ(Expand("[FARBEN]"), "16");  // one bit per pixel counts as 16 colours
    host.system.otherInstance = false;
    EXPECT_EQ(Expand("[SCHONDA]"), "0");
}

TEST_F(SystemNamesTest, TempPathAndTempFile) {
    // TEMP from the environment wins and gets a backslash appended. Without it the system's temp
    // path is used, and without that "C:\".
    host.environment["TEMP"] = "D:\\TMP";
    host.system.tempPath = "C:\\WINDOWS\\TEMP\\";
    EXPECT_EQ(Expand("[TEMPPFAD]"), "D:\\TMP\\");
    host.environment.erase("TEMP");
    EXPECT_EQ(Expand("[TEMPPFAD]"), "C:\\WINDOWS\\TEMP\\");
    host.system.tempPath.clear();
    EXPECT_EQ(Expand("[TEMPPFAD]"), "C:\\");

    // Each reference makes a new empty file; the latest is the one deleted at the end.
    const std::string first = Expand("[TEMPDATEI]");
    const std::string second = Expand("[TEMPDATEI]");
    ASSERT_NE(first, second);
    EXPECT_TRUE(host.files.Has(first));
    EXPECT_TRUE(host.files.Has(second));
    EXPECT_EQ(host.files.Bytes(second), "");
    EXPECT_EQ(rt.tempDateiFile, second);
    // When no temporary file can be made the name comes back, and tempDateiFile keeps the last
    // file that was made.
    host.files.tempFails = true;
    EXPECT_EQ(Expand("[TEMPDATEI]"), "TEMPDATEI");
    EXPECT_EQ(rt.tempDateiFile, second);
}

TEST_F(SystemNamesTest, ColourDialogStartsAtArgumentOrPreviousColour) {
    auto& dialog = host.system;
    // Four dialogs are answered in turn: cancel, green, cancel, cancel. A cancelled dialog gives
    // back the argument's text, or nothing when there was none. Without an argument, the dialog
    // starts from the last chosen colour, or from where the previous dialog started.
    dialog.colourAnswers = {std::nullopt, 0x00FF00u, std::nullopt, std::nullopt};
    EXPECT_EQ(Expand("[FARBWAHL $255]"), "$255");  // cancelled: the argument unchanged
    EXPECT_EQ(Expand("[FARBWAHL]"), "65280");      // starts where the cancelled dialog was
    EXPECT_EQ(Expand("[FARBWAHL]"), "");           // starts at the last choice; cancelled
    EXPECT_EQ(Expand("[FARBWAHL 12]"), "12");
    ASSERT_EQ(dialog.colourDialogStarts.size(), 4u);
    EXPECT_EQ(dialog.colourDialogStarts[0], 255u);
    EXPECT_EQ(dialog.colourDialogStarts[1], 255u);
    EXPECT_EQ(dialog.colourDialogStarts[2], 0x00FF00u);
    EXPECT_EQ(dialog.colourDialogStarts[3], 0x0000FFu);  // standard colour 12, red
}

TEST_F(SystemNamesTest, FolderBrowser) {
    host.system.folderAnswer = "C:\\Daten\\";
    // The argument is split at ";" into the dialog's title and starting folder. A trailing
    // backslash is dropped from the answer, and an empty answer gives an empty text.
    EXPECT_EQ(Expand("[VERZEICHNISWAHL Ziel w\xE4hlen;C:\\Programme]"), "C:\\Daten");
    host.system.folderAnswer = "";
    EXPECT_EQ(Expand("[VERZEICHNISWAHL Nur Titel]"), "");
    ASSERT_EQ(host.system.browsed.size(), 2u);
    EXPECT_EQ(host.system.browsed[0].first, "Ziel w\xE4hlen");
    EXPECT_EQ(host.system.browsed[0].second, "C:\\Programme");
    EXPECT_EQ(host.system.browsed[1].first, "Nur Titel");
    EXPECT_EQ(host.system.browsed[1].second, "");
}

TEST_F(SystemNamesTest, Disks) {
    host.files.labels["C:\\"] = "SYSTEM";
    // Sizes beyond 32 bits are printed in full. An unknown drive gives type 1 and the name for
    // label and free space.
    host.files.disks["C:\\"] = {5'000'000'000'000ull, 4'294'967'297ull};
    host.files.disks["D:"] = {100, 7};
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"[DISKNAME]", "C:\\"}, {"[DISKNAME c:]", "SYSTEM"}, {"[DISKNAME c:\\]", "SYSTEM"},
        {"[DISKNAME Q:]", "DISKNAME"}, {"[DISKTYP]", "3"}, {"[DISKTYP c:]", "3"}, {"[DISKTYP Q:]", "1"},
        {"[DISKGR\xD6\xDF" "E]", "5000000000000"}, {"[DISKFREI]", "4294967297"},
        {"[DISKGR\xD6\xDF" "E d:]", "100"}, {"[DISKFREI d:]", "7"}, {"[DISKFREI Q:]", "DISKFREI"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;
}

TEST_F(SystemNamesTest, FileCountAndFileWalk) {
    host.files.Put("C:\\D\\A.TXT", "a");
    host.files.Put("C:\\D\\B.TXT", "b");
    host.files.Describe("C:\\D\\B.TXT", attr::kHidden | attr::kSystem, "", 0);
    host.files.Put("C:\\D\\C.LOG", "c");
    host.files.PutDirectory("C:\\D\\SUB.TXT");
    // Hidden and system files are counted but directories are not. A pattern matching nothing, or
    // no argument at all, gives "0".
    EXPECT_EQ(Expand("[ANZAHLDATEIEN c:\\d\\*.*]"), "3");  // hidden and system count, directories do not
    EXPECT_EQ(Expand("[ANZAHLDATEIEN c:\\d\\*.TXT]"), "2");
    EXPECT_EQ(Expand("[ANZAHLDATEIEN c:\\fehlt\\*.*]"), "0");
    EXPECT_EQ(Expand("[ANZAHLDATEIEN]"), "0");

    // DATEIEN with an argument starts a walk, and each call without one gives the next file. A
    // listing by ANZAHLDATEIEN in between does not disturb the walk.
    EXPECT_EQ(Expand("[DATEIEN]"), "");  // no walk started yet
    EXPECT_EQ(Expand("[DATEIEN c:\\d\\*.txt]"), "A.TXT");
    EXPECT_EQ(Expand("[ANZAHLDATEIEN c:\\d\\*.LOG]"), "1");  // another listing in between
    EXPECT_EQ(Expand("[DATEIEN]"), "B.TXT");
    EXPECT_EQ(Expand("[DATEIEN]"), "");  // the directory SUB.TXT is passed over
    EXPECT_EQ(Expand("[DATEIEN]"), "");
    EXPECT_EQ(Expand("[DATEIEN C:\\D\\*.*]"), "A.TXT");  // an argument starts again
    // The walk keeps only its position and lists again each time. With A.TXT gone the list is
    // B.TXT, C.LOG, SUB.TXT, so the second entry is C.LOG.
    host.files.Remove("C:\\D\\A.TXT");                    // the walk lists afresh each time
    EXPECT_EQ(Expand("[DATEIEN]"), "C.LOG");
}

TEST_F(SystemNamesTest, FileGroup) {
    host.files.Put("C:\\D\\BRIEF.TXT", "eins\r\nzwei\r\ndrei");
    host.files.Describe("C:\\D\\BRIEF.TXT", 0, "", DateSerial(2004, 3, 5) + TimeSerial(13, 30, 15));
    rt.values.endOfFile = true;
    struct Case {
        std::string text;
        std::string want;
    };
    // File names are matched without regard to case and come back in their stored spelling. The
    // length 16 is 4 + 2 + 4 + 2 + 4 for three words and two CR LF pairs. A failed lookup gives
    // its name upper-cased, even when written in mixed case. True and false are -1 and 0, and a
    // missing file has 0 lines.
    const Case cases[] = {
        {"[DATEI.ENDE]", "-1"},
        {"[DATEI.NAME c:\\d\\brief.txt]", "C:\\D\\BRIEF.TXT"},
        {"[DATEI.L\xC4NGE c:\\d\\brief.txt]", "16"},
        {"[DATEI.L\xE4nge c:\\d\\fehlt.txt]", "DATEI.L\xC4NGE"},
        {"[DATEI.DATUM c:\\d\\brief.txt]", "05.03.2004"},
        {"[DATEI.ZEIT c:\\d\\brief.txt]", "13:30"},
        {"[DATEI.DATUM c:\\d\\fehlt.txt]", "DATEI.DATUM"},
        {"[DATEI.EXISTIERT c:\\d\\brief.txt]", "-1"},
        {"[DATEI.EXISTIERT c:\\d\\fehlt.txt]", "0"},
        {"[DATEI.ZEILENANZAHL c:\\d\\brief.txt]", "3"},
        {"[DATEI.ZEILENANZAHL c:\\d\\fehlt.txt]", "0"},
        {"[DATEI.GIBTSNICHT c:\\d\\brief.txt]", "DATEI.GIBTSNICHT"},
        {"[DATEI.]", "DATEI."},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;
    rt.values.endOfFile = false;
    EXPECT_EQ(Expand("[DATEI.ENDE]"), "0");
}

// Lines end at CR or CR LF; a lone LF is part of its line.
TEST_F(SystemNamesTest, LineCount) {
    // "a\r\n\nb" has two lines, because the LF after CR LF begins the second one. The last case
    // checks a line far longer than any small read buffer.
    const std::pair<std::string, std::string> files[] = {
        {"", "0"},           {"eins", "1"},         {"eins\r\n", "1"},        {"eins\r\nzwei", "2"},
        {"a\rb\rc\r", "3"}, {"a\nb\nc", "1"},      {"\r\n\r\n", "2"},        {"a\r\n\nb", "2"},
        {std::string(200000, 'x') + "\r\n" + std::string(70000, 'y'), "2"},
    };
    for (const auto& [bytes, want] : files) {
        host.files.Put("C:\\Z.TXT", bytes);
        EXPECT_EQ(Expand("[DATEI.ZEILENANZAHL C:\\Z.TXT]"), want) << bytes.substr(0, 20);
    }
}

TEST_F(SystemNamesTest, LongAndShortForms) {
    host.files.PutDirectory("C:\\Program Files");
    host.files.Describe("C:\\Program Files", attr::kDirectory, "PROGRA~1", 0);
    host.files.Put("C:\\Program Files\\Langer Name.txt", "x");
    host.files.Describe("C:\\Program Files\\Langer Name.txt", 0, "LANGER~1.TXT", 0);
    host.files.Put("C:\\Program Files\\KURZ.TXT", "x");
    struct Case {
        std::string path;
        std::string longForm;
        std::string shortForm;
    };
    // The long form takes each part's stored spelling but keeps the drive letter as typed. A file
    // without a short name keeps its long name in the short form.
    const Case cases[] = {
        {"c:\\program files\\langer name.txt", "c:\\Program Files\\Langer Name.txt", "c:\\PROGRA~1\\LANGER~1.TXT"},
        {"C:\\Program Files\\kurz.txt", "C:\\Program Files\\KURZ.TXT", "C:\\PROGRA~1\\KURZ.TXT"},
        // A part that does not exist: the rest goes over unchanged.
        {"C:\\Program Files\\Fehlt\\a.txt", "C:\\Program Files\\Fehlt\\a.txt", "C:\\PROGRA~1\\Fehlt\\a.txt"},
        {"C:\\Fehlt\\a.txt", "C:\\Fehlt\\a.txt", "C:\\Fehlt\\a.txt"},
        // Only the short form keeps the final "\".
        {"C:\\Program Files\\", "C:\\Program Files", "C:\\PROGRA~1\\"},
        {"relativ.txt", "relativ.txt", "relativ.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathForms forms = LongAndShortForms(host.files, c.path);
        EXPECT_EQ(forms.longForm, c.longForm);
        EXPECT_EQ(forms.shortForm, c.shortForm);
    }
    EXPECT_EQ(Expand("[DATEI.KURZERNAME C:\\Program Files\\Langer Name.txt]"), "C:\\PROGRA~1\\LANGER~1.TXT");
    EXPECT_EQ(Expand("[DATEI.LANGERNAME C:\\PROGRA~1\\KURZ.TXT]"), "C:\\PROGRA~1\\KURZ.TXT");
}

TEST_F(SystemNamesTest, ScreenGroup) {
    host.system.cursor = PixelPoint{100, 50};
    struct Case {
        std::string text;
        std::string want;
    };
    // Screen sizes and mouse positions are in millimetres, rounded to two places: 100 pixels ÷
    // 3.7795 pixels per mm gives "26,46". FARBE arguments are millimetres too. 10 mm becomes 38
    // pixels and 5 mm becomes 19, so the fake gives 38 × 1000 + 19 = 38019. A single coordinate,
    // or a point off the screen, gives the name.
    const Case cases[] = {
        {"[BILDSCHIRM.BREITE]", "338,4"},  {"[BILDSCHIRM.H\xD6HE]", "270,67"},
        {"[BILDSCHIRM.PIXELPERMM]", "3,77952753333333"}, {"[BILDSCHIRM.FARBEN]", "4294967296"},
        {"[BILDSCHIRM.MAUSX]", "26,46"},   {"[BILDSCHIRM.MAUSY]", "13,23"},
        {"[BILDSCHIRM.FARBE]", "100050"},  // the pixel under the cursor (the fake's colour is x*1000+y)
        {"[BILDSCHIRM.FARBE 10,5]", "38019"}, {"[BILDSCHIRM.FARBE 10]", "BILDSCHIRM.FARBE"},
        {"[BILDSCHIRM.FARBE 9999,5]", "BILDSCHIRM.FARBE"}, {"[BILDSCHIRM.FARBE 1e300,5]", "BILDSCHIRM.FARBE"},
        {"[BILDSCHIRM.TASTE]", "0"},       {"[BILDSCHIRM.MAUSKNOPF]", "0"}, {"[BILDSCHIRM.UMSCHALTTASTE]", "0"},
        {"[BILDSCHIRM.GIBTSNICHT]", "BILDSCHIRM.GIBTSNICHT"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;

    host.HoldKey(0x10);   // Shift
    host.HoldKey(0xA0);   // left Shift
    // Held generic and left Shift are not reported. Right Shift gives 161, and once A is also held
    // its code 65 is the one given.
    EXPECT_EQ(Expand("[BILDSCHIRM.TASTE]"), "0");
    host.HoldKey(0xA1);   // right Shift
    EXPECT_EQ(Expand("[BILDSCHIRM.TASTE]"), "161");
    host.HoldKey(0x41);   // A
    EXPECT_EQ(Expand("[BILDSCHIRM.TASTE]"), "65");
    host.HoldKey(0x12);   // Alt
    // With Shift and Alt held the answer is 5. The two mouse buttons held below, 0x01 and 0x04,
    // add up to 5 as well.
    EXPECT_EQ(Expand("[BILDSCHIRM.UMSCHALTTASTE]"), "5");
    host.HoldKey(0x01);
    host.HoldKey(0x04);
    EXPECT_EQ(Expand("[BILDSCHIRM.MAUSKNOPF]"), "5");
    // Without a cursor position, the mouse names give their name.
    host.system.cursor.reset();
    EXPECT_EQ(Expand("[BILDSCHIRM.MAUSX]"), "BILDSCHIRM.MAUSX");
}

TEST_F(SystemNamesTest, JoystickGroup) {
    EXPECT_EQ(Expand("[JOYSTICK.ANZAHL]"), "0");
    // Without any joystick the values are 0, not the name.
    EXPECT_EQ(Expand("[JOYSTICK.X]"), "0");  // no joystick: 0, not the name

    host.system.joystickSlots = 16;
    host.system.joysticks[0] = {0, 100, 200, 300, 5};
    host.system.joysticks[1] = {0, 7, 8, 9, 1};
    host.system.joysticks[3] = {165};  // the driver's slots end here
    struct Case {
        std::string text;
        std::string want;
    };
    // Slots up to the one the driver ends on are counted, including unplugged ones. Joystick
    // numbers start at 1, and both 0 and a missing number mean the first. A number beyond the 16
    // slots also falls back to the first, and an unplugged slot gives 0.
    const Case cases[] = {
        {"[JOYSTICK.ANZAHL]", "3"},  // slot 2 is unplugged but counts
        {"[JOYSTICK.X]", "100"}, {"[JOYSTICK.Y 1]", "200"}, {"[JOYSTICK.Z 0]", "300"}, {"[JOYSTICK.BUTTONS]", "5"},
        {"[JOYSTICK.X 2]", "7"}, {"[JOYSTICK.X 17]", "100"}, {"[JOYSTICK.X 3]", "0"},
        {"[JOYSTICK.W]", "JOYSTICK.W"}, {"[JOYSTICK.]", "JOYSTICK."},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;
}

TEST_F(SystemNamesTest, BadArgumentsGiveTheNameAndNeverHang) {
    const std::string longText(30000, 'a');
    struct Case {
        std::string text;
        std::string want;
    };
    // Huge or negative counts give the name, and unlike "[CMDPARA 9]", index 99999 does too.
    // Counts within range work on a 30000-character text: RECHTS 40000 gives it all, and MITTE
    // from 29999 finds only two characters left.
    const Case cases[] = {
        {"[LINKS 1e300,abc]", "LINKS"}, {"[MITTE 1,99999999999,abc]", "MITTE"}, {"[RECHTS -5,abc]", "RECHTS"},
        {"[HEX 1e300]", "HEX"}, {"[ASCII -1e12]", "ASCII"}, {"[CMDPARA 99999]", "CMDPARA"},
        {"[LINKS 5," + longText + "]", "aaaaa"}, {"[RECHTS 40000," + longText + "]", longText},
        {"[MITTE 29999,5," + longText + "]", "aa"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text.substr(0, 40);

}

} // namespace
} // namespace nudge::test
