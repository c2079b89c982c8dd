// The script's dialog windows on Win32: DialogAccess over DialogWindow objects. Windows and
// controls are named by ids from one counter that never repeats, looked up in this object's
// own tables, so a stale id (a window unloaded meanwhile) finds nothing and does nothing.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/dialog_access.h"
#include "platform/win32/dialog/dialog_window.h"
#include "platform/win32/dialog/picture.h"
#include "platform/win32/dialog/window_surface.h"

namespace nudge::win32 {
class Win32Printer;
}

namespace nudge::win32::dialog {

// Derives privately from DialogWindowOwner, so only this class's own code can pass itself on as
// that owner, while outside callers see it only as a DialogAccess.
class Win32Dialogs final : public DialogAccess, private DialogWindowOwner {
public:
    // Only stores the instance handle; the tables start empty and nextId_ starts at 1, so no
    // window exists until CreateWindow.
    explicit Win32Dialogs(HINSTANCE instance) : instance_(instance) {}
    // Marked override, so DialogAccess has a virtual destructor and the object can be deleted
    // through that interface.
    ~Win32Dialogs() override;
    // Copying is removed: windows_, retired_ and surfaces_ hold unique_ptr, so the tables cannot
    // be duplicated, and the raw pointers in controls_ would point into the original's windows.
    Win32Dialogs(const Win32Dialogs&) = delete;
    Win32Dialogs& operator=(const Win32Dialogs&) = delete;

    // Every dialog window goes (program end).
    void UnloadAll();
    // A button or option was clicked; the element events are reported through this.
    std::function<void(DialogControlId)> onClick;
    // The Win32 window of a window or control id (nullptr for a stale one); for tests.
    HWND WindowHandle(DialogWindowId window) const;
    HWND ControlHandle(DialogControlId control) const;

    // Stores the pointer without taking ownership; until this is called, sink_ is nullptr and
    // Sink() hands that nullptr to the windows.
    void SetEventSink(DialogEvents* sink) override { sink_ = sink; }
    // The printer that option D prints the window on (its job and page count are shared with
    // every other output on the printer).
    void SetPrinter(Win32Printer* printer) { printer_ = printer; }
    // What TempPic holds (nullptr when empty).
    SharedPicture TempPic() const { return temp_; }

    // The id comes from nextId_, the one counter that control ids also use, so a window id and a
    // control id are never equal.
    DialogWindowId CreateWindow() override;
    // If the window is busy with its own message, it moves to retired_ instead of being destroyed
    // at once; its surface in surfaces_ goes with it, so a DrawingSurface pointer from
    // WindowSurface must not be used after this.
    void UnloadWindow(DialogWindowId window) override;
    TwipsBox WindowBox(DialogWindowId window) override;
    TwipsBox ClientBox(DialogWindowId window) override;
    bool MoveWindow(DialogWindowId window, const TwipsBox& box) override;
    void SetCaption(DialogWindowId window, const std::string& caption) override;
    void SetTopmost(DialogWindowId window, bool topmost) override;
    void ChangeStyleBits(DialogWindowId window, int64_t bits) override;
    WindowState State(DialogWindowId window) override;
    void SetState(DialogWindowId window, WindowState state) override;
    bool Visible(DialogWindowId window) override;
    void Show(DialogWindowId window) override;
    void Hide(DialogWindowId window) override;
    void RunModal(DialogWindowId window) override;
    uint32_t BackColour(DialogWindowId window) override;
    void SetBackColour(DialogWindowId window, uint32_t colour) override;
    uint32_t ForeColour(DialogWindowId window) override;
    void SetForeColour(DialogWindowId window, uint32_t colour) override;
    void ClientPixels(DialogWindowId window, int& width, int& height) override;
    void ClearDrawing(DialogWindowId window) override;
    void FillBands(DialogWindowId window, const std::vector<ColourBand>& bands) override;
    void SetBackgroundPictureFromTemp(DialogWindowId window) override;
    void RemoveBackgroundPicture(DialogWindowId window) override;
    bool TileBackgroundPicture(DialogWindowId window) override;
    void SetRuntimeIcon(DialogWindowId window) override;
    void SetIconFromTemp(DialogWindowId window) override;
    void RemoveIcon(DialogWindowId window) override;
    bool PrintWindow(DialogWindowId window) override;
    // The surface is kept in surfaces_ and owned there; the caller gets a borrowed pointer that is
    // valid only while the window is loaded.
    DrawingSurface* WindowSurface(DialogWindowId window) override;
    int64_t PointColour(DialogWindowId window, double xTwips, double yTwips) override;
    void HideMenuBar(DialogWindowId window) override;
    // For a stale window id, WindowHandle gives nullptr, so this returns 0.
    uintptr_t NativeHandle(DialogWindowId window) override {
        return reinterpret_cast<uintptr_t>(WindowHandle(window));
    }

