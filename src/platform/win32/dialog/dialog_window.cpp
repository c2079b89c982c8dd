#include "platform/win32/dialog/dialog_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/dialog/control_events.h"
#include "platform/win32/wide.h"

namespace nudge::win32::dialog {
namespace {

// Fixed single border with caption and close box; no minimise or maximise box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

HBRUSH SystemBrush(int index) { return ::GetSysColorBrush(index); }

// A notice of a control reported once the control's own work is through (wParam the control's
// id, lParam the notice). Focus changes: a lost-focus handler that puts the focus back then has
// the last word, and the control that lost the focus reports before the one that got it. Combo
// box choices: the several notifications of one choice make one press.
constexpr UINT kLateNotice = WM_APP + 17;

} // namespace

DialogWindow::DialogWindow(HINSTANCE instance, DialogWindowId id, DialogWindowOwner& owner)
    : id_(id), owner_(owner), back_(::GetSysColor(COLOR_BTNFACE)), fore_(::GetSysColor(COLOR_WINDOWTEXT)) {
    form_ = std::make_unique<forms::Form>(
        instance, "F_View", forms::FormFrame{kWindowStyle, kWindowExStyle, 1140, 1530, 7245, 6060}, "Ansicht");
    form_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return OnMessage(message, wParam, lParam, result);
    };
    form_->onKeyMessage = [this](const MSG& msg) { return OnKey(msg); };
    // The form has moved and sized the controls for a new DPI; their fonts follow.
    form_->onDpiChanged = [this] {
        for (const auto& control : controls_) ApplyFont(*control);
        UniqueGdiObject font = forms::MakeFont(L"Arial", 8.25, Dpi());
        drawing_.SetFont(font.get());
        drawingFont_ = std::move(font);
    };
    drawingFont_ = forms::MakeFont(L"Arial", 8.25, Dpi());
    int width = 0;
    int height = 0;
    ClientPixels(width, height);
    drawing_.Reserve(width, height, back_);
    drawing_.SetFont(drawingFont_.get());
}

DialogEvents* DialogWindow::Events() const { return ready_ && !unloaded_ ? owner_.Sink() : nullptr; }

void DialogWindow::ClientPixels(int& width, int& height) const {
    RECT client{};
    ::GetClientRect(form_->Handle(), &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
}

// --- Controls ------------------------------------------------------------------------------

DialogControl* DialogWindow::AddControl(DialogControlId id, DialogControlKind kind, const ControlTemplate& look,
                                        const TwipsBox& box) {
    const int childId = nextChildId_++;
    int height = ToPixels(box.height);
    // A combo box's window height includes its drop-down list; its own face keeps the height
    // its font gives it.
    if (kind == DialogControlKind::Combo) height += ToPixels(2400);
    HWND window = ::CreateWindowExW(look.exStyle, look.className, Widen(look.caption).c_str(), look.style & ~WS_VISIBLE,
                                    ToPixels(box.left), ToPixels(box.top), ToPixels(box.width), height, Handle(),
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)), nullptr, nullptr);
    if (window == nullptr) return nullptr;
    auto control = std::make_unique<DialogControl>();
    control->id = id;
    control->kind = kind;
    control->window = window;
    control->childId = childId;
    DialogControl* raw = control.get();
    controls_.push_back(std::move(control));
    tabOrder_.push_back(raw);
    ApplyFont(*raw);
    AttachControlEvents(*this, *raw);
    return raw;
}

DialogControl* DialogWindow::ControlOfHandle(HWND window) const {
    for (HWND at = window; at != nullptr && at != form_->Handle(); at = ::GetParent(at)) {
        for (const auto& control : controls_) {
            if (control->window == at) return control.get();
        }
    }
    return nullptr;
}

void DialogWindow::ApplyFont(DialogControl& control) {
    UniqueGdiObject font = forms::MakeFont(control.font.face, control.font.points, Dpi(), control.font.bold,
                                           control.font.italic, control.font.underline);
    ::SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    control.fontHandle = std::move(font);  // the old one only now, when the control no longer uses it
}

