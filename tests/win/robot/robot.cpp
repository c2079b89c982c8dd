#include "robot.h"

#include "platform/win32/wide.h"

#include <wchar.h>

#include <algorithm>

namespace nudge::robot {
namespace {

using nudge::win32::Narrow;
using nudge::win32::Widen;

constexpr DWORD kPollMs = 20;
// How long a message to a control may take before the control counts as not answering; keeps a
// hung window from hanging the test that drives it.
constexpr UINT kAnswerMs = 5000;

// Top-level titles are read with InternalGetWindowText, which never sends a message, so a busy
// or hung window cannot block the search. Titles longer than this are cut, which only matters
// for titles nobody would search for.
constexpr int kMaxTitle = 4096;

bool SendTimed(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
    DWORD_PTR dummy = 0;
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                               kAnswerMs, result ? result : &dummy) != 0;
}

// WM_GETTEXT rather than GetWindowTextW: for windows of another process GetWindowTextW returns
// only the stored caption, never the content of an edit control.
bool ReadText(HWND window, std::wstring* text) {
    DWORD_PTR length = 0;
    if (!SendTimed(window, WM_GETTEXTLENGTH, 0, 0, &length)) return false;
    std::wstring buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendTimed(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                   &copied)) {
        return false;
    }
    buffer.resize(copied < buffer.size() ? copied : buffer.size() - 1);
    *text = std::move(buffer);
    return true;
}

std::wstring TopLevelTitle(HWND window) {
    std::wstring buffer(kMaxTitle, L'\0');
    int length = InternalGetWindowText(window, buffer.data(), kMaxTitle);
    buffer.resize(length > 0 ? length : 0);
    return buffer;
}

bool HasClass(HWND window, const wchar_t* className) {
    wchar_t name[64] = {};
    if (GetClassNameW(window, name, 64) == 0) return false;
    return _wcsicmp(name, className) == 0;
}

// Every descendant of `window` in the order EnumChildWindows reports them (z-order, depth first).
std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

LONG StyleOf(HWND window) {
    return GetWindowLongW(window, GWL_STYLE);
}

bool IsImageStatic(HWND control) {
    LONG type = StyleOf(control) & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE;
}

// A control the user can see and operate.
bool IsUsable(HWND control) {
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

HWND FindById(HWND window, int id) {
    if (HWND direct = GetDlgItem(window, id)) return direct;
    for (HWND child : Descendants(window)) {
        if (GetDlgCtrlID(child) == id) return child;
    }
    return nullptr;
}

// The click goes to the control's parent as the notification a real click produces:
// WM_COMMAND with BN_CLICKED, the control id and the control's HWND, posted, not sent.
//
// Why not BM_CLICK: BM_CLICK makes the button simulate a mouse press and release on itself, and
// the documentation warns that it can fail when the dialog is not the active window. Under Wine
// it did work in our trials, active window or not, but end-to-end tests must not depend on which
// window happens to be active. Sending it would also block the robot until the click handler
// returns, which never happens while the handler shows a modal dialog.
//
// Posting BN_CLICKED reaches ordinary window procedures, dialog procedures and MessageBox alike
// (MessageBox ends with the id of the button whose BN_CLICKED it receives), regardless of focus
// and activation, and never blocks the robot. It bypasses the button's own mouse handling, so the
// robot checks visibility and enabled state itself, and check boxes or radio buttons do not
// change their check state; the robot is meant for push buttons.
bool Click(HWND control) {
    if (!control || !IsUsable(control)) return false;
    HWND parent = GetParent(control);
    if (!parent) return false;
    int id = GetDlgCtrlID(control);
    return PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(control)) != 0;
}

std::vector<std::string> TextsOfClass(HWND window, const wchar_t* className, bool skipImages,
                                      bool skipEmpty) {
    std::vector<std::string> texts;
    for (HWND child : Descendants(window)) {
        if (!HasClass(child, className) || !IsWindowVisible(child)) continue;
        if (skipImages && IsImageStatic(child)) continue;
        std::wstring text;
        if (!ReadText(child, &text)) continue;
        if (skipEmpty && text.empty()) continue;
        texts.push_back(Narrow(text));
    }
    return texts;
}

} // namespace

