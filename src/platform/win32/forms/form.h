// Forms: the runtime's own top-level windows (input box, status window, script dialogs), built
// from standard Windows controls. Sizes and places are given in twips, as the runtime's forms
// are described; the screen's DPI turns them into pixels.
//
// Keyboard handling is the dialog manager's (IsDialogMessage): Tab moves between controls,
// Enter presses the default button, Escape the cancel button, "&" accelerators work. Every
// message loop of the process routes its messages through RouteDialogMessage for that.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/forms/dpi.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32::forms {

// Twips per pixel of the screen (1440 / dots per inch; 15 at 96 DPI).
double TwipsPerPixel();
int TwipsToPixels(double twips);

// The frame of a form that is not the fixed dialog box of the input and status windows: its
// window styles and its outer place and size on the screen in twips.
struct FormFrame {
    DWORD style = 0;
    DWORD exStyle = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class ControlKind {
    Label,          // STATIC, left-aligned, transparent
    CentredLabel,   // STATIC with SS_CENTER, transparent
    TextBox,        // single-line EDIT
    PasswordBox,    // EDIT showing "*" for every character
    Button,         // BUTTON
    DefaultButton,  // BUTTON with BS_DEFPUSHBUTTON; Enter presses it
    CancelButton,   // BUTTON that Escape presses
    Frame,          // STATIC with a single border (SS_BLACKFRAME)
    Bar,            // owner-painted STATIC: a single border, filled from the left with the bar
                    // colour over a part of its width (SetBarPercent)
    DropDownList,   // COMBOBOX to choose from, without an edit field; `place` is its closed size
    OwnerDrawList,  // LISTBOX whose entries the form's owner paints (WM_DRAWITEM), one height
    Picture,        // STATIC showing an icon (SetIcon) that reports clicks like a button
    SimpleSortedCombo,  // COMBOBOX with a typing field over a list that is always open, sorted
};

class Form {
public:
    // A hidden form with a fixed dialog border, no minimise and maximise boxes, whose client
    // area is `width` x `height` twips. `name` is the form's name (kept for lookups by scripts).
    Form(HINSTANCE instance, std::string name, int widthTwips, int heightTwips, const std::string& caption);
    // A hidden form with the given frame and no controls yet.
    Form(HINSTANCE instance, std::string name, const FormFrame& frame, const std::string& caption);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    HWND Handle() const { return window_.get(); }
    const std::string& Name() const { return name_; }
    // The DPI the form's places and fonts are converted with (its monitor's).
    int Dpi() const { return dpi_; }

    // True while one of the form's own messages is being handled (possibly nested).
    bool Handling() const { return handling_ > 0; }
    // Runs `destroy` once the outermost message handling of the form has returned. `destroy`
    // may delete the form; it is called with nothing of the form left on the stack to touch.
    void DestroyWhenIdle(std::function<void()> destroy);
    // Counts as handling one of the form's messages while it lives, for work done for the form
    // outside its window procedure (key preview, its controls' own procedures, drag and drop):
    // a DestroyWhenIdle asked meanwhile waits for its end, and runs there as the last thing.
    class HandlingScope {
    public:
        explicit HandlingScope(Form& form) : form_(form) { ++form_.handling_; }
        ~HandlingScope() { form_.LeaveHandling(); }
        HandlingScope(const HandlingScope&) = delete;
        HandlingScope& operator=(const HandlingScope&) = delete;

    private:
        Form& form_;
    };

    // Adds a control named `name` (its Tag); returns its window.
    HWND Add(const std::string& name, ControlKind kind, const TwipsRect& place, const std::string& text = {});
    // The control of that name, or nullptr.
    HWND Control(const std::string& name) const;

