// nudge.exe under Wine: the file dialog (command 24) and the font dialog (command 49) as the user
// meets them, driven through the robot; what was stored shows in the labels that follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "e2e/missing_printer.h"
#include "e2e/script_fixture.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 20000;
// The file dialog's file-type combo box, and the font dialog's face and size combo boxes.
constexpr int kFileTypeCombo = 0x470;
// Same number as kFileTypeCombo; the two belong to different dialogs, and each lookup below is
// made within its own dialog, so they do not clash.
constexpr int kFaceCombo = 0x470;
constexpr int kSizeCombo = 0x472;

// Paths compared as the platform does, letters A to Z without case.
std::string Lower(std::string text) {
    // Only ASCII letters are folded, so "C:\Q\A.TXT" becomes "c:\q\a.txt", while Windows-1252
    // bytes such as "Ä" stay as they are and must already agree in case.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The name field of the explorer-style file dialog: its only visible Edit.
HWND NameField(HWND dialog) { return robot::FindControl(dialog, "Edit"); }

// One run of command 24: options follow "X=" in the script, title finds the dialog, act drives it,
// and stored gives the label expected after it.
struct FileCase {
    const char* what;
    std::string options;
    std::string title;
    std::function<void(HWND dialog, NudgeProcess& nudge, const ScratchDir& dir)> act;
    // X as the label after the dialog shows it, or nullopt when the run stopped there.
    std::function<std::optional<std::string>(const ScratchDir& dir)> stored;
};

TEST(ChoiceDialogsE2E, FileDialog) {
    // Builds an act that only presses the named button; the caption is captured by value so the
    // returned lambda keeps its own copy.
    const auto press = [](const std::string& button) {
        return [button](HWND dialog, NudgeProcess&, const ScratchDir&) { ASSERT_TRUE(robot::PressButton(dialog, button)); };
    };
    // nullopt means the run ended at the dialog, so only the first label appears; empties expects
    // the empty text to be stored.
    const auto keeps = [](const ScratchDir&) { return std::optional<std::string>(); };
    const auto empties = [](const ScratchDir&) { return std::optional<std::string>(""); };
    const FileCase cases[] = {
        {"typed name and Open", Cp1252("T'Bitte Datei'E'Texte=*.TXT\\Alle=*.*'C"), "Bitte Datei",
         [](HWND dialog, NudgeProcess&, const ScratchDir&) {
             // The first entry of the E list is preselected, shown by its description "Texte"
             // rather than its pattern.
             EXPECT_EQ(robot::ControlText(dialog, kFileTypeCombo), "Texte");
             ASSERT_TRUE(robot::TypeInto(NameField(dialog), Cp1252("zwei ä.txt")));
             ASSERT_TRUE(robot::PressButton(dialog, Cp1252("Öffnen")));
         },
         [](const ScratchDir& dir) { return std::optional<std::string>(dir / Cp1252("zwei ä.txt")); }},
        {"cancel with C gives the empty text", Cp1252("T'Bitte Datei'E'Texte=*.TXT\\Alle=*.*'C"), "Bitte Datei",
         press("Abbrechen"), empties},
        {"save dialog, cancel without C stops the run", "S", Cp1252("Datei wählen"),
         [](HWND dialog, NudgeProcess&, const ScratchDir&) {
             // The S option makes a save dialog, recognised by its button caption with the
             // accelerator "&Speichern".
             const std::vector<std::string> buttons = robot::ButtonCaptions(dialog);
             EXPECT_NE(std::find(buttons.begin(), buttons.end(), "&Speichern"), buttons.end());
             ASSERT_TRUE(robot::PressButton(dialog, "Abbrechen"));
         },
         keeps},
        {"a pattern that is its own description", "E'*.BMP;*.GIF'C", Cp1252("Datei wählen"),
         [](HWND dialog, NudgeProcess&, const ScratchDir&) {
             // A list entry without "=" shows its pattern as its description.
             EXPECT_EQ(robot::ControlText(dialog, kFileTypeCombo), "*.BMP;*.GIF");
             ASSERT_TRUE(robot::PressButton(dialog, "Abbrechen"));
         },
         empties},
        {"an empty list", "E''C", Cp1252("Datei wählen"),
         [](HWND dialog, NudgeProcess&, const ScratchDir&) {
             // With E'' the combo box still offers one entry, "Alle Dateien".
             EXPECT_EQ(robot::ControlText(dialog, kFileTypeCombo), "Alle Dateien");
             ASSERT_TRUE(robot::PressButton(dialog, "Abbrechen"));
         },
         empties},
        {"a preset name", "V'C:\\A.TXT'C", Cp1252("Datei wählen"),
         [](HWND dialog, NudgeProcess&, const ScratchDir&) {
             // Only the name part of the preset path "C:\A.TXT" shows in the name field.
             EXPECT_EQ(robot::WindowText(NameField(dialog)), "A.TXT");
             ASSERT_TRUE(robot::PressButton(dialog, "Abbrechen"));
         },
         empties},
        {"M refuses a missing file and the dialog stays", "MC", Cp1252("Datei wählen"),
         [](HWND dialog, NudgeProcess& nudge, const ScratchDir&) {
             ASSERT_TRUE(robot::TypeInto(NameField(dialog), "fehlt.txt"));
             ASSERT_TRUE(robot::PressButton(dialog, Cp1252("Öffnen")));
             HWND box = robot::WaitForWindowShowing("Die Datei existiert nicht", kTimeout, nudge.Id());
             ASSERT_NE(box, nullptr);
             ASSERT_TRUE(robot::PressButton(box, "OK"));
             // Waiting until the message box is gone makes the visibility check below see the file
             // dialog after the refusal, not during it.
             ASSERT_TRUE(robot::WaitForWindowGone(box, kTimeout));
             EXPECT_TRUE(::IsWindowVisible(dialog));
             ASSERT_TRUE(robot::PressButton(dialog, "Abbrechen"));
         },
         empties},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        // Created before each run so that the first case's typed name names an existing file.
        dir.Write(Cp1252("zwei ä.txt"), "x");
        // The script shows the current directory, runs the dialog into X, then shows X and the
        // directory again: three labels if the run goes on, one if it stops at the dialog.
        dir.Write("datei.ngs", ScriptText("22\tX=alt\n19\t[AKTPFAD]\n24\tX=") + c.options +
                                   ScriptText("\n19\t[X]\n19\t[AKTPFAD]\n"));
        NudgeProcess nudge(dir, "datei.ngs");
        HWND dialog = robot::WaitForWindow(c.title, kTimeout, nudge.Id());
        ASSERT_NE(dialog, nullptr);
        c.act(dialog, nudge, dir);
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.ExitCode(), 0u);
        const std::vector<std::string> labels = nudge.Labels();
        const std::optional<std::string> stored = c.stored(dir);
        ASSERT_EQ(labels.size(), stored ? 3u : 1u);
        if (stored) {
            // Compared through Lower because the stored path may come back in a different letter
            // case than the scratch path.
            EXPECT_EQ(Lower(labels[1]), Lower(*stored));
            EXPECT_EQ(labels[2], labels[0]);  // the current directory did not change
        }
    }
}