std::string StripAccelerators(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // "&&" is a literal "&"; a single "&" only marks the next character.
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(caption[i]);
    }
    return out;
}

HWND WaitForWindow(const std::string& title, DWORD timeoutMs, DWORD processId) {
    struct Search {
        std::wstring title;
        DWORD processId;
        HWND found;
    } search{Widen(title), processId, nullptr};

    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                if (!IsWindowVisible(window)) return TRUE;
                if (s->processId != 0) {
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    if (owner != s->processId) return TRUE;
                }
                if (TopLevelTitle(window) != s->title) return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (GetTickCount64() >= deadline) return nullptr;
        Sleep(kPollMs);
    }
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (!IsWindow(window) || !IsWindowVisible(window)) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kPollMs);
    }
}

std::vector<std::string> StaticTexts(HWND window) {
    return TextsOfClass(window, L"Static", /*skipImages=*/true, /*skipEmpty=*/true);
}

std::vector<std::string> ButtonCaptions(HWND window) {
    return TextsOfClass(window, L"Button", /*skipImages=*/false, /*skipEmpty=*/false);
}

bool PressButton(HWND window, const std::string& caption) {
    std::wstring wanted = Widen(caption);
    std::string wantedBare = StripAccelerators(caption);
    for (HWND child : Descendants(window)) {
        if (!HasClass(child, L"Button") || !IsUsable(child)) continue;
        std::wstring text;
        if (!ReadText(child, &text)) continue;
        if (text == wanted || StripAccelerators(Narrow(text)) == wantedBare) {
            return Click(child);
        }
    }
    return false;
}

bool PressButtonId(HWND window, int id) {
    return Click(FindById(window, id));
}

bool TypeText(HWND window, int controlId, const std::string& text) {
    HWND edit = nullptr;
    if (controlId != 0) {
        edit = FindById(window, controlId);
    } else {
        for (HWND child : Descendants(window)) {
            if (HasClass(child, L"Edit") && IsWindowVisible(child)) {
                edit = child;
                break;
            }
        }
    }
    return TypeInto(edit, text);
}

bool TypeInto(HWND control, const std::string& text) {
    // A user cannot type into a disabled or read-only field. ES_READONLY means read-only on an
    // Edit only: other classes use the same bit for something else (a combo box's
    // CBS_DISABLENOSCROLL).
    if (!control || !IsUsable(control)) return false;
    if (HasClass(control, L"Edit") && (StyleOf(control) & ES_READONLY)) return false;

    // Typing continues after the text already there, wherever the caret was left.
    DWORD_PTR length = 0;
    if (!SendTimed(control, WM_GETTEXTLENGTH, 0, 0, &length)) return false;
    if (!SendTimed(control, EM_SETSEL, length, length, nullptr)) return false;

    // Sent rather than posted so that, when TypeInto returns, the control holds the text and the
    // owner has seen every EN_CHANGE; the timeout keeps a blocked owner from hanging the robot.
    std::wstring wide = Widen(text);
    for (size_t i = 0; i < wide.size(); ++i) {
        wchar_t ch = wide[i];
        if (ch == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') continue;
        if (ch == L'\n') ch = L'\r'; // Enter produces a carriage return.
        // lParam: repeat count 1, as for a single key press.
        if (!SendTimed(control, WM_CHAR, ch, 1, nullptr)) return false;
    }
    return true;
}

HWND ComboEdit(HWND window, int comboId) {
    HWND combo = FindById(window, comboId);
    if (!combo) return nullptr;
    // A ComboBoxEx32 holds its combo box, which holds the edit.
    for (HWND child : Descendants(combo)) {
        if (HasClass(child, L"Edit")) return child;
    }
    return nullptr;
}

HWND WaitForWindowShowing(const std::string& text, DWORD timeoutMs, DWORD processId) {
    struct Search {
        DWORD processId;
        std::vector<HWND> windows;
    } search{processId, {}};
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        search.windows.clear();
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (IsWindowVisible(window) && owner == s->processId) s->windows.push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        for (HWND window : search.windows) {
            for (const std::string& shown : TextsOfClass(window, L"Static", true, true)) {
                if (shown.find(text) != std::string::npos) return window;
            }
        }
        if (GetTickCount64() >= deadline) return nullptr;
        Sleep(kPollMs);
    }
}

