// A dialog window with one control of every kind, a gradient band, a tiled corner and a
// picture, left open for a number of seconds: for looking at the windows in a screenshot
// (inside ./nudge shell: wine64 build/win/bin/dialog_showcase.exe 20 & sleep 5;
// ./nudge shot shot.png); with a second argument "print" it also prints the window. Prints the font faces the system chose for the design fonts.
#include "platform/win32/windows_api.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/forms/form.h"
#include "platform/win32/unique_handle.h"

using namespace nudge;
using namespace nudge::win32;

namespace {

// Selects the font into a screen DC and reads back with GetTextFaceW the face GDI actually
// matched, cut to LF_FACESIZE characters including the terminator.
void PrintFace(const wchar_t* requested, HGDIOBJ font) {
    ScreenDc screen;
    SelectedObject selected(screen.get(), font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(screen.get(), LF_FACESIZE, face);
    std::printf("%ls -> %ls\n", requested, face);
}

// Any call at all means a font of that family exists, so it sets the bool that the LPARAM points
// to and returns 0, which stops the enumeration at the first match.
int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

void PrintInstalled(const wchar_t* face) {
    ScreenDc screen;
    LOGFONTW wanted{};
    // DEFAULT_CHARSET with a face name makes EnumFontFamiliesExW list that face in every character
    // set; lstrcpynW copies at most LF_FACESIZE - 1 characters and always terminates.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    ::EnumFontFamiliesExW(screen.get(), &wanted, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    std::printf("%ls installed: %s\n", face, found ? "yes" : "no");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // The first argument, raised to at least 1, so a non-number (which _wtoi reads as 0) or a
    // negative value still leaves the window up; 20 seconds without arguments.
    const int seconds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 20;
    const int dpi = win32::forms::WindowDpi(nullptr);
    std::printf("DPI %d\n", dpi);
    // The object MakeFont returns is a temporary that lives to the end of the full expression, so
    // the handle from get() stays valid through the whole PrintFace call.
    PrintFace(L"MS Sans Serif", win32::forms::MakeFont(L"MS Sans Serif", 8.25, dpi).get());
    PrintFace(L"Arial", win32::forms::MakeFont(L"Arial", 8.25, dpi).get());
    for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Arial", L"Tahoma", L"Liberation Sans"}) {
        PrintInstalled(face);
    }
    // Flushed so the DPI and font lines reach a pipe or file before the message loop, which can
    // run for many seconds.
    std::fflush(stdout);

    dialog::Win32Dialogs dialogs(::GetModuleHandleW(nullptr));
    const DialogWindowId window = dialogs.CreateWindow();
    dialogs.SetCaption(window, "Alle Elemente \xC4\xD6\xDC\xDF");
    dialogs.MoveWindow(window, {600, 600, 7245, 6060});
    int width = 0;
    int height = 0;
    dialogs.ClientPixels(window, width, height);
    std::vector<ColourBand> bands;
    // 32 one-pixel rows starting 40 pixels above the bottom, fading from RGB(255, 255, 255) at i =
    // 0 to RGB(131, 131, 255) at i = 31 (255 - 31 * 4); the bottom 8 rows keep the back colour.
    for (int i = 0; i < 32; ++i) {
        const int v = 255 - i * 4;
        bands.push_back({0, height - 40 + i, width, height - 39 + i, RGB(v, v, 255)});
    }
    dialogs.FillBands(window, bands);

    // Templates start hidden with a default box and caption, so each one is moved, given its text
    // unless that is empty, and shown.
    auto make = [&](DialogControlKind kind, const TwipsBox& box, const std::string& text) {
        const DialogControlId control = dialogs.CreateTemplate(window, kind);
        dialogs.MoveControl(control, box);
        if (!text.empty()) dialogs.SetText(control, text);
        dialogs.SetVisible(control, true);
        return control;
    };
    // The literal is split so the hex escape ends there; written as one string, the following
    // hex-digit letters would be read as part of the escape.
    make(DialogControlKind::Label, {120, 120, 5000, 240}, "Bezeichner: transparent \xFC" "ber der Zeichnung");
    const DialogControlId framed = make(DialogControlKind::Label, {120, 420, 2400, 300}, "Mit Rahmen, rechts");
    dialogs.SetBorder(framed, true);
    dialogs.SetAlignment(framed, 1);
    const DialogControlId ok = make(DialogControlKind::Button, {120, 840, 1275, 495}, "&OK");
    dialogs.SetDefaultButton(ok, true);
    // A copy keeps text, box and look but starts hidden and takes no default or cancel role, so it
    // is renamed, moved beside the original, shown and made the cancel button explicitly.
    const DialogControlId cancel = dialogs.CopyControl(ok);
    dialogs.SetText(cancel, "Abbrechen");
    dialogs.MoveControl(cancel, {1500, 840, 1275, 495});
    dialogs.SetVisible(cancel, true);
    dialogs.SetCancelButton(cancel, true);
    dialogs.SetTooltip(cancel, "Schlie\xDF" "t das Fenster");
    const DialogControlId check = make(DialogControlKind::Button, {2900, 840, 1600, 495}, "Ankreuzen");
    dialogs.MakeCheckBox(check);
    dialogs.SetChecked(check, true);
    dialogs.SetControlBackColour(check, dialogs.BackColour(window));
    const DialogControlId option1 = make(DialogControlKind::Option, {120, 1440, 1800, 300}, "Option eins");
    const DialogControlId option2 = make(DialogControlKind::Option, {2000, 1440, 1800, 300}, "Option zwei");
    // Option buttons of one window form one group: checking option2 clears option1.
    dialogs.SetChecked(option1, true);
    dialogs.SetChecked(option2, true);
    const DialogControlId field = make(DialogControlKind::TextField, {120, 1860, 3000, 600}, "Textfeld\r\nzweite Zeile");
    dialogs.SetAlignment(field, 2);
    const DialogControlId bold = make(DialogControlKind::Label, {3300, 1860, 3500, 300}, "Fett und kursiv, 10 pt");
    dialogs.SetFontBold(bold, true);
    dialogs.SetFontItalic(bold, true);
    dialogs.SetFontSize(bold, 10);
    dialogs.SetControlForeColour(bold, RGB(160, 0, 0));
    const DialogControlId list = make(DialogControlKind::List, {120, 2580, 2400, 900}, "");
    for (const wchar_t* entry : {L"Erster Eintrag", L"Zweiter Eintrag", L"Dritter Eintrag"}) {
        ::SendMessageW(dialogs.ControlHandle(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    ::SendMessageW(dialogs.ControlHandle(list), LB_SETSEL, TRUE, 1);
    const DialogControlId combo = make(DialogControlKind::Combo, {2700, 2580, 2400, 330}, "");
    ::SendMessageW(dialogs.ControlHandle(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Auswahl"));
    ::SendMessageW(dialogs.ControlHandle(combo), CB_SETCURSEL, 0, 0);
    // Stretch is set before the picture because without it an image takes the picture's own size
    // instead of its box.
    if (dialogs.LoadDesktopToTemp()) {
        const DialogControlId image = make(DialogControlKind::Image, {2700, 3050, 1600, 1200}, "");
        dialogs.SetStretch(image, true);
        dialogs.SetPictureFromTemp(image);
        dialogs.SetBorder(image, true);
    }
    dialogs.Show(window);
    // Focus is set only after Show, because focusing fails while the window is hidden.
    dialogs.Focus(field);
    if (argc > 2 && std::wstring(argv[2]) == L"print") {
        // Let the window paint first: the print is a copy of the screen.
        const ULONGLONG ready = ::GetTickCount64() + 1000;
        // This wait only dispatches, without dialog routing or key translation, so the window can
        // paint before it is copied.
        while (::GetTickCount64() < ready) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            ::Sleep(10);
        }
        std::printf("printed: %s\n", dialogs.PrintWindow(window) ? "yes" : "no");
        std::fflush(stdout);
    }

    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (::GetTickCount64() < end && dialogs.Visible(window)) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages the dialog manager reports as handled, such as Tab, Enter and Escape, go no
            // further; the rest are translated and dispatched.
            if (win32::forms::RouteDialogMessage(msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
    return 0;
}
