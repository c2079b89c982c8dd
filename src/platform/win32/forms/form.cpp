/*
 * Builds and runs the runtime's forms. Each Form owns a top-level window of its own class, the
 * controls added to it by name, and the fonts and brush they use, with every position given in
 * twips and turned into pixels at the form's current DPI. Messages come to the static WindowProc,
 * which finds the Form through the window's user data and hands them to OnMessage; a handling
 * count delays a form's destruction until its outermost message has returned. RunModalLoop and
 * RouteDialogMessage pump messages and pass keys to the owning form through LiveForms, which the
 * constructors add to and the destructor removes from.
 */
#include "platform/win32/forms/form.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/forms/run_pointer.h"
#include "platform/win32/wide.h"

namespace nudge::win32::forms {
namespace {

constexpr const wchar_t* kClassName = L"nudgeForm";
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WS_EX_CONTROLPARENT lets Tab move through the form's children; WS_EX_DLGMODALFRAME gives the
// dialog border.
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// The forms that exist, for routing messages to their dialog manager.
std::vector<Form*>& LiveForms() {
    // A function-local static, so the list exists before the first form registers; each Form
    // removes its own pointer in its destructor.
    static std::vector<Form*> forms;
    return forms;
}

// Controls whose clicks reach onClick (a clicked picture sends STN_CLICKED, which has the value
// of BN_CLICKED).
bool IsClickable(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::DefaultButton || kind == ControlKind::CancelButton ||
           kind == ControlKind::Picture;
}

// A drop-down list opens below its closed field; this many closed heights make room for about
// eight entries.
constexpr int kDropDownHeights = 9;

} // namespace

// Both use the screen's DPI, not any form's, so they give one result for every form.
double TwipsPerPixel() { return TwipsPerPixelAt(WindowDpi(nullptr)); }

int TwipsToPixels(double twips) { return TwipsToPixelsAt(twips, WindowDpi(nullptr)); }

namespace {

// Called for each matching font family; it only sets the flag passed in lParam.
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// The face name is cut to LF_FACESIZE characters including the zero, and DEFAULT_CHARSET accepts
// the face in any character set; with no screen context the answer is false.
bool FaceInstalled(const std::wstring& face) {
    ScreenDc screen;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    if (screen) ::EnumFontFamiliesExW(screen.get(), &wanted, &NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

} // namespace

std::wstring InstalledFace(const std::wstring& face) {
    // Only this one face is replaced; any other name goes to CreateFontW unchanged.
    if (::lstrcmpiW(face.c_str(), L"MS Sans Serif") != 0) return face;
    // Looked up once: the fonts of a session do not change under the runtime.
    static const std::wstring designFace = [] {
        // The first installed candidate wins; if none is installed, the name stays and the font
        // mapper picks a substitute.
        for (const wchar_t* candidate : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma"}) {
            if (FaceInstalled(candidate)) return std::wstring(candidate);
        }
        return std::wstring(L"MS Sans Serif");
    }();
    return designFace;
}

UniqueGdiObject MakeFont(const std::wstring& face, double points, int dpi, bool bold, bool italic, bool underline) {
    // The negative height asks for that character height; FF_SWISS steers the mapper to a
    // sans-serif face when the name is missing.
    return UniqueGdiObject(::CreateFontW(FontHeightAt(points, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                                         italic ? TRUE : FALSE, underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                         DEFAULT_PITCH | FF_SWISS, InstalledFace(face).c_str()));
}

namespace {

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = procedure;
    wc.style = CS_DBLCLKS;  // double clicks on a dialog window's surface are its own event
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // COLOR_BTNFACE + 1 is how a class names a system colour as its background brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    // Room for the window data the dialog manager keeps, needed because IsDialogMessageW is run on
    // these windows.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    ::RegisterClassExW(&wc);  // fails harmlessly once the class exists
}

} // namespace

Form::Form(HINSTANCE instance, std::string name, int widthTwips, int heightTwips, const std::string& caption)
    : name_(std::move(name)), dpi_(WindowDpi(nullptr)) {
    RegisterFormClass(instance, &Form::WindowProc);
    // "MS Sans Serif" 8.25 pt; the system maps it to a similar font where it is missing.
    font_ = MakeFont(L"MS Sans Serif", 8.25, dpi_);
    barBrush_.reset(::CreateSolidBrush(RGB(0, 0, 255)));

    // The twips size is the client area, and AdjustWindowRectEx adds caption and borders: 4800 by
    // 3600 twips at 96 DPI give a 320 by 240 pixel client area.
    RECT frame{0, 0, TwipsToPixelsAt(widthTwips, dpi_), TwipsToPixelsAt(heightTwips, dpi_)};
    ::AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    window_.reset(::CreateWindowExW(kFormExStyle, kClassName, Widen(caption).c_str(), kFormStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                    nullptr, instance, this));
    LiveForms().push_back(this);
}

// This constructor takes the frame as given, outer size and styles included, and places it in
// twips.
Form::Form(HINSTANCE instance, std::string name, const FormFrame& frame, const std::string& caption)
    : name_(std::move(name)), dpi_(WindowDpi(nullptr)) {
    RegisterFormClass(instance, &Form::WindowProc);
    font_ = MakeFont(L"MS Sans Serif", 8.25, dpi_);
    window_.reset(::CreateWindowExW(frame.exStyle, kClassName, Widen(caption).c_str(), frame.style,
                                    TwipsToPixelsAt(frame.left, dpi_), TwipsToPixelsAt(frame.top, dpi_),
                                    TwipsToPixelsAt(frame.width, dpi_), TwipsToPixelsAt(frame.height, dpi_), nullptr,
                                    nullptr, instance, this));
    // Created at the system's DPI; the monitor it lands on may have another.
    const int dpi = WindowDpi(window_.get());
    // Example: a 300-pixel wide window made at 96 DPI that lands on a 144 DPI monitor is widened
    // to 450 pixels, its top-left corner kept.
    if (window_ && dpi != dpi_) {
        RECT rect{};
        ::GetWindowRect(window_.get(), &rect);
        rect.right = rect.left + ::MulDiv(rect.right - rect.left, dpi, dpi_);
        rect.bottom = rect.top + ::MulDiv(rect.bottom - rect.top, dpi, dpi_);
        ChangeDpi(dpi, rect);
    }
    LiveForms().push_back(this);
}

void Form::DestroyWhenIdle(std::function<void()> destroy) {
    // Outside any handling the destroyer runs at once; inside, it waits for LeaveHandling, and a
    // later call replaces one still waiting.
    if (handling_ == 0) {
        destroy();  // may delete this
        return;
    }
    destroyWhenIdle_ = std::move(destroy);
}

void ScaleChildren(HWND parent, int from, int to) {
    if (from <= 0 || to <= 0 || from == to) return;
    // Children are collected before any is moved, so moving cannot disturb the sibling walk; a
    // zero or unchanged DPI leaves them alone.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    for (HWND child : children) {
        // Rectangles are mapped from the screen into the parent's client area, where SetWindowPos
        // takes them. From 96 to 120 DPI, a child at 40,20 sized 80 by 24 moves to 50,25 sized 100
        // by 30.
        RECT rect{};
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        ::SetWindowPos(child, nullptr, ::MulDiv(rect.left, to, from), ::MulDiv(rect.top, to, from),
                       ::MulDiv(rect.right - rect.left, to, from), ::MulDiv(rect.bottom - rect.top, to, from),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Form::ChangeDpi(int dpi, const RECT& suggested) {
    // The old DPI is kept because dpi_ changes first and ScaleChildren needs both values.
    const int old = dpi_;
    dpi_ = dpi;
    font_ = MakeFont(L"MS Sans Serif", 8.25, dpi_);
    // Fonts set with SetFont are left as they are; every control gets the new standard font.
    for (const Item& item : items_) {
        ::SendMessageW(item.window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    }
    ScaleChildren(window_.get(), old, dpi);
    ::SetWindowPos(window_.get(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // onDpiChanged runs last, after the controls and the window have their new sizes.
    if (onDpiChanged) onDpiChanged();
}

Form::~Form() {
    auto& forms = LiveForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    // With the user data cleared, WindowProc passes any later message for this window to
    // DefWindowProcW instead of reaching this Form.
    if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

HWND Form::Add(const std::string& name, ControlKind kind, const TwipsRect& place, const std::string& text) {
    const wchar_t* className = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    int height = place.height;
    DWORD exStyle = 0;
    // Each control takes the next id, except that default and cancel buttons take IDOK and
    // IDCANCEL so the dialog manager's Enter and Escape reach them.
    int id = nextId_++;
    switch (kind) {
    case ControlKind::Label: style |= SS_LEFT; break;
    case ControlKind::CentredLabel: style |= SS_CENTER; break;
    case ControlKind::TextBox:
    case ControlKind::PasswordBox:
        className = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (kind == ControlKind::PasswordBox ? ES_PASSWORD : 0);
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Button: className = L"BUTTON"; style |= WS_TABSTOP | BS_PUSHBUTTON; break;
    case ControlKind::DefaultButton:
        className = L"BUTTON";
        style |= WS_TABSTOP | BS_DEFPUSHBUTTON;
        id = IDOK;
        break;
    case ControlKind::CancelButton:
        className = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        id = IDCANCEL;  // the dialog manager sends IDCANCEL for Escape
        break;
    case ControlKind::Frame: style |= SS_BLACKFRAME; break;
    case ControlKind::Bar: style |= SS_OWNERDRAW; break;
    case ControlKind::DropDownList:
        className = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
        // The height given is the closed field's: 300 twips become 2700 twips before conversion.
        height *= kDropDownHeights;
        break;
    case ControlKind::OwnerDrawList:
        className = L"LISTBOX";
        // LBS_NOINTEGRALHEIGHT keeps the exact height given instead of trimming it to whole
        // entries; LBS_HASSTRINGS keeps the text that owner drawing reads back.
        style |= WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Picture: style |= SS_ICON | SS_NOTIFY | SS_CENTERIMAGE | SS_REALSIZECONTROL; break;
    case ControlKind::SimpleSortedCombo:
        className = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_SIMPLE | CBS_SORT | CBS_HASSTRINGS | CBS_AUTOHSCROLL |
                 CBS_NOINTEGRALHEIGHT;
        break;
    }
    HWND control = ::CreateWindowExW(exStyle, className, Widen(text).c_str(), style, TwipsToPixelsAt(place.left, dpi_),
                                     TwipsToPixelsAt(place.top, dpi_), TwipsToPixelsAt(place.width, dpi_),
                                     TwipsToPixelsAt(height, dpi_), window_.get(),
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // A control that could not be made is not recorded, though its id has already been used up.
    if (control == nullptr) return nullptr;
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    items_.push_back({name, control, kind});
    return control;
}

// A linear search by name; with two controls of one name, the one added first is found.
Form::Item* Form::Find(const std::string& name) {
    for (Item& item : items_) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

const Form::Item* Form::Find(const std::string& name) const {
    for (const Item& item : items_) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

const Form::Item* Form::FindById(int id) const {
    for (const Item& item : items_) {
        // The id is read back from each window, so IDOK and IDCANCEL are found like any other id.
        if (::GetDlgCtrlID(item.window) == id) return &item;
    }
    return nullptr;
}

HWND Form::Control(const std::string& name) const {
    const Item* item = Find(name);
    return item != nullptr ? item->window : nullptr;
}

void Form::SetCaption(const std::string& caption) { ::SetWindowTextW(window_.get(), Widen(caption).c_str()); }

void Form::SetFont(const std::string& control, const std::wstring& face, double points, bool bold) {
    HWND window = Control(control);
    if (window == nullptr) return;
    // A control only borrows the font handle it is sent, so each font made here is kept in
    // ownFonts_ for the form's life.
    ownFonts_.push_back(MakeFont(face, points, dpi_, bold));
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(ownFonts_.back().get()), TRUE);
}

void Form::SetText(const std::string& control, const std::string& text) {
    if (HWND window = Control(control)) ::SetWindowTextW(window, Widen(text).c_str());
}

std::string Form::Text(const std::string& control) const {
    HWND window = Control(control);
    if (window == nullptr) return {};
    // Room for the text plus its terminating zero; the copied length, not the buffer size, decides
    // what is converted.
    std::wstring buffer(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = ::GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return Narrow(std::wstring_view(buffer.data(), static_cast<size_t>(std::max(length, 0))));
}

void Form::SetEnabled(const std::string& control, bool enabled) {
    if (HWND window = Control(control)) ::EnableWindow(window, enabled ? TRUE : FALSE);
}

void Form::SetCentred(const std::string& control, bool centred) {
    HWND window = Control(control);
    if (window == nullptr) return;
    // SS_LEFT and SS_CENTER are values within SS_TYPEMASK, not separate bits, so the old type is
    // cleared before the new one is set.
    LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
    style |= centred ? SS_CENTER : SS_LEFT;
    ::SetWindowLongPtrW(window, GWL_STYLE, style);
    ::InvalidateRect(window, nullptr, TRUE);
}

void Form::SetIcon(const std::string& control, HICON icon) {
    const Item* item = Find(control);
    if (item != nullptr && item->kind == ControlKind::Picture) {
        ::SendMessageW(item->window, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
}

void Form::SetBarPercent(const std::string& control, int percent) {
    Item* item = Find(control);
    if (item == nullptr || item->kind != ControlKind::Bar) return;
    // 150 is stored as 100 and -5 as 0.
    item->percent = std::clamp(percent, 0, 100);
    ::InvalidateRect(item->window, nullptr, TRUE);
}

void Form::SetBarColour(COLORREF colour) {
    barBrush_.reset(::CreateSolidBrush(colour));
    for (const Item& item : items_) {
        if (item.kind == ControlKind::Bar) ::InvalidateRect(item.window, nullptr, TRUE);
    }
}

void Form::PaintBar(const DRAWITEMSTRUCT& draw) {
    const Item* item = FindById(static_cast<int>(draw.CtlID));
    const int percent = item != nullptr ? item->percent : 0;
    RECT all = draw.rcItem;
    ::FillRect(draw.hDC, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT filled = all;
    // A bar 200 pixels wide at 37 percent fills 74 pixels; integer division rounds down, so a tiny
    // percentage may fill nothing.
    filled.right = all.left + (all.right - all.left) * percent / 100;
    if (filled.right > filled.left) ::FillRect(draw.hDC, &filled, static_cast<HBRUSH>(barBrush_.get()));
    ::FrameRect(draw.hDC, &all, ::GetSysColorBrush(COLOR_WINDOWFRAME));
}

// The sizes are those of the primary monitor, so the form is centred there.
void Form::CentreOnScreen() {
    RECT rect{};
    ::GetWindowRect(window_.get(), &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    ::SetWindowPos(window_.get(), nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::MoveTwips(double leftTwips, double topTwips) {
    ::SetWindowPos(window_.get(), nullptr, TwipsToPixelsAt(leftTwips, dpi_), TwipsToPixelsAt(topTwips, dpi_), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::DefaultButtonId() const {
    for (const Item& item : items_) {
        // Add gives every default button IDOK, so finding any one is enough.
        if (item.kind == ControlKind::DefaultButton) return IDOK;
    }
    return 0;
}

void Form::Activated() {
    // onActivate runs once per showing; Hide clears the flag for the next one.
    if (activated_) return;
    activated_ = true;
    if (onActivate) onActivate();
}

namespace {

// The modal window to leave enabled, and the windows this loop disabled, so that only those are
// enabled again at the end.
struct DisabledWindows {
    HWND keep;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM param) {
    auto* list = reinterpret_cast<DisabledWindows*>(param);
    // Hidden and already disabled windows are skipped, so a window disabled elsewhere stays
    // disabled after the loop.
    if (window != list->keep && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        ::EnableWindow(window, FALSE);
        list->windows.push_back(window);
    }
    return TRUE;
}

} // namespace

void RunModalLoop(HWND window, const std::function<bool()>& ended) {
    DisabledWindows disabled{window, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&disabled));
    MSG msg;
    // The loop also ends if other code destroys or hides the window.
    while (!ended() && ::IsWindow(window) && ::IsWindowVisible(window)) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // Leave a quit request for the main loop.
            if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A message the form's dialog manager took must not be translated or dispatched again.
        if (RouteDialogMessage(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    for (HWND other : disabled.windows) {
        if (::IsWindow(other)) ::EnableWindow(other, TRUE);
    }
}

void Form::ShowModal() {
    // The flag is cleared first so an EndModal from an earlier showing does not end this one at
    // once.
    modalEnded_ = false;
    ShowModeless();
    RunModalLoop(window_.get(), [this] { return modalEnded_; });
    Hide();
}

void Form::EndModal() {
    modalEnded_ = true;
    // Wakes the modal loop when the click came as a message sent from another thread.
    ::PostMessageW(window_.get(), WM_NULL, 0, 0);
}

void Form::ShowModeless() {
    // A form already shown is not raised or activated again.
    if (Visible()) return;
    ::ShowWindow(window_.get(), SW_SHOW);
    ::SetForegroundWindow(window_.get());
    Activated();
}

void Form::Hide() {
    ::ShowWindow(window_.get(), SW_HIDE);
    // Clearing both makes the next showing run onActivate again and start without a remembered
    // focus.
    activated_ = false;
    lastFocus_ = nullptr;
}

bool Form::Visible() const { return ::IsWindowVisible(window_.get()) != FALSE; }

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the earliest message that carries the creation parameter; messages before it
    // find no Form.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Form*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // window_ is still empty while CreateWindowExW runs, so messages sent during creation go to
    // DefWindowProcW.
    if (self == nullptr || self->window_.get() == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    // The count nests, because a handler can send messages that come back through WindowProc.
    ++self->handling_;
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    self->LeaveHandling();
    return result;
}

void Form::LeaveHandling() {
    if (--handling_ == 0 && destroyWhenIdle_) {
        // The form was unloaded while its messages were handled; the destroyer may delete it,
        // so it runs from the stack and nothing of the form is touched afterwards.
        const std::function<void()> destroy = std::move(destroyWhenIdle_);
        destroy();
    }
}

LRESULT Form::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_.get();
    LRESULT handled = 0;
    // The run-wide pointer goes before any pointer of the form's own or its controls'.
    if (message == WM_SETCURSOR && ApplyRunPointer()) return TRUE;
    // onMessage sees each message after the run pointer; when it returns true, its handled value
    // is returned and the form's own handling is skipped.
    if (onMessage && onMessage(message, wParam, lParam, handled)) return handled;
    switch (message) {
    case WM_COMMAND: {
        if (HIWORD(wParam) != BN_CLICKED) break;
        const Item* item = FindById(LOWORD(wParam));
        // Clicks of unknown ids, of kinds that are not clickable and of disabled controls end here
        // without reaching onClick.
        if (item == nullptr || !IsClickable(item->kind) || !::IsWindowEnabled(item->window)) return 0;
        const std::string name = item->name;  // the handler may change the controls
        if (onClick) onClick(name);
        return 0;
    }
    case DM_GETDEFID: {
        const int id = DefaultButtonId();
        // DC_HASDEFID in the high word tells the dialog manager that the low word is a real
        // default id.
        return id != 0 ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_CTLCOLORSTATIC: {
        // Labels are transparent on the form's face colour.
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DRAWITEM: {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only bars are owner-drawn statics here; other owner-drawn items fall through to
        // DefWindowProcW unless onMessage took them.
        if (draw->CtlType == ODT_STATIC) {
            PaintBar(*draw);
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            // The focused control is remembered on deactivation so it gets the focus back when the
            // form is activated again.
            if (focus != nullptr && ::IsChild(window, focus)) lastFocus_ = focus;
        } else {
            if (lastFocus_ != nullptr && ::IsWindow(lastFocus_)) ::SetFocus(lastFocus_);
            Activated();
            // Returning without DefWindowProcW keeps the default handler from moving the focus to
            // the form window itself.
            return 0;
        }
        break;
    case WM_CLOSE:
        // The window is not destroyed here; what closing does is left to onClose.
        if (onClose) onClose();
        return 0;
    case WM_NULL:
        // EndModal posts this only to wake GetMessageW; there is nothing to do.
        return 0;
    case WM_DPICHANGED:
        // The high word of wParam is the new DPI; lParam points at the window rectangle the system
        // suggests for it.
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default: break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool RouteDialogMessage(MSG& msg) {
    if (msg.hwnd == nullptr) return false;
    // Messages with no window belong to the thread; a control's message is traced to its top-level
    // window.
    HWND root = ::GetAncestor(msg.hwnd, GA_ROOT);
    for (Form* form : LiveForms()) {
        // Only the visible form that owns the message's window handles it, and the search stops
        // there.
        if (form->Handle() != root || !::IsWindowVisible(root)) continue;
        if (form->onKeyMessage && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            bool handled = false;
            {
                // The key may run script code that unloads the form: it goes only at the end.
                Form::HandlingScope scope(*form);
                handled = form->onKeyMessage(msg);
            }
            // When the handler destroyed the window, the message counts as handled so
            // IsDialogMessageW never sees a destroyed window.
            if (handled || !::IsWindow(root)) return true;
        }
        // IsDialogMessageW gives Tab, Enter and Escape their dialog meaning; a true result tells
        // the caller not to dispatch the message.
        return ::IsDialogMessageW(root, &msg) != FALSE;
    }
    return false;
}

} // namespace nudge::win32::forms
