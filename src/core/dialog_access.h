// The script's dialog windows as the portable dialog rules see them: windows and their controls
// named by ids, places and sizes in twips, colours as 0x00BBGGRR. The rules (which window is
// current, element kinds, names, counters, option letters) live above; the platform only makes,
// changes and reports windows and controls. Reached through Host::Dialogs().
//
// Every call on an id that no longer names a live window or control does nothing and answers
// false, 0 or an empty value; nothing here throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing_access.h"

namespace nudge {

// 0 is none.
using DialogWindowId = uintptr_t;
using DialogControlId = uintptr_t;

// The kinds of controls a script puts into a dialog window.
enum class DialogControlKind {
    Button,     // push button; becomes a check box with MakeCheckBox
    Option,     // option button: selecting one clears the others of its window
    TextField,  // multi-line edit control
    Label,      // static text, transparent background
    Image,      // owner-drawn picture that stretches to the control's size
    List,       // list box with multiple selection by single presses
    Combo,      // drop-down list without typing
};

struct TwipsBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

enum class WindowState { Normal, Minimised, Maximised };

// Picture types as scripts read them.
namespace picture_type {
inline constexpr int kNone = 0;
inline constexpr int kBitmap = 1;
inline constexpr int kMetafile = 2;
inline constexpr int kIcon = 3;
inline constexpr int kEnhancedMetafile = 4;
} // namespace picture_type

struct PictureInfo {
    int type = picture_type::kNone;
    double widthTwips = 0;
    double heightTwips = 0;
    uintptr_t handle = 0;  // the platform's picture handle; 0 for none
};

// A solid rectangle in client pixels, for the gradient backgrounds.
struct ColourBand {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    uint32_t colour = 0;
};

// Menus (the window's menu bar and the context menu).
// How one menu entry looks. A separator shows no caption and cannot be chosen; a greyed entry
// cannot be chosen either.
struct MenuEntryLook {
    std::string caption;
    bool checked = false;
    bool grayed = false;
    bool separator = false;
};

// Where an entry of the window's menu bar goes: the top menu at that position of the bar
// (1 first), or, when `submenuOf` is not 0, the submenu that entry opens.
struct MenuPlace {
    int topMenu = 0;
    int submenuOf = 0;
};

// What a dialog window reports to the rules above. Calls come from inside the window's message
// handling; the platform destroys a window that the rules unload from here only after that
// handling has returned.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;
    // The window became the active window.
    virtual void Activated(DialogWindowId window) = 0;
    // The window's size changed (its first showing included).
    virtual void Resized(DialogWindowId window) = 0;
    // The user (or another program, or the session ending) asks the window to close. The rules
    // either unload it (UnloadWindow) or leave it open.
    virtual void CloseRequested(DialogWindowId window) = 0;

    // --- Menus ---
    // The user chose the entry made `entry`-th (1 first) in the window's menu bar. The rules
    // may unload the window from here.
    virtual void MenuChosen(DialogWindowId window, int entry) {
        (void)window;
        (void)entry;
    }

    // --- Element and window events: what the user does with the elements and the window's
    // own surface. Each call may run script code (a handler) before it returns. ---
    enum class ControlNotice {
        Press,        // a click on a button, option, label, image or text field; a list entry
                      // pressed; a combo box choice made
        DoublePress,  // reported after the press of its first click
        GotFocus,
        LostFocus,
        Changed,      // a text field's contents changed (typed, pasted or set by the runtime)
    };
    virtual void ControlEvent(DialogControlId control, ControlNotice notice) = 0;
    // A click (or double click, after the click of its first press) on the window's surface.
    virtual void WindowPress(DialogWindowId window, bool doublePress) = 0;
    // A mouse button went down on the window's surface: 1 left, 2 right, 4 middle.
    virtual void MouseDown(DialogWindowId window, int button) = 0;
    // The mouse moved over the window's surface; the place in twips of the client area.
    virtual void MouseMoved(DialogWindowId window, double xTwips, double yTwips) = 0;
    // Key preview: every key of the window, before the control with the focus sees it. The
    // shift state is 1 Shift, 2 Ctrl, 4 Alt.
    virtual void KeyDown(DialogWindowId window, int keyCode, int shift) = 0;
    // A character typed (Windows-1252; its code 0-255).
    virtual void KeyTyped(DialogWindowId window, unsigned char character) = 0;
    virtual void KeyUp(DialogWindowId window) = 0;
    // What a text field does with a character typed into it, after the window's key preview.
    enum class CharVerdict { Keep, Discard, DiscardWithBeep };
    virtual CharVerdict FilterChar(DialogControlId control, unsigned char character) = 0;
    // A file is dragged over (dropped false) or dropped on an element that takes files; the
    // first file of the data, its full path in Windows-1252; empty when the data holds no file.
    // True when the element takes it (the platform then shows, and does, a copy).
    virtual bool FileOver(DialogControlId control, const std::string& firstFile, bool dropped) = 0;
};