    void SetCaption(const std::string& caption);
    // A font of its own for one control (the form's font is "MS Sans Serif" 8.25).
    void SetFont(const std::string& control, const std::wstring& face, double points, bool bold = false);
    void SetText(const std::string& control, const std::string& text);
    std::string Text(const std::string& control) const;
    void SetEnabled(const std::string& control, bool enabled);
    void SetCentred(const std::string& control, bool centred);
    // The icon a Picture control shows; the caller keeps the icon alive while it is shown.
    void SetIcon(const std::string& control, HICON icon);
    // The filled part of a Bar control, 0..100 per cent of its width.
    void SetBarPercent(const std::string& control, int percent);
    void SetBarColour(COLORREF colour);

    void CentreOnScreen();
    void MoveTwips(double leftTwips, double topTwips);

    // Shows the form and runs a message loop until EndModal (or the close box). The process's
    // other top-level windows are disabled meanwhile; timers and their windows keep running.
    void ShowModal();
    void EndModal();
    void ShowModeless();
    void Hide();
    bool Visible() const;

    // A button was clicked (by mouse, Enter, Escape or its accelerator); its name.
    std::function<void(const std::string&)> onClick;
    // The close box or the system menu's Close; the form stays unless the handler hides it.
    std::function<void()> onClose;
    // The first activation after the form is shown.
    std::function<void()> onActivate;
    // Sees every message of the form first; returns true with `result` set when it handled
    // the message, false to leave it to the form's own handling.
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)> onMessage;
    // Sees the keyboard messages of the form and its controls before the dialog manager; true
    // when it handled one (the message loop then neither translates nor dispatches it).
    std::function<bool(const MSG& msg)> onKeyMessage;
    // The form moved to a monitor of another DPI and has scaled its frame and controls.
    std::function<void()> onDpiChanged;

private:
    struct Item {
        std::string name;
        HWND window;
        ControlKind kind;
        int percent = 0;  // Bar: the filled part
    };
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Item* Find(const std::string& name);
    const Item* Find(const std::string& name) const;
    const Item* FindById(int id) const;
    void Activated();
    void PaintBar(const DRAWITEMSTRUCT& draw);
    int DefaultButtonId() const;
    void ChangeDpi(int dpi, const RECT& suggested);
    // Ends one handling; the last one runs a pending DestroyWhenIdle (which may delete the form).
    void LeaveHandling();

    std::string name_;
    // Declared before the window so that they outlive it and its controls.
    UniqueGdiObject font_;
    UniqueGdiObject barBrush_;
    std::vector<UniqueGdiObject> ownFonts_;  // fonts of single controls (SetFont)
    UniqueWindow window_;
    std::vector<Item> items_;
    bool activated_ = false;
    int nextId_ = 100;
    bool modalEnded_ = false;
    HWND lastFocus_ = nullptr;
    int dpi_ = 96;
    int handling_ = 0;
    std::function<void()> destroyWhenIdle_;
};

// Shows `window` and runs its messages until `ended` says so or the window is hidden or
// destroyed. The process's other visible top-level windows are disabled meanwhile and enabled
// again afterwards. A WM_QUIT is left in the queue for the main loop.
void RunModalLoop(HWND window, const std::function<bool()>& ended);

// Every child window of `parent` moved and sized by `to` / `from` (a change of DPI).
void ScaleChildren(HWND parent, int from, int to);

// The face a font request for `face` gets: `face` itself when it is installed. "MS Sans Serif",
// the design font of the forms, is missing where only TrueType fonts are (Wine's prefixes);
// the system would give Arial's stand-in for it, so "Microsoft Sans Serif", its TrueType
// successor on Windows, or else "Tahoma", the same design a little narrower, takes its place.
std::wstring InstalledFace(const std::wstring& face);

// A font of `points` at `dpi` (face as InstalledFace gives it); "MS Sans Serif" 8.25 is the
// runtime's design font.
UniqueGdiObject MakeFont(const std::wstring& face, double points, int dpi, bool bold = false, bool italic = false,
                         bool underline = false);

// Gives a message to the dialog manager of the form it belongs to; true when it was handled
// there (the loop must then not dispatch it).
bool RouteDialogMessage(MSG& msg);

} // namespace nudge::win32::forms