std::string ControlText(HWND window, int controlId) {
    HWND control = FindById(window, controlId);
    std::wstring text;
    if (!control || !ReadText(control, &text)) return {};
    return Narrow(text);
}

std::string WindowText(HWND window) {
    std::wstring text;
    if (!ReadText(window, &text)) return {};
    return Narrow(text);
}

bool CloseWindow(HWND window) {
    return IsWindow(window) && PostMessageW(window, WM_CLOSE, 0, 0) != 0;
}

} // namespace nudge::robot

namespace nudge::robot {

HWND FindControl(HWND window, const std::string& className) {
    const std::wstring wide = Widen(className);
    for (HWND child : Descendants(window)) {
        if (HasClass(child, wide.c_str()) && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

bool ReplaceText(HWND control, const std::string& text) {
    if (!control || !IsUsable(control)) return false;
    const std::wstring wide = Widen(text);
    DWORD_PTR done = 0;
    // The text travels as a message parameter; the system copies it into the other process.
    return SendTimed(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), &done) && done != 0;
}

bool PostKey(HWND control, UINT virtualKey) {
    if (!control || !IsWindow(control)) return false;
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
    const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return PostMessageW(control, WM_KEYDOWN, virtualKey, down) != 0 &&
           PostMessageW(control, WM_KEYUP, virtualKey, up) != 0;
}

bool SendKey(UINT virtualKey) {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = static_cast<WORD>(virtualKey);
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, inputs, sizeof(INPUT)) == 2;
}

namespace {

// Moves the cursor to a point of the screen and presses the left button there.
bool ClickOnScreen(POINT point) {
    if (!::SetCursorPos(point.x, point.y)) return false;
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1] = inputs[0];
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, inputs, sizeof(INPUT)) == 2;
}

} // namespace

bool ClickAt(HWND window, int x, int y) {
    POINT point{x, y};
    return ::IsWindow(window) && ::ClientToScreen(window, &point) && ClickOnScreen(point);
}

bool ClickControl(HWND control) {
    RECT rect{};
    if (!::GetClientRect(control, &rect)) return false;
    // Near the left edge, where option buttons and check boxes have their box.
    return ClickAt(control, std::min<LONG>(8, rect.right / 2), rect.bottom / 2);
}

bool ClickCloseBox(HWND window) {
    RECT frame{};
    if (!::GetWindowRect(window, &frame)) return false;
    // The window itself says where its close box is: walk along the title bar from the right.
    const int y = frame.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = frame.right - 1; x > frame.right - 80 && x > frame.left; --x) {
        DWORD_PTR hit = 0;
        if (!::SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &hit)) return false;
        if (hit == HTCLOSE) return ClickOnScreen(POINT{x - 2, y});
    }
    return false;
}

// --- Lists and combo boxes ----------------------------------------------------------------

namespace {

std::vector<HWND> VisibleOfClass(HWND window, const wchar_t* className) {
    std::vector<HWND> out;
    for (HWND child : Descendants(window)) {
        if (HasClass(child, className) && IsWindowVisible(child)) out.push_back(child);
    }
    return out;
}

} // namespace

std::vector<HWND> ListBoxes(HWND window) { return VisibleOfClass(window, L"ListBox"); }
std::vector<HWND> ComboBoxes(HWND window) { return VisibleOfClass(window, L"ComboBox"); }

std::vector<std::string> ListEntries(HWND control) {
    const bool list = HasClass(control, L"ListBox");
    std::vector<std::string> out;
    DWORD_PTR count = 0;
    if (!SendTimed(control, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0, &count)) return out;
    if (static_cast<LRESULT>(count) <= 0) return out;
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD_PTR length = 0;
        if (!SendTimed(control, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, i, 0, &length)) return {};
        std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
        DWORD_PTR copied = 0;
        if (!SendTimed(control, list ? LB_GETTEXT : CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer.data()),
                       &copied)) {
            return {};
        }
        buffer.resize(std::min<size_t>(copied, length));
        out.push_back(Narrow(buffer));
    }
    return out;
}

