/*
 * Fills the platform's TempPic from what a script names and leaves it there for the caller.
 * LoadPictureSource clears TempPic, then reads the current window's drawing, the clipboard, the
 * desktop, an image element found by its tag, or a located file. BILDSPEICHERN loads a source this
 * way and then saves TempPic to a file or the clipboard. LoadWindowIcon puts the runtime's icon in
 * TempPic before it tries an .ICO file, so TempPic must be read before the next of these calls
 * replaces it.
 */
#include "dialog/pictures.h"

#include "core/runtime.h"
#include "core/text.h"
#include "dialog/dialog_model.h"
#include "services/locate_file.h"
#include "vars/settable_names.h"

namespace nudge {

bool LoadPictureSource(Runtime& rt, const std::string& source) {
    DialogAccess& dialogs = rt.host.Dialogs();
    // TempPic is cleared first, so a handle left by an earlier load is not read as this source's
    // result; the checks below take handle 0 to mean nothing was loaded.
    dialogs.ClearTempPic();
    const std::string upper = UpperCase(source);
    if (upper == "%ANZEIGE%") {
        dialogs.LoadDrawingToTemp(CurrentLoadedWindow(rt)->id);
    } else if (upper == "%CLIP%") {
        dialogs.LoadClipboardToTemp();
    } else if (upper == "%DESKTOP%") {
        dialogs.LoadDesktopToTemp();
    } else {
        // An image element of that name wins over a file of that name.
        const std::shared_ptr<DialogWindow> window = CurrentLoadedWindow(rt);
        const ElementKind& images = window->Kind(DialogControlKind::Image);
        // Members are walked up to the kind's counter, capped by the vector's size, and the first
        // tag that matches in upper case is loaded.
        for (int i = 0; i <= images.counter && i < static_cast<int>(images.members.size()); ++i) {
            if (UpperCase(images.members[i].tag) == upper) {
                dialogs.LoadControlPictureToTemp(images.members[i].control);
                break;
            }
        }
        // A matching element ends the search; a file is only looked for when no element loaded.
        if (dialogs.TempPicture().handle != 0) return true;
        const std::string located = LocateFile(rt, source);
        // A name that does not locate to an existing path leaves TempPic empty and returns false.
        if (!PathExists(rt, located)) return false;
        dialogs.LoadPictureFileToTemp(located);
    }
    return dialogs.TempPicture().handle != 0;
}

void RegisterPictureSaving(SettableNameTable& table) {
    table.Add("BILDSPEICHERN", [](Runtime& rt, const SettableWrite& write) {
        // The name's argument is upper case; the picture source only needs it to find a file
        // or an element, which ignore case.
        if (!LoadPictureSource(rt, std::string(write.argument))) return;
        DialogAccess& dialogs = rt.host.Dialogs();
        // Only "%CLIP%", in any letter case, goes to the clipboard; any other value is taken as a
        // file name.
        const bool saved = EqualsNoCase(write.value, "%CLIP%") ? dialogs.SaveTempToClipboard()
                                                                     : dialogs.SaveTempToFile(write.value);
        if (!saved) throw ScriptError{};
    });
}

void LoadWindowIcon(Runtime& rt, const std::string& fileName) {
    DialogAccess& dialogs = rt.host.Dialogs();
    dialogs.LoadRuntimeIconToTemp();
    // A name shorter than four characters, or without an ".ICO" ending in any case, keeps the
    // runtime's icon; a file that fails to load puts that icon back.
    if (fileName.size() < 4 || UpperCase(fileName.substr(fileName.size() - 4)) != ".ICO") return;
    const std::string located = LocateFile(rt, fileName);
    if (located.empty()) return;
    if (!dialogs.LoadIconFileToTemp(located)) dialogs.LoadRuntimeIconToTemp();
}

} // namespace nudge
