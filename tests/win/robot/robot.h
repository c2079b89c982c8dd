// A small "robot" for end-to-end tests: finds the runtime's windows and drives their controls
// the way a user would (reading texts, pressing buttons, typing, closing).
//
// All text is Windows-1252 in std::string, like the runtime's own text; conversion to and from
// the UTF-16 of the W functions happens inside. Texts of controls are read with WM_GETTEXT, so
// the functions also work on windows of another process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace nudge::robot {

// Polls the top-level windows about every 20 ms until a visible one whose title equals `title`
// exactly (case-sensitive, no prefix match) shows up. With a non-zero `processId` only windows
// of that process count. Returns nullptr when `timeoutMs` passes without a match.
HWND WaitForWindow(const std::string& title, DWORD timeoutMs, DWORD processId = 0);

// Polls until `window` is destroyed or hidden; false when it is still shown after `timeoutMs`.
bool WaitForWindowGone(HWND window, DWORD timeoutMs);

// Texts of the visible "Static" controls of `window` (all descendants, in z-order, which for
// dialogs is the order of the template). Empty texts and image statics (icons, bitmaps,
// metafiles) are left out.
std::vector<std::string> StaticTexts(HWND window);

// Captions of the visible "Button" controls of `window`, in z-order, "&" accelerators kept.
std::vector<std::string> ButtonCaptions(HWND window);

// Clicks the first visible, enabled "Button" whose caption equals `caption`, either literally or
// once the "&" accelerator marks are removed from both ("OK" and "&OK" both press "&OK").
// The click is asynchronous: it has happened once the window's thread has handled it.
bool PressButton(HWND window, const std::string& caption);

// Clicks the visible, enabled control with the id `id` (a descendant of `window`).
bool PressButtonId(HWND window, int id);

// Types `text` into an edit control, one WM_CHAR per character, at the end of the text already
// there; the owner sees an EN_CHANGE per character as with real typing. "\n" is typed as Enter.
// `controlId == 0` picks the first visible Edit control. Returns once every character has been
// handled; false when the control is missing or stops answering.
bool TypeText(HWND window, int controlId, const std::string& text);

// TypeText into a given control (an Edit, or the edit of a combo box from ComboEdit).
bool TypeInto(HWND control, const std::string& text);

// The edit field of the combo box (ComboBox or ComboBoxEx32) with the id `comboId`; nullptr when
// the combo has none.
HWND ComboEdit(HWND window, int comboId);

// Polls the visible top-level windows of the process `processId` until one shows a static text
// that contains `text`: finds windows by what they say, such as a message box with an empty
// caption. nullptr when `timeoutMs` passes without a match.
HWND WaitForWindowShowing(const std::string& text, DWORD timeoutMs, DWORD processId);

// Text of the descendant control with the id `controlId`, or "" when there is none.
std::string ControlText(HWND window, int controlId);

// The text of any window (title of a top-level window, caption or content of a control).
std::string WindowText(HWND window);

// Asks `window` to close by posting WM_CLOSE, as the close box of the title bar does.
// Note: call it qualified (robot::CloseWindow); the Win32 function of the same name minimizes.
bool CloseWindow(HWND window);

// The first visible descendant of `window` of the window class `className` ("Edit", "Button").
HWND FindControl(HWND window, const std::string& className);

// Replaces the whole text of a control (WM_SETTEXT), as pasting over a full selection does;
// false when the control is missing, disabled or does not answer.
bool ReplaceText(HWND control, const std::string& text);

// Posts a key press (WM_KEYDOWN, then WM_KEYUP) of a virtual key to `control`, so that it goes
// through its owner's message loop as a real key press does (dialog keys such as Enter, Escape
// and Tab reach the dialog manager there). Asynchronous, like PressButton.
bool PostKey(HWND control, UINT virtualKey);

// Presses and releases a key through the system's input queue (SendInput), as the keyboard
// would: whichever window has the focus gets it, and the key state that programs poll
// (GetAsyncKeyState) sees it.
bool SendKey(UINT virtualKey);

// A real press of the left mouse button at (x, y) of `window`'s client area: the cursor moves
// there and the button goes down and up through the system's input queue, so whatever window
// lies at that point on the screen gets it.
bool ClickAt(HWND window, int x, int y);
// ClickAt a point of `control` near its left edge, vertically centred.
bool ClickControl(HWND control);

// A real mouse click on the close box of `window`'s title bar; false when it has none.
bool ClickCloseBox(HWND window);

// --- The mouse at a point of the screen, through the system's input queue ---
enum class MouseButton { Left, Right };
// Moves the cursor to `point` and presses and releases the button there.
bool ClickScreen(POINT point, MouseButton button = MouseButton::Left);
// Two clicks at `point` in quick succession (well inside the double-click time); the second
// press is held for a moment, so that a program that handles presses later (from a timer) sees
// the double click before the button comes up again.
bool DoubleClickScreen(POINT point, MouseButton button = MouseButton::Left);
// Presses the button at `point`, holds it `milliseconds`, and releases it.
bool HoldScreen(POINT point, DWORD milliseconds, MouseButton button = MouseButton::Left);
// Moves the cursor to `point` (by two moves, so that whatever lies there sees the mouse arrive)
// and leaves it there for `milliseconds`.
bool HoverScreen(POINT point, DWORD milliseconds);
// The text of the tooltip window (class tooltips_class32) that is visible now with a text; ""
// when none is.
std::string VisibleTooltipText();
// The point of the first icon of the taskbar's notification area: the right end of the
// taskbar (Shell_TrayWnd), where the system puts it; nothing when there is no taskbar.
bool FirstTrayIconPoint(POINT& point);

// `caption` without "&" accelerator marks; "&&" stands for a literal "&".
std::string StripAccelerators(const std::string& caption);

// --- Lists and combo boxes, read from outside (LB_GETTEXT, LB_GETSEL, CB_GETLBTEXT) ---
// The visible "ListBox" (or "ComboBox") descendants of `window`, in z-order.
std::vector<HWND> ListBoxes(HWND window);
std::vector<HWND> ComboBoxes(HWND window);
// The entries of a list box or combo box; empty when it does not answer.
std::vector<std::string> ListEntries(HWND control);
// The indexes (from 0) of a list box's selected entries.
std::vector<int> ListSelection(HWND list);
// A combo box's chosen entry, -1 for none.
int ComboChoice(HWND combo);
// Chooses the entry whose text is `text` in a list box or combo box, as a click on it does: the
// selection moves and the owner gets the change notification (LBN_SELCHANGE, CBN_SELCHANGE).
// False when there is no such entry or the control does not answer.
bool ChooseEntry(HWND control, const std::string& text);
// Double-clicks the entry whose text is `text` in a list box: it is scrolled into view, and the
// list box gets the button messages at its place, so it selects it and tells its owner
// (LBN_DBLCLK) itself.
bool DoubleClickEntry(HWND list, const std::string& text);

} // namespace nudge::robot
