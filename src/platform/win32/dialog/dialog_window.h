// One dialog window of the script: a top-level form with a persistent drawing, its controls,
// their tab order, default and cancel buttons, and the messages it turns into events.
#pragma once

#include "platform/win32/windows_api.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/dialog_access.h"
#include "platform/win32/dialog/dialog_control.h"
#include "platform/win32/dialog/persistent_drawing.h"
#include "platform/win32/dialog/picture.h"
#include "platform/win32/dialog/window_menu.h"
#include "platform/win32/forms/form.h"

namespace nudge::win32::dialog {

// What a window needs from the set of windows it belongs to.
class DialogWindowOwner {
public:
    virtual ~DialogWindowOwner() = default;
    // The rules' event sink, or nullptr.
    virtual DialogEvents* Sink() = 0;
    // A button or option was clicked (mouse, Enter for the default, Escape for the cancel button).
    virtual void Clicked(DialogControlId control) = 0;
};

class DialogWindow {
public:
    DialogWindow(HINSTANCE instance, DialogWindowId id, DialogWindowOwner& owner);
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    DialogWindowId Id() const { return id_; }
    HWND Handle() const { return form_->Handle(); }
    forms::Form& Form() { return *form_; }
    int Dpi() const { return form_->Dpi(); }
    int ToPixels(double twips) const { return forms::TwipsToPixelsAt(twips, Dpi()); }
    double ToTwips(int pixels) const { return forms::PixelsToTwipsAt(pixels, Dpi()); }
    void ClientPixels(int& width, int& height) const;

    // --- Controls ---
    // A new invisible control made from `look`, appended to the tab order; nullptr when the
    // platform refuses it.
    DialogControl* AddControl(DialogControlId id, DialogControlKind kind, const ControlTemplate& look,
                              const TwipsBox& box);
    const std::vector<std::unique_ptr<DialogControl>>& Controls() const { return controls_; }
    // The control whose window (or a window inside it, as a combo box's parts) is `window`.
    DialogControl* ControlOfHandle(HWND window) const;
    void ApplyFont(DialogControl& control);
    // Puts a new window with `style` in the control's place (same text, font, limit, state,
    // painting order, tooltip, focus): edit controls read their alignment only when made.
    bool Remake(DialogControl& control, DWORD style);
    void SetBackColourOf(DialogControl& control, std::optional<COLORREF> colour);
    void SetTooltip(DialogControl& control, const std::string& text);
    void SetDefaultButton(DialogControl* control);
    void SetCancelButton(DialogControl* control);
    DialogControl* DefaultButton() const { return defaultButton_; }
    DialogControl* CancelButton() const { return cancelButton_; }
    // Selects an option and clears every other option of the window.
    void SelectOption(DialogControl& option);
    std::vector<DialogControl*>& TabOrder() { return tabOrder_; }
    // Moves the focus along the tab order from the focused control; false when nothing can
    // take it.
    bool Tab(bool backwards);

    // --- Drawing ---
    COLORREF BackColour() const { return back_; }
    void SetBackColour(COLORREF colour);
    COLORREF ForeColour() const { return fore_; }
    void SetForeColour(COLORREF colour) { fore_ = colour; }
    PersistentDrawing& Drawing() { return drawing_; }
    // Background colour, then the background picture at its own size at the top left.
    void ClearDrawing();
    void SetBackground(SharedPicture picture);
    const SharedPicture& Background() const { return background_; }
    bool TileBackground();
    // Repaints the window and its controls from the drawing now.
    void Refresh();

    // --- Icon ---
    void SetIcon(SharedPicture icon);

    // --- Menu bar ---
    WindowMenu& Menu() { return menu_; }

    // --- Showing ---
    void Show();
    std::optional<WindowState>& PendingState() { return pendingState_; }

    // The window was unloaded by the rules: no more events, and a close request from the
    // system is granted.
    void MarkUnloaded() { unloaded_ = true; }
    // Events flow once the window is known by its id.
    void MarkReady() { ready_ = true; }

    // --- Element and window events ---
    // The rules' sink while the window is ready and not unloaded; nullptr otherwise.
    DialogEvents* EventSink() const { return Events(); }

private:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnKey(const MSG& msg);
    LRESULT ControlColour(UINT message, HDC dc, HWND child);
    void PaintImage(const DRAWITEMSTRUCT& draw);
    void PaintDrawingBehind(HDC dc, HWND child) const;
    DialogEvents* Events() const;

    DialogWindowId id_;
    DialogWindowOwner& owner_;
    COLORREF back_;
    COLORREF fore_;
    SharedPicture background_;
    SharedPicture icon_;
    DialogControl* defaultButton_ = nullptr;
    DialogControl* cancelButton_ = nullptr;
    std::vector<DialogControl*> tabOrder_;
    std::optional<WindowState> pendingState_;
    WindowMenu menu_;
    HWND tooltip_ = nullptr;  // owned by the window: destroyed with it
    int nextChildId_ = 1000;  // clear of IDOK and IDCANCEL, which the dialog manager sends
    int sizeMessages_ = 0;
    bool shownOnce_ = false;
    bool unloaded_ = false;
    bool ready_ = false;
    // Mouse on the window's surface: a left press started there; the last place reported.
    bool pressStarted_ = false;
    LPARAM lastMouse_ = -1;
    // Declared before the form: fonts, brushes and pictures outlive the window and controls.
    std::vector<std::unique_ptr<DialogControl>> controls_;
    UniqueGdiObject drawingFont_;  // selected into the drawing, so it goes after it
    PersistentDrawing drawing_;
    std::unique_ptr<forms::Form> form_;
};

} // namespace nudge::win32::dialog