class DialogAccess {
public:
    virtual ~DialogAccess() = default;

    virtual void SetEventSink(DialogEvents* sink) = 0;

    // --- Windows ---
    // A new hidden window with the design look: fixed single border, close box only, caption
    // "Ansicht", font "Arial" 8.25, place 1140/1530 and size 7245 x 6060 twips, key preview,
    // a persistent drawing of the background colour. 0 when the platform refuses one.
    virtual DialogWindowId CreateWindow() = 0;
    // Destroys the window and its controls (deferred while its own messages are handled).
    virtual void UnloadWindow(DialogWindowId window) = 0;
    // Outer place and size on the screen.
    virtual TwipsBox WindowBox(DialogWindowId window) = 0;
    // Client area size (ScaleWidth x ScaleHeight in twips).
    virtual TwipsBox ClientBox(DialogWindowId window) = 0;
    // One move; false when the platform refuses it (sizes below zero, values beyond its range).
    virtual bool MoveWindow(DialogWindowId window, const TwipsBox& box) = 0;
    virtual void SetCaption(DialogWindowId window, const std::string& caption) = 0;
    virtual void SetTopmost(DialogWindowId window, bool topmost) = 0;
    // Adds (positive) or removes (negative) window style bits and redraws the frame.
    virtual void ChangeStyleBits(DialogWindowId window, int64_t bits) = 0;
    virtual WindowState State(DialogWindowId window) = 0;
    virtual void SetState(DialogWindowId window, WindowState state) = 0;
    virtual bool Visible(DialogWindowId window) = 0;
    virtual void Show(DialogWindowId window) = 0;
    virtual void Hide(DialogWindowId window) = 0;
    // Shows the window modally and runs messages (events included) until it is hidden or
    // unloaded.
    virtual void RunModal(DialogWindowId window) = 0;
    virtual uint32_t BackColour(DialogWindowId window) = 0;
    virtual void SetBackColour(DialogWindowId window, uint32_t colour) = 0;
    virtual uint32_t ForeColour(DialogWindowId window) = 0;
    virtual void SetForeColour(DialogWindowId window, uint32_t colour) = 0;
    // Client size in pixels (the gradient's area).
    virtual void ClientPixels(DialogWindowId window, int& width, int& height) = 0;
    // Resets the persistent drawing to the background colour (and the background picture).
    virtual void ClearDrawing(DialogWindowId window) = 0;
    // Paints solid bands into the persistent drawing, in order, then refreshes the window.
    virtual void FillBands(DialogWindowId window, const std::vector<ColourBand>& bands) = 0;
    // The background picture becomes the picture TempPic holds; none removes it.
    virtual void SetBackgroundPictureFromTemp(DialogWindowId window) = 0;
    virtual void RemoveBackgroundPicture(DialogWindowId window) = 0;
    // Tiles the background picture over the client area of the persistent drawing; false when
    // the window has no background picture.
    virtual bool TileBackgroundPicture(DialogWindowId window) = 0;
    // The window icon: the runtime's own, the icon TempPic holds, or none.
    virtual void SetRuntimeIcon(DialogWindowId window) = 0;
    virtual void SetIconFromTemp(DialogWindowId window) = 0;
    virtual void RemoveIcon(DialogWindowId window) = 0;
    // Prints the visible window with its controls on the current printer and ends the job;
    // false when there is no printer or the window cannot be captured.
    virtual bool PrintWindow(DialogWindowId window) = 0;
    // The persistent drawing as a surface for text, shapes and pictures: what is drawn stays in
    // it and shows on the window. nullptr for a window that is not loaded.
    virtual DrawingSurface* WindowSurface(DialogWindowId window) = 0;
    // Colour of a point of the persistent drawing (twips in the client area); -1 outside.
    virtual int64_t PointColour(DialogWindowId window, double xTwips, double yTwips) = 0;
    // Hides the menu bar (loading); the menus themselves are built elsewhere.
    virtual void HideMenuBar(DialogWindowId window) = 0;
    // The platform's own handle of the window, as other platform services (the video device)
    // take it for a parent; 0 for a window that is not loaded.
    virtual uintptr_t NativeHandle(DialogWindowId window) = 0;

