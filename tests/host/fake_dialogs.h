// Dialog windows and controls in memory, for the portable dialog rules: what the platform would
// show, as fields a test reads, with a log of the calls whose order matters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/dialog_access.h"
#include "fake_drawing.h"

namespace nudge::test {

class FakeDialogs final : public DialogAccess {
public:
    // Title bar and borders around the client area.
    static constexpr double kFrameWidth = 120;
    static constexpr double kFrameHeight = 450;
    static constexpr double kTwipsPerPixel = 15;

    // One entry of a menu bar; a top menu has entry 0 and its title as caption.
    struct MenuNode {
        int entry = 0;
        MenuEntryLook look;
        bool opensSubmenu = false;
        std::vector<MenuNode> children;
    };

    struct Window {
        TwipsBox box{1140, 1530, 7245, 6060};
        std::string caption = "Ansicht";
        bool topmost = false;
        int64_t style = 0x00C80000;  // caption, system menu, border
        WindowState state = WindowState::Normal;
        bool visible = false;
        uint32_t back = 0xFFFFFF;
        uint32_t fore = 0;
        std::vector<std::vector<ColourBand>> fills;  // one entry per FillBands
        PictureInfo background;
        PictureInfo icon;
        int clears = 0;
        int tiles = 0;
        int prints = 0;
        bool menuHidden = false;
        bool menuShown = false;
        std::vector<MenuNode> menuBar;  // the top menus
        std::vector<DialogControlId> tabOrder;
    };

    struct Control {
        DialogWindowId window = 0;
        DialogControlKind kind = DialogControlKind::Button;
        TwipsBox box;
        std::string text;
        bool visible = false;
        bool enabled = true;
        bool isDefault = false;
        bool isCancel = false;
        bool checkBox = false;
        bool checked = false;
        bool border = false;
        int alignment = 0;
        int maxLength = 0;
        bool readOnly = false;
        int64_t style = 0;
        uint32_t fore = 0;
        uint32_t back = 0xFFFFFF;
        std::string tooltip;
        bool stretch = false;
        PictureInfo picture;
        std::string fontName = "MS Sans Serif";
        double fontSize = 8.25;
        bool bold = false;
        bool underline = false;
        bool italic = false;
        int pointer = 0;
        int fronts = 0;  // how often it was brought to the front
        struct Entry {
            std::string text;
            bool selected = false;
        };
        std::vector<Entry> entries;
        int selectedEntry = -1;
        // A text field's selection (element events).
        int selectionStart = 0;
        int selectionLength = 0;
    };

    // --- What tests set ---
    // Entries a list or combo box still takes; negative: no limit.
    int entriesLeft = -1;
    bool refuseWindows = false;
    // Copies the platform still makes; negative: no limit.
    int copiesLeft = -1;
    bool printer = true;
    // Picture files by their path in upper case.
    std::map<std::string, PictureInfo> pictureFiles;
    std::optional<PictureInfo> clipboardPicture;
    PictureInfo runtimeIcon{picture_type::kIcon, 480, 480, 7};
    // Stands in for the user choosing in a context menu: the answer of ShowPopupMenu (0 when
    // not set).
    std::function<int(DialogWindowId, const std::vector<MenuEntryLook>&)> onPopup;
    // Runs inside RunModal, standing in for the user working in the modal window.
    std::function<void(DialogWindowId)> onModal;

    // --- What tests read ---
    std::map<DialogWindowId, Window> windows;  // live windows only
    std::map<DialogControlId, Control> controls;
    std::vector<std::string> log;
    DialogEvents* sink = nullptr;
    int insertCalls = 0;  // InsertEntries calls, each one platform call however many entries
    PictureInfo temp;
    int windowsMade = 0;
    // The context menus shown, in order.
    std::vector<std::vector<MenuEntryLook>> popups;
    // The drawing surfaces of the windows, made at the first use; the area follows the
    // client size at every WindowSurface call.
    std::map<DialogWindowId, FakeSurface> surfaces;