    // The new control is entered in controls_ together with its window, so later calls with the
    // returned id can reach both without searching windows_.
    DialogControlId CreateTemplate(DialogWindowId window, DialogControlKind kind) override;
    DialogControlId CopyControl(DialogControlId from) override;
    void SetText(DialogControlId control, const std::string& text) override;
    std::string Text(DialogControlId control) override;
    TwipsBox ControlBox(DialogControlId control) override;
    bool MoveControl(DialogControlId control, const TwipsBox& box) override;
    void SetVisible(DialogControlId control, bool visible) override;
    bool ControlVisible(DialogControlId control) override;
    void SetEnabled(DialogControlId control, bool enabled) override;
    bool Enabled(DialogControlId control) override;
    void SetDefaultButton(DialogControlId control, bool on) override;
    void SetCancelButton(DialogControlId control, bool on) override;
    void MakeCheckBox(DialogControlId control) override;
    void SetChecked(DialogControlId control, bool checked) override;
    bool Checked(DialogControlId control) override;
    void SetBorder(DialogControlId control, bool single) override;
    void SetAlignment(DialogControlId control, int alignment) override;
    void SetMaxLength(DialogControlId control, int characters) override;
    void SetReadOnly(DialogControlId control, bool readOnly) override;
    void ChangeControlStyleBits(DialogControlId control, int64_t bits) override;
    void SetControlForeColour(DialogControlId control, uint32_t colour) override;
    void SetControlBackColour(DialogControlId control, uint32_t colour) override;
    void SetTooltip(DialogControlId control, const std::string& text) override;
    void SetTabPosition(DialogControlId control, int position) override;
    void BringToFront(DialogControlId control) override;
    bool Focus(DialogControlId control) override;
    void SetStretch(DialogControlId control, bool stretch) override;
    void SetPictureFromTemp(DialogControlId control) override;
    PictureInfo ControlPicture(DialogControlId control) override;
    void SetFontName(DialogControlId control, const std::string& name) override;
    void SetFontSize(DialogControlId control, double points) override;
    void SetFontBold(DialogControlId control, bool on) override;
    void SetFontUnderline(DialogControlId control, bool on) override;
    void SetFontItalic(DialogControlId control, bool on) override;
    void SetMousePointer(DialogControlId control, int pointer) override;
    int EntryCount(DialogControlId control) override;
    int SelectedEntry(DialogControlId control) override;
    std::string EntryText(DialogControlId control, int index) override;
    bool EntrySelected(DialogControlId control, int index) override;
    void SetEntryText(DialogControlId control, int index, const std::string& text) override;
    // List contents (win32_list_entries.cpp).
    std::vector<std::string> Entries(DialogControlId control) override;
    // texts and indexes are separate vectors passed together; the bool reports whether the
    // insertion went through.
    bool InsertEntries(DialogControlId control, const std::vector<std::string>& texts,
                       const std::vector<int>& indexes) override;
    void ClearEntries(DialogControlId control) override;
    void RemoveEntry(DialogControlId control, int index) override;
    void SetCurrentEntry(DialogControlId control, int index) override;
    void SetEntrySelected(DialogControlId control, int index, bool selected) override;
    void ClearSelection(DialogControlId control) override;