    // --- Controls ---
    // The template of a kind: invisible, with the kind's design size and caption.
    virtual DialogControlId CreateTemplate(DialogWindowId window, DialogControlKind kind) = 0;
    // A new invisible control copying `from` as it is now (place, size, caption, colours, font,
    // style), but not its default or cancel role or its selection; a copied button is a push
    // button even when `from` was turned into a check box. 0 when the platform refuses one.
    virtual DialogControlId CopyControl(DialogControlId from) = 0;
    // Caption, or contents of a text field.
    virtual void SetText(DialogControlId control, const std::string& text) = 0;
    virtual std::string Text(DialogControlId control) = 0;
    // Place and size in the client area.
    virtual TwipsBox ControlBox(DialogControlId control) = 0;
    virtual bool MoveControl(DialogControlId control, const TwipsBox& box) = 0;
    virtual void SetVisible(DialogControlId control, bool visible) = 0;
    virtual bool ControlVisible(DialogControlId control) = 0;
    virtual void SetEnabled(DialogControlId control, bool enabled) = 0;
    virtual bool Enabled(DialogControlId control) = 0;
    // Buttons: the one default (Enter) and the one cancel (Escape) button of their window.
    virtual void SetDefaultButton(DialogControlId control, bool on) = 0;
    virtual void SetCancelButton(DialogControlId control, bool on) = 0;
    // A button turns into a check box (BS_AUTOCHECKBOX, no redraw).
    virtual void MakeCheckBox(DialogControlId control) = 0;
    // Tick of a check box, selection of an option button (clearing the window's other options).
    virtual void SetChecked(DialogControlId control, bool checked) = 0;
    virtual bool Checked(DialogControlId control) = 0;
    virtual void SetBorder(DialogControlId control, bool single) = 0;
    // 0 left, 1 right, 2 centred.
    virtual void SetAlignment(DialogControlId control, int alignment) = 0;
    // Text fields: 0 is no limit.
    virtual void SetMaxLength(DialogControlId control, int characters) = 0;
    virtual void SetReadOnly(DialogControlId control, bool readOnly) = 0;
    virtual void ChangeControlStyleBits(DialogControlId control, int64_t bits) = 0;
    virtual void SetControlForeColour(DialogControlId control, uint32_t colour) = 0;
    virtual void SetControlBackColour(DialogControlId control, uint32_t colour) = 0;
    virtual void SetTooltip(DialogControlId control, const std::string& text) = 0;
    // Position in the window's tab order (0 first); the controls from there on move back one.
    virtual void SetTabPosition(DialogControlId control, int position) = 0;
    virtual void BringToFront(DialogControlId control) = 0;
    // False when the control cannot take the focus (hidden, disabled, window hidden).
    virtual bool Focus(DialogControlId control) = 0;
    // Images: stretching, the picture from TempPic, what it shows.
    virtual void SetStretch(DialogControlId control, bool stretch) = 0;
    virtual void SetPictureFromTemp(DialogControlId control) = 0;
    virtual PictureInfo ControlPicture(DialogControlId control) = 0;
    // Fonts and pointer of a control (settable element properties).
    virtual void SetFontName(DialogControlId control, const std::string& name) = 0;
    virtual void SetFontSize(DialogControlId control, double points) = 0;
    virtual void SetFontBold(DialogControlId control, bool on) = 0;
    virtual void SetFontUnderline(DialogControlId control, bool on) = 0;
    virtual void SetFontItalic(DialogControlId control, bool on) = 0;
    virtual void SetMousePointer(DialogControlId control, int pointer) = 0;
    // Lists and combo boxes: entries, the selected entry (-1 none), whether entry i is selected.
    virtual int EntryCount(DialogControlId control) = 0;
    virtual int SelectedEntry(DialogControlId control) = 0;
    virtual std::string EntryText(DialogControlId control, int index) = 0;
    virtual bool EntrySelected(DialogControlId control, int index) = 0;