TEST(ChoiceDialogsE2E, FontDialog) {
    struct Case {
        const char* what;
        bool printer;  // with the system's default printer, or with none
        bool confirm;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"face and size typed, OK", true, true, {"Liberation Serif", "14"}},
        {"cancel keeps both and stops the run", true, false, {}},
        {"without a printer: screen fonts only, OK", false, true, {"Liberation Serif", "14"}},
    };
    // A font of the PDF printer's driver that the screen does not have: listed only while the
    // dialog has the printer's context.
    const std::string printerFont = "New Century Schoolbook";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.Write("schrift.ngs", ScriptText("49\tF=Schriftart wählen|Liberation Sans\n19\t[F]\n19\t[Schriftgröße]\n"));
        // Emplaced before the process starts and destroyed only after nudge, since locals go in
        // reverse order, so nudge.exe runs its whole life without a default printer.
        std::optional<MissingDefaultPrinter> missing;
        if (!c.printer) missing.emplace();
        NudgeProcess nudge(dir, "schrift.ngs");
        HWND dialog = robot::WaitForWindow(Cp1252("Schriftart wählen"), kTimeout, nudge.Id());
        ASSERT_NE(dialog, nullptr);
        // The edit controls inside the two combo boxes, where the typed face and size go.
        HWND face = robot::ComboEdit(dialog, kFaceCombo);
        HWND size = robot::ComboEdit(dialog, kSizeCombo);
        ASSERT_NE(face, nullptr);
        ASSERT_NE(size, nullptr);
        // Schriftgröße unset: the dialog starts at 10 points.
        EXPECT_EQ(robot::WindowText(face), "Liberation Sans");
        EXPECT_EQ(robot::WindowText(size), "10");
        const std::vector<std::string> faces = robot::ListEntries(::GetDlgItem(dialog, kFaceCombo));
        EXPECT_NE(std::find(faces.begin(), faces.end(), "Liberation Sans"), faces.end());
        // The driver's font is listed exactly when a printer is present, which tells the two
        // printer cases apart.
        EXPECT_EQ(std::find(faces.begin(), faces.end(), printerFont) != faces.end(), c.printer);
        if (c.confirm) {
            // Emptying the field first keeps "Liberation Serif" from being appended to the preset
            // "Liberation Sans"; the same holds for the size "10".
            ASSERT_TRUE(robot::ReplaceText(face, ""));
            ASSERT_TRUE(robot::TypeInto(face, "Liberation Serif"));
            ASSERT_TRUE(robot::ReplaceText(size, ""));
            ASSERT_TRUE(robot::TypeInto(size, "14"));
            ASSERT_TRUE(robot::PressButton(dialog, "OK"));
        } else {
            ASSERT_TRUE(robot::PressButton(dialog, "Abbrechen"));
        }
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.ExitCode(), 0u);
        // OK stores face and size and the run goes on to show both; cancel stops the run, leaving
        // no labels.
        EXPECT_EQ(nudge.Labels(), c.labels);
    }
}

} // namespace
} // namespace nudge::e2e