    // Menus (win32_dialogs_menus.cpp).
    void ShowMenuBar(DialogWindowId window) override;
    void AddTopMenu(DialogWindowId window, const std::string& title) override;
    void AddMenuEntry(DialogWindowId window, const MenuPlace& place, int entry, const MenuEntryLook& look,
                      bool opensSubmenu) override;
    void ChangeMenuEntry(DialogWindowId window, int entry, const MenuEntryLook& look) override;
    int ShowPopupMenu(DialogWindowId window, const std::vector<MenuEntryLook>& entries) override;

    // --- Element and window events (win32_dialogs_events.cpp) ---
    int CurrentEntry(DialogControlId control) override;
    void SelectText(DialogControlId control, int start, int length) override;

    // After this, TempPic returns nullptr until one of the Load...ToTemp calls fills temp_ again.
    void ClearTempPic() override { temp_.reset(); }
    // Each Load...ToTemp call fills temp_, the one slot that the ...FromTemp setters and the
    // Save...Temp calls read, so a load must come before those calls; a false result reports that
    // the load did not succeed.
    bool LoadDrawingToTemp(DialogWindowId window) override;
    bool LoadClipboardToTemp() override;
    bool LoadDesktopToTemp() override;
    bool LoadControlPictureToTemp(DialogControlId control) override;
    bool LoadPictureFileToTemp(const std::string& path) override;
    bool LoadIconFileToTemp(const std::string& path) override;
    void LoadRuntimeIconToTemp() override;
    PictureInfo TempPicture() override;
    bool SaveTempToClipboard() override;
    bool SaveTempToFile(const std::string& path) override;

private:
    // Both members are plain pointers into objects owned elsewhere: the window lives in windows_,
    // and the entry is only meaningful while that window is loaded.
    struct ControlEntry {
        DialogWindow* window;
        DialogControl* control;
    };
    // Reached by the windows through the private DialogWindowOwner base; it returns whatever
    // SetEventSink stored, which may be nullptr.
    DialogEvents* Sink() override { return sink_; }
    void Clicked(DialogControlId control) override;
    // A stale or unknown id finds no window here, which is what lets the window-id calls do
    // nothing for such an id.
    DialogWindow* LookUpWindow(DialogWindowId id) const;
    // Returns the pair by value, so the caller gets a copy and not a reference into controls_ that
    // a later insertion could invalidate.
    ControlEntry LookUpControl(DialogControlId id) const;
    // Pairs the control with its owning window in controls_ and returns the control pointer to the
    // caller.
    DialogControl* Register(DialogWindow& window, DialogControl* control);
    // One shared path for a font edit: the caller supplies only the change to a ControlFont, and
    // this method does the control lookup.
    void ChangeFont(DialogControlId id, const std::function<void(ControlFont&)>& change);

    // Kept as given; it is never changed after construction.
    HINSTANCE instance_;
    DialogEvents* sink_ = nullptr;
    // uintptr_t, starting at 1, and shared by window and control ids.
    uintptr_t nextId_ = 1;
    // An ordered map keyed by id that owns every loaded window; removing an entry destroys that
    // window unless it was moved to retired_ first.
    std::map<DialogWindowId, std::unique_ptr<DialogWindow>> windows_;
    // Keyed by control id; the entries borrow their pointers and own nothing.
    std::unordered_map<DialogControlId, ControlEntry> controls_;
    // Windows unloaded while their own messages were handled; destroyed when that returns.
    std::vector<std::unique_ptr<DialogWindow>> retired_;
    // The one TempPic slot, shared by all windows; it is empty (nullptr) at the start.
    SharedPicture temp_;
    // The drawing surfaces handed out, one per loaded window; gone with the window.
    std::map<DialogWindowId, std::unique_ptr<dialog::WindowSurface>> surfaces_;
    // Not owned; it stays nullptr until SetPrinter is called.
    Win32Printer* printer_ = nullptr;
};

// Adds (positive) or removes (negative) style bits of a window and redraws its frame.
void ChangeWindowStyleBits(HWND window, int64_t bits);

} // namespace nudge::win32::dialog