bool DialogWindow::Remake(DialogControl& control, DWORD style) {
    HWND old = control.window;
    RECT rect{};
    ::GetWindowRect(old, &rect);
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
    wchar_t className[32] = {};
    ::GetClassNameW(old, className, 32);
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(old)) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(::GetWindowTextW(old, text.data(), static_cast<int>(text.size())), 0)));
    HWND fresh = ::CreateWindowExW(static_cast<DWORD>(::GetWindowLongPtrW(old, GWL_EXSTYLE)), className, text.c_str(),
                                   style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                   Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.childId)), nullptr,
                                   nullptr);
    if (fresh == nullptr) return false;
    HWND before = ::GetWindow(old, GW_HWNDPREV);
    ::SetWindowPos(fresh, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessageW(fresh, WM_SETFONT, reinterpret_cast<WPARAM>(control.fontHandle.get()), FALSE);
    if (control.kind == DialogControlKind::TextField) {
        ::SendMessageW(fresh, EM_LIMITTEXT, ::SendMessageW(old, EM_GETLIMITTEXT, 0, 0), 0);
    }
    ::EnableWindow(fresh, ::IsWindowEnabled(old));
    const bool focused = ::GetFocus() == old;
    const std::string tooltip = control.tooltip;
    if (!tooltip.empty()) SetTooltip(control, {});
    control.window = fresh;
    AttachControlEvents(*this, control);
    if (!tooltip.empty()) SetTooltip(control, tooltip);
    ::DestroyWindow(old);
    if (focused) ::SetFocus(fresh);
    return true;
}

void DialogWindow::SetBackColourOf(DialogControl& control, std::optional<COLORREF> colour) {
    if (control.backColour == colour && static_cast<bool>(control.backBrush) == colour.has_value()) return;
    control.backColour = colour;
    control.backBrush.reset(colour ? ::CreateSolidBrush(*colour) : nullptr);
    ::InvalidateRect(control.window, nullptr, TRUE);
}