std::vector<int> ListSelection(HWND list) {
    std::vector<int> out;
    DWORD_PTR count = 0;
    if (!SendTimed(list, LB_GETCOUNT, 0, 0, &count) || static_cast<LRESULT>(count) <= 0) return out;
    for (DWORD_PTR i = 0; i < count; ++i) {
        DWORD_PTR selected = 0;
        if (SendTimed(list, LB_GETSEL, i, 0, &selected) && static_cast<LRESULT>(selected) > 0) {
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

int ComboChoice(HWND combo) {
    DWORD_PTR choice = 0;
    if (!SendTimed(combo, CB_GETCURSEL, 0, 0, &choice)) return -1;
    return static_cast<int>(static_cast<LRESULT>(choice));
}

namespace {

int EntryIndex(HWND control, const std::string& text) {
    const std::vector<std::string> entries = ListEntries(control);
    const auto found = std::find(entries.begin(), entries.end(), text);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

} // namespace

bool ChooseEntry(HWND control, const std::string& text) {
    const int index = EntryIndex(control, text);
    HWND owner = GetParent(control);
    if (index < 0 || owner == nullptr || !IsUsable(control)) return false;
    const bool list = HasClass(control, L"ListBox");
    DWORD_PTR result = 0;
    if (!SendTimed(control, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(index), 0, &result)) return false;
    const WORD code = list ? LBN_SELCHANGE : CBN_SELCHANGE;
    return SendTimed(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control),
                     &result);
}

bool DoubleClickEntry(HWND list, const std::string& text) {
    const int index = EntryIndex(list, text);
    if (index < 0 || !IsUsable(list)) return false;
    DWORD_PTR result = 0;
    DWORD_PTR height = 0;
    if (!SendTimed(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0, &result) ||
        !SendTimed(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0, &height)) {
        return false;
    }
    DWORD_PTR top = 0;
    if (!SendTimed(list, LB_GETTOPINDEX, 0, 0, &top)) return false;
    const int y = (index - static_cast<int>(top)) * static_cast<int>(height) + static_cast<int>(height) / 2;
    const LPARAM at = MAKELPARAM(8, y);
    // Posted like the mouse's messages, so the owner's handling runs in its own loop.
    return PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at) && PostMessageW(list, WM_LBUTTONUP, 0, at) &&
           PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at) && PostMessageW(list, WM_LBUTTONUP, 0, at);
}

// --- The mouse at a point of the screen --------------------------------------------------

namespace {

DWORD DownFlag(MouseButton button) { return button == MouseButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN; }
DWORD UpFlag(MouseButton button) { return button == MouseButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP; }

bool SendButton(DWORD flag) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    return ::SendInput(1, &input, sizeof(INPUT)) == 1;
}

} // namespace

bool ClickScreen(POINT point, MouseButton button) {
    return ::SetCursorPos(point.x, point.y) && SendButton(DownFlag(button)) && SendButton(UpFlag(button));
}

bool DoubleClickScreen(POINT point, MouseButton button) {
    if (!ClickScreen(point, button)) return false;
    ::Sleep(50);
    if (!SendButton(DownFlag(button))) return false;
    ::Sleep(150);
    return SendButton(UpFlag(button));
}

bool HoldScreen(POINT point, DWORD milliseconds, MouseButton button) {
    if (!::SetCursorPos(point.x, point.y) || !SendButton(DownFlag(button))) return false;
    ::Sleep(milliseconds);
    return SendButton(UpFlag(button));
}

bool HoverScreen(POINT point, DWORD milliseconds) {
    if (!::SetCursorPos(point.x - 3, point.y)) return false;
    ::Sleep(50);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = 3;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    if (::SendInput(1, &input, sizeof(INPUT)) != 1) return false;
    ::SetCursorPos(point.x, point.y);
    ::Sleep(milliseconds);
    return true;
}

std::string VisibleTooltipText() {
    std::string text;
    ::EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            if (!HasClass(window, L"tooltips_class32") || !::IsWindowVisible(window)) return TRUE;
            // Other programs' tooltip windows may be shown without a text.
            *reinterpret_cast<std::string*>(found) = WindowText(window);
            return reinterpret_cast<std::string*>(found)->empty() ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

bool FirstTrayIconPoint(POINT& point) {
    HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT rect{};
    if (taskbar == nullptr || !::GetWindowRect(taskbar, &rect)) return false;
    point = POINT{rect.right - 11, (rect.top + rect.bottom) / 2};
    return true;
}

} // namespace nudge::robot
