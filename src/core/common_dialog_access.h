// The platform's file and font dialogs (commands 24 and 49) and the runtime's own directory
// chooser (command 23): what a dialog needs to open, and what the user's answer was.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nudge {

// How a common dialog ended.
enum class DialogOutcome {
    Chosen,           // the user confirmed a choice
    Cancelled,        // the user cancelled (button, Escape, closing the window)
    InvalidFileName,  // the preset file name was refused before the dialog showed
    Failed,           // any other failure of the dialog
};

// One entry of the file dialog's file-type list.
struct FileType {
    std::string description;
    std::string pattern;
};

struct FileDialogRequest {
    std::string title;
    std::string fileName;          // shown in the name field when the dialog opens; may be empty
    std::vector<FileType> types;   // in order; the first one is selected
    std::string initialDirectory;
    bool mustExist = false;        // a typed name must name an existing file
    bool save = false;             // the save dialog instead of the open dialog
};

struct FileDialogAnswer {
    DialogOutcome outcome = DialogOutcome::Failed;
    std::string path;  // the full path of the chosen file when Chosen
};

struct FontDialogRequest {
    std::string title;
    std::string faceName;
    int tenthsOfPoint = 100;  // the start size
};

struct FontDialogAnswer {
    DialogOutcome outcome = DialogOutcome::Failed;
    std::string faceName;
    int tenthsOfPoint = 0;
};

// What the directory chooser makes of a path typed into its path line.
struct DirectoryCheck {
    bool valid = false;
    std::string path;     // valid: the path to return
    std::string message;  // invalid: the text of the box that refuses it
};

struct DirectoryDialogRequest {
    std::string prompt;
    // The folder the dialog opens in and the path line's first text; when it does not exist
    // the folder list opens at `fallbackDirectory`.
    std::string startDirectory;
    std::string fallbackDirectory;
    std::string drive;         // the drive list's first choice ("C:")
    std::string subdirectory;  // appended to the path line whenever the folder list changes
    // Judges the path line when the user confirms; the dialog stays open until it is valid.
    std::function<DirectoryCheck(const std::string& typed)> check;
};

struct DirectoryDialogAnswer {
    DialogOutcome outcome = DialogOutcome::Failed;
    std::string path;  // the checked path when Chosen
};

class CommonDialogAccess {
public:
    virtual ~CommonDialogAccess() = default;
    // The open dialog, or the save dialog, modal to the program's windows.
    virtual FileDialogAnswer AskForFile(const FileDialogRequest& request) = 0;
    // The font dialog offering the scalable screen fonts (and the printer's, when there is one).
    virtual FontDialogAnswer AskForFont(const FontDialogRequest& request) = 0;
    // The directory chooser: a drive list, a folder list and a path line, modal to the
    // program's windows.
    virtual DirectoryDialogAnswer AskForDirectory(const DirectoryDialogRequest& request) = 0;
};

} // namespace nudge