    // --- TempPic: the picture between loading and use ---
    virtual void ClearTempPic() = 0;
    // The window's persistent drawing.
    virtual bool LoadDrawingToTemp(DialogWindowId window) = 0;
    // The bitmap on the clipboard; false without one or when another program holds it.
    virtual bool LoadClipboardToTemp() = 0;
    virtual bool LoadDesktopToTemp() = 0;
    virtual bool LoadControlPictureToTemp(DialogControlId control) = 0;
    // A picture file (bitmap, metafile, icon, cursor, GIF, JPEG, PNG); false when it is none.
    virtual bool LoadPictureFileToTemp(const std::string& path) = 0;
    // An icon file into TempPic; false when it holds no icon.
    virtual bool LoadIconFileToTemp(const std::string& path) = 0;
    // TempPic holds the runtime's own icon.
    virtual void LoadRuntimeIconToTemp() = 0;
    virtual PictureInfo TempPicture() = 0;
    // TempPic's picture on the clipboard as a bitmap; false when it holds none or the clipboard
    // stays held by another program.
    virtual bool SaveTempToClipboard() = 0;
    // TempPic's picture as a file in its own format (bitmaps as BMP, metafiles as placeable
    // WMF, enhanced metafiles as EMF, icons as ICO). The file is written beside the target and
    // then put in its place, so a failure leaves an existing target as it was.
    virtual bool SaveTempToFile(const std::string& path) = 0;

    // --- Added by the portable rules after the first version of this interface ---
    // Lists and combo boxes: replaces the text of entry `index` (assigning "ANZEIGE.ELEMENT" of
    // a list sets the text of its selected entry); nothing for an index without an entry.
    virtual void SetEntryText(DialogControlId control, int index, const std::string& text) = 0;

    // --- Menus: the window's menu bar and the context menu ---
    // Entries of the bar are named by the number the rules gave them (1 first); the platform
    // gives them command numbers of its own and reports a choice by that number
    // (DialogEvents::MenuChosen). All of these do nothing on an unknown window, place or entry.
    //
    // Shows the window's menu bar, empty the first time. The window keeps its outer size, so
    // its client area loses the height of the bar.
    virtual void ShowMenuBar(DialogWindowId window) = 0;
    // Appends a top menu with that title to the bar.
    virtual void AddTopMenu(DialogWindowId window, const std::string& title) = 0;
    // Appends entry `entry` to a top menu or a submenu; with `opensSubmenu` the entry opens a
    // new, empty submenu (and shows only its caption).
    virtual void AddMenuEntry(DialogWindowId window, const MenuPlace& place, int entry, const MenuEntryLook& look,
                              bool opensSubmenu) = 0;
    // Changes the caption, tick and grey of an entry made before (wherever it is). A separator
    // stays a separator, and an entry that opens a submenu takes only the caption.
    virtual void ChangeMenuEntry(DialogWindowId window, int entry, const MenuEntryLook& look) = 0;
    // Shows a context menu of the window at the mouse position and waits until it closes.
    // Answers the index + 1 of the chosen entry, 0 when the menu closed without a choice.
    virtual int ShowPopupMenu(DialogWindowId window, const std::vector<MenuEntryLook>& entries) = 0;

    // --- Element and window events: what the event rules change on the controls ---
    // Lists and combo boxes: the current entry (a list's entry last pressed or set, a combo
    // box's choice; -1 none). Set it and the selection with the list-contents calls below.
    virtual int CurrentEntry(DialogControlId control) = 0;
    // Text fields: selects `length` characters from `start` (fewer where the text is shorter).
    virtual void SelectText(DialogControlId control, int start, int length) = 0;

    // --- List contents: filling, emptying and selecting entries of lists and combo boxes ---
    // Every entry's text, in order (one call, for the sorted insertion).
    virtual std::vector<std::string> Entries(DialogControlId control) = 0;
    // Inserts the texts in order, the i-th at indexes[i] as the entries stand at that moment
    // (an index below 0 or beyond the count appends it), without repainting in between: one
    // call fills a list with thousands of entries. False when the platform refuses an entry
    // (out of memory); the entries inserted before it stay.
    virtual bool InsertEntries(DialogControlId control, const std::vector<std::string>& texts,
                               const std::vector<int>& indexes) = 0;
    virtual void ClearEntries(DialogControlId control) = 0;
    // Nothing for an index without an entry.
    virtual void RemoveEntry(DialogControlId control, int index) = 0;
    // The current entry: a combo box's choice, a list's focused entry; -1 leaves a combo box
    // without a choice and a list without a selected entry.
    virtual void SetCurrentEntry(DialogControlId control, int index) = 0;
    // Lists: one entry selected or not, and every entry deselected.
    virtual void SetEntrySelected(DialogControlId control, int index, bool selected) = 0;
    virtual void ClearSelection(DialogControlId control) = 0;
};

} // namespace nudge