    Window& W(DialogWindowId id) { return windows.at(id); }
    Control& C(DialogControlId id) { return controls.at(id); }
    // The live controls of a window of one kind, in the order they were made.
    std::vector<DialogControlId> ControlsOf(DialogWindowId window, DialogControlKind kind) const;

    void SetEventSink(DialogEvents* events) override { sink = events; }

    DialogWindowId CreateWindow() override;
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
    DrawingSurface* WindowSurface(DialogWindowId window) override;
    int64_t PointColour(DialogWindowId window, double xTwips, double yTwips) override;
    void HideMenuBar(DialogWindowId window) override;
    // A live window's handle is 65536 + 16 * its id.
    uintptr_t NativeHandle(DialogWindowId window) override {
        return windows.count(window) != 0 ? 65536 + 16 * static_cast<uintptr_t>(window) : 0;
    }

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

    // Menus.
    void ShowMenuBar(DialogWindowId window) override;
    void AddTopMenu(DialogWindowId window, const std::string& title) override;
    void AddMenuEntry(DialogWindowId window, const MenuPlace& place, int entry, const MenuEntryLook& look,
                      bool opensSubmenu) override;
    void ChangeMenuEntry(DialogWindowId window, int entry, const MenuEntryLook& look) override;
    int ShowPopupMenu(DialogWindowId window, const std::vector<MenuEntryLook>& entries) override;
    // The menu bar's entry of that number, wherever it is; null when there is none.
    MenuNode* MenuEntryOf(DialogWindowId window, int entry);

    // --- Element and window events ---
    int CurrentEntry(DialogControlId control) override;
    void SelectText(DialogControlId control, int start, int length) override;
    // A user's press on list entry `index`: the list toggles its selection there (multiple
    // selection by single presses) and makes it current, then reports the press.
    void PressEntry(DialogControlId control, int index);

    // List contents. A list's selectedEntry is its focused entry, which counts as selected
    // only while some entry is selected (as the platform's list reports it).
    std::vector<std::string> Entries(DialogControlId control) override;
    bool InsertEntries(DialogControlId control, const std::vector<std::string>& texts,
                       const std::vector<int>& indexes) override;
    void ClearEntries(DialogControlId control) override;
    void RemoveEntry(DialogControlId control, int index) override;
    void SetCurrentEntry(DialogControlId control, int index) override;
    void SetEntrySelected(DialogControlId control, int index, bool selected) override;
    void ClearSelection(DialogControlId control) override;

    void ClearTempPic() override { temp = {}; }
    bool LoadDrawingToTemp(DialogWindowId window) override;
    bool LoadClipboardToTemp() override;
    bool LoadDesktopToTemp() override;
    bool LoadControlPictureToTemp(DialogControlId control) override;
    bool LoadPictureFileToTemp(const std::string& path) override;
    bool LoadIconFileToTemp(const std::string& path) override;
    void LoadRuntimeIconToTemp() override { temp = runtimeIcon; }
    PictureInfo TempPicture() override { return temp; }
    // Saving records the picture's handle and where it went; `saveFails` refuses every save.
    bool SaveTempToClipboard() override {
        if (temp.handle == 0 || saveFails) return false;
        saved.emplace_back(temp.handle, "%CLIP%");
        return true;
    }
    bool SaveTempToFile(const std::string& path) override {
        if (temp.handle == 0 || saveFails) return false;
        saved.emplace_back(temp.handle, path);
        return true;
    }
    std::vector<std::pair<uint64_t, std::string>> saved;
    bool saveFails = false;

    // The control that has the focus; 0 for none.
    DialogControlId focused = 0;

private:
    Window* Find(DialogWindowId id);
    Control* FindControl(DialogControlId id);
    uintptr_t nextId_ = 1;
    uintptr_t nextHandle_ = 1000;
};

} // namespace nudge::test