void DialogWindow::SetTooltip(DialogControl& control, const std::string& text) {
    if (control.tooltip == text) return;
    control.tooltip = text;
    if (tooltip_ == nullptr) {
        if (text.empty()) return;
        static const bool registered = [] {
            INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
            return ::InitCommonControlsEx(&controls) != FALSE;
        }();
        (void)registered;
        // Owned by the dialog window, so it goes when the window goes.
        tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                     nullptr, nullptr);
        if (tooltip_ == nullptr) return;
    }
    std::wstring wide = Widen(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control.window);
    ::SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (text.empty()) return;
    tool.lpszText = wide.data();
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DialogWindow::SetDefaultButton(DialogControl* control) {
    if (defaultButton_ != nullptr && defaultButton_ != control && !defaultButton_->checkBox) {
        ::SendMessageW(defaultButton_->window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    defaultButton_ = control;
    if (control != nullptr) ::SendMessageW(control->window, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void DialogWindow::SetCancelButton(DialogControl* control) { cancelButton_ = control; }

void DialogWindow::SelectOption(DialogControl& option) {
    for (const auto& control : controls_) {
        if (control->kind == DialogControlKind::Option && control.get() != &option) {
            ::SendMessageW(control->window, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    ::SendMessageW(option.window, BM_SETCHECK, BST_CHECKED, 0);
}

bool DialogWindow::Tab(bool backwards) {
    if (tabOrder_.empty()) return false;
    const DialogControl* focused = ControlOfHandle(::GetFocus());
    const auto count = static_cast<int>(tabOrder_.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (tabOrder_[static_cast<size_t>(i)] == focused) at = i;
    }
    if (at < 0) at = backwards ? 0 : count - 1;
    for (int step = 1; step <= count; ++step) {
        const int index = ((at + (backwards ? -step : step)) % count + count) % count;
        DialogControl* next = tabOrder_[static_cast<size_t>(index)];
        if (!TakesFocus(next->kind) || !::IsWindowVisible(next->window) || !::IsWindowEnabled(next->window)) continue;
        ::SetFocus(next->window);
        return true;
    }
    return false;
}

// --- Drawing -------------------------------------------------------------------------------

void DialogWindow::SetBackColour(COLORREF colour) {
    back_ = colour;
    ClearDrawing();  // a new background colour clears what was drawn, as the form's Cls does
}

void DialogWindow::ClearDrawing() {
    RECT all{0, 0, drawing_.Width(), drawing_.Height()};
    drawing_.Fill(all, back_);
    if (background_ && drawing_.Dc() != nullptr) {
        RECT place{0, 0, ToPixels(background_->WidthTwips()), ToPixels(background_->HeightTwips())};
        background_->Render(drawing_.Dc(), place);
    }
    Refresh();
}

void DialogWindow::SetBackground(SharedPicture picture) {
    background_ = std::move(picture);
    ClearDrawing();
}

bool DialogWindow::TileBackground() {
    if (!background_ || drawing_.Dc() == nullptr) return false;
    int width = 0;
    int height = 0;
    ClientPixels(width, height);
    // The tile in whole pixels, at least one: columns and rows then follow from pixels, so the
    // tiles meet without gaps whatever the rounding of the picture's size in twips.
    const int tileWidth = std::max(1, ToPixels(background_->WidthTwips()));
    const int tileHeight = std::max(1, ToPixels(background_->HeightTwips()));
    HDC dc = drawing_.Dc();
    RECT first{0, 0, tileWidth, tileHeight};
    background_->Render(dc, first);
    // ceil(width / tileWidth) columns and ceil(height / tileHeight) rows, copied by doubling the
    // filled part: a picture of one pixel costs a few dozen copies, not one per tile. Every copy
    // starts at a multiple of the tile size, so the pattern continues exactly.
    const int columns = (width + tileWidth - 1) / tileWidth;
    const int rows = (height + tileHeight - 1) / tileHeight;
    const int fullWidth = columns * tileWidth;
    const int fullHeight = rows * tileHeight;
    drawing_.Reserve(fullWidth, fullHeight, back_);
    dc = drawing_.Dc();
    for (int done = tileWidth; done < fullWidth; done *= 2) {
        ::BitBlt(dc, done, 0, std::min(done, fullWidth - done), tileHeight, dc, 0, 0, SRCCOPY);
    }
    for (int done = tileHeight; done < fullHeight; done *= 2) {
        ::BitBlt(dc, 0, done, fullWidth, std::min(done, fullHeight - done), dc, 0, 0, SRCCOPY);
    }
    Refresh();
    return true;
}

void DialogWindow::Refresh() {
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void DialogWindow::PaintDrawingBehind(HDC dc, HWND child) const {
    // What lies under a transparent control: the part of the drawing at the control's client
    // area.
    POINT origin{0, 0};
    ::MapWindowPoints(child, form_->Handle(), &origin, 1);
    RECT client{};
    ::GetClientRect(child, &client);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, drawing_.Dc(), origin.x, origin.y, SRCCOPY);
}

// --- Icon and showing ------------------------------------------------------------------------

void DialogWindow::SetIcon(SharedPicture icon) {
    HICON handle = icon && icon->Type() == picture_type::kIcon ? reinterpret_cast<HICON>(icon->Handle()) : nullptr;
    if (icon && handle == nullptr) return;  // not an icon: the window keeps the one it has
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(handle));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(handle));
    icon_ = std::move(icon);  // kept as long as the window shows it
}

void DialogWindow::Show() {
    const int before = sizeMessages_;
    int command = SW_SHOW;
    if (pendingState_) {
        command = *pendingState_ == WindowState::Maximised   ? SW_SHOWMAXIMIZED
                  : *pendingState_ == WindowState::Minimised ? SW_SHOWMINIMIZED
                                                             : SW_SHOWNORMAL;
        pendingState_.reset();
    }
    HWND window = Handle();
    ::ShowWindow(window, command);
    ::SetForegroundWindow(window);
    // The first showing counts as a change of size even when the system sent no WM_SIZE for it
    // (the window got its size while hidden).
    if (!shownOnce_ && ::IsWindow(window)) {
        shownOnce_ = true;
        if (sizeMessages_ == before) {
            if (DialogEvents* events = Events()) events->Resized(id_);
        }
    }
}

// --- Messages --------------------------------------------------------------------------------

bool DialogWindow::OnKey(const MSG& msg) {
    // Key preview: the window sees every key before the control with the focus.
    if (DialogEvents* events = Events()) {
        ReportKey(*events, id_, msg);
        if (unloaded_) return true;  // its handler unloaded the window: the key goes nowhere
    }
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
    if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0 || (::GetKeyState(VK_MENU) & 0x8000) != 0) return false;
    Tab((::GetKeyState(VK_SHIFT) & 0x8000) != 0);
    return true;
}

LRESULT DialogWindow::ControlColour(UINT message, HDC dc, HWND child) {
    DialogControl* control = ControlOfHandle(child);
    if (control == nullptr) return reinterpret_cast<LRESULT>(SystemBrush(COLOR_BTNFACE));
    switch (control->kind) {
    case DialogControlKind::Label:
        PaintDrawingBehind(dc, child);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, control->textColour.value_or(::GetSysColor(COLOR_BTNTEXT)));
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    case DialogControlKind::Option:
    case DialogControlKind::Button: {
        // Check boxes and options paint their background; push buttons ignore it.
        const COLORREF back = control->backColour.value_or(
            ::GetSysColor(control->kind == DialogControlKind::Option ? COLOR_BTNFACE : COLOR_WINDOW));
        ::SetBkColor(dc, back);
        ::SetTextColor(dc, control->textColour.value_or(::GetSysColor(COLOR_BTNTEXT)));
        return reinterpret_cast<LRESULT>(control->backBrush ? static_cast<HBRUSH>(control->backBrush.get())
                                         : SystemBrush(control->kind == DialogControlKind::Option ? COLOR_BTNFACE
                                                                                                  : COLOR_WINDOW));
    }
    default: {
        // Text fields (a read-only one asks with WM_CTLCOLORSTATIC), lists and combo boxes.
        const bool readOnly = message == WM_CTLCOLORSTATIC;
        const int system = readOnly ? COLOR_BTNFACE : COLOR_WINDOW;
        ::SetBkColor(dc, control->backColour.value_or(::GetSysColor(system)));
        ::SetTextColor(dc, control->textColour.value_or(::GetSysColor(COLOR_WINDOWTEXT)));
        return reinterpret_cast<LRESULT>(control->backBrush ? static_cast<HBRUSH>(control->backBrush.get())
                                                            : SystemBrush(system));
    }
    }
}

void DialogWindow::PaintImage(const DRAWITEMSTRUCT& draw) {
    DialogControl* control = ControlOfHandle(draw.hwndItem);
    PaintDrawingBehind(draw.hDC, draw.hwndItem);
    if (control == nullptr || !control->picture) return;
    RECT target = draw.rcItem;
    if (!control->stretch) {
        target.right = target.left + ToPixels(control->picture->WidthTwips());
        target.bottom = target.top + ToPixels(control->picture->HeightTwips());
    }
    control->picture->Render(draw.hDC, target);
}

bool DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND window = Handle();
    switch (message) {
    case WM_ERASEBKGND:
        result = 1;  // WM_PAINT covers everything from the drawing
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(window, &paint);
        const RECT& area = paint.rcPaint;
        ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, drawing_.Dc(), area.left,
                 area.top, SRCCOPY);
        ::EndPaint(window, &paint);
        result = 0;
        return true;
    }
    case WM_SIZE: {
        ++sizeMessages_;
        drawing_.Reserve(LOWORD(lParam), HIWORD(lParam), back_);
        if (DialogEvents* events = Events()) events->Resized(id_);
        result = 0;
        return true;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (DialogEvents* events = Events()) events->Activated(id_);
        }
        return false;  // the form brings the focus back to the control that had it
    case WM_CLOSE:
        if (DialogEvents* events = Events()) events->CloseRequested(id_);
        result = 0;
        return true;
    case WM_QUERYENDSESSION:
        if (DialogEvents* events = Events()) events->CloseRequested(id_);
        // The session may end when the rules unloaded the window; a window they keep open
        // says no.
        result = unloaded_ ? TRUE : FALSE;
        return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        result = ControlColour(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        return true;
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType != ODT_STATIC) return false;
        PaintImage(*draw);
        result = TRUE;
        return true;
    }
    case DM_GETDEFID:
        result = defaultButton_ != nullptr ? MAKELRESULT(defaultButton_->childId, DC_HASDEFID) : 0;
        return true;
    case WM_COMMAND: {
        // A choice in the menu bar: no control, notification code 0.
        if (lParam == 0 && HIWORD(wParam) == 0) {
            if (const int entry = menu_.EntryOfCommand(LOWORD(wParam)); entry > 0) {
                if (DialogEvents* events = Events()) events->MenuChosen(id_, entry);
                result = 0;
                return true;
            }
        }
        // The dialog manager sends IDCANCEL for Escape (no control has that id) and the default
        // button's id for Enter.
        const bool escape = LOWORD(wParam) == IDCANCEL;
        DialogControl* control = escape ? cancelButton_ : ControlOfHandle(reinterpret_cast<HWND>(lParam));
        const WORD code = escape ? static_cast<WORD>(BN_CLICKED) : HIWORD(wParam);
        result = 0;
        if (control == nullptr) return true;
        const bool button = control->kind == DialogControlKind::Option || control->kind == DialogControlKind::Button;
        if (button && code == BN_CLICKED) {
            if (!::IsWindowEnabled(control->window)) return true;
            if (control->kind == DialogControlKind::Option) SelectOption(*control);
            owner_.Clicked(control->id);
        }
        // The runtime reports the changes of the texts it writes itself.
        if (control->settingText && code == EN_CHANGE) return true;
        const std::optional<DialogEvents::ControlNotice> notice = NoticeOf(control->kind, code, control->window);
        if (!notice) return true;
        if (*notice == DialogEvents::ControlNotice::GotFocus || *notice == DialogEvents::ControlNotice::LostFocus) {
            ::PostMessageW(window, kLateNotice, static_cast<WPARAM>(control->id), static_cast<LPARAM>(*notice));
            return true;
        }
        if (control->kind == DialogControlKind::List && *notice == DialogEvents::ControlNotice::Press &&
            (::GetKeyState(VK_LBUTTON) & 0x8000) != 0) {
            // A press by the mouse: the entry under the pointer is the one pressed, whether or
            // not the list's caret has followed it yet.
            const DWORD at = ::GetMessagePos();
            POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
            ::ScreenToClient(control->window, &point);
            const LRESULT hit = ::SendMessageW(control->window, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
            if (HIWORD(hit) == 0) ::SendMessageW(control->window, LB_SETCARETINDEX, LOWORD(hit), FALSE);
        }
        if (control->kind == DialogControlKind::Combo && *notice == DialogEvents::ControlNotice::Press) {
            if (!control->choicePending) {
                control->choicePending = true;
                ::PostMessageW(window, kLateNotice, static_cast<WPARAM>(control->id), static_cast<LPARAM>(*notice));
            }
            return true;
        }
        if (DialogEvents* events = Events()) events->ControlEvent(control->id, *notice);
        return true;
    }
    case kLateNotice: {
        result = 0;
        const auto id = static_cast<DialogControlId>(wParam);
        const auto live = std::find_if(controls_.begin(), controls_.end(),
                                       [id](const std::unique_ptr<DialogControl>& c) { return c->id == id; });
        if (live == controls_.end()) return true;  // the control went meanwhile
        (*live)->choicePending = false;
        if (DialogEvents* events = Events()) {
            events->ControlEvent(id, static_cast<DialogEvents::ControlNotice>(lParam));
        }
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        pressStarted_ = message == WM_LBUTTONDOWN;
        const int button = message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 4;
        if (DialogEvents* events = Events()) events->MouseDown(id_, button);
        return false;
    }
    case WM_LBUTTONUP:
        // A press is a left button released where it went down; the second release of a double
        // click is none (its double press came with WM_LBUTTONDBLCLK).
        if (pressStarted_) {
            pressStarted_ = false;
            if (DialogEvents* events = Events()) events->WindowPress(id_, false);
        }
        return false;
    case WM_LBUTTONDBLCLK:
        pressStarted_ = false;
        if (DialogEvents* events = Events()) events->WindowPress(id_, true);
        return false;
    case WM_MOUSEMOVE: {
        // The system repeats a move without movement now and then (a window shown or moved
        // under the cursor); only a new place counts.
        if (lParam == lastMouse_) return false;
        lastMouse_ = lParam;
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        if (DialogEvents* events = Events()) events->MouseMoved(id_, ToTwips(x), ToTwips(y));
        return false;
    }
    case WM_SETCURSOR: {
        const DialogControl* control = ControlOfHandle(reinterpret_cast<HWND>(wParam));
        const wchar_t* cursor = control != nullptr ? CursorOfPointer(control->pointer) : nullptr;
        if (cursor == nullptr || LOWORD(lParam) != HTCLIENT) return false;
        ::SetCursor(::LoadCursorW(nullptr, cursor));
        result = TRUE;
        return true;
    }
    default: return false;
    }
}

} // namespace nudge::win32::dialog
