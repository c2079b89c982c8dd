#include "platform/win32/dialog/control_events.h"

#include <ole2.h>
#include <shellapi.h>

#include <atomic>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/dialog/dialog_window.h"
#include "platform/win32/wide.h"

namespace nudge::win32::dialog {
namespace {

using Notice = DialogEvents::ControlNotice;

// The character of a WM_CHAR in Windows-1252; "?" for one it cannot hold.
unsigned char ScriptCharacter(WPARAM wParam) {
    const std::string narrow = Narrow(std::wstring(1, static_cast<wchar_t>(wParam)));
    return narrow.size() == 1 ? static_cast<unsigned char>(narrow[0]) : static_cast<unsigned char>('?');
}

// --- Text fields: their own window procedure in front of the edit control's ---------------

struct EditHook {
    DialogWindow* window;  // the window the field belongs to; it outlives the field's window
    DialogControlId control;
    WNDPROC original;
    bool afterDoubleClick = false;  // the release of a double click's second click is no press
};

constexpr wchar_t kHookProperty[] = L"nudge.events";

// Reports a notice with the form counted as busy: a handler that unloads the window has it
// destroyed only when the report returns, and nothing is touched after that.
void Report(DialogWindow& window, DialogControlId control, Notice notice) {
    DialogEvents* events = window.EventSink();
    if (events == nullptr) return;
    forms::Form::HandlingScope scope(window.Form());
    events->ControlEvent(control, notice);
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* hook = static_cast<EditHook*>(::GetPropW(edit, kHookProperty));
    if (hook == nullptr) return ::DefWindowProcW(edit, message, wParam, lParam);
    // Copies: the hook and the window may be gone once a report returns.
    const WNDPROC original = hook->original;
    DialogWindow& window = *hook->window;
    const DialogControlId control = hook->control;
    switch (message) {
    case WM_CHAR: {
        DialogEvents* events = window.EventSink();
        if (events == nullptr) break;
        const DialogEvents::CharVerdict verdict = events->FilterChar(control, ScriptCharacter(wParam));
        if (verdict == DialogEvents::CharVerdict::Keep) break;
        if (verdict == DialogEvents::CharVerdict::DiscardWithBeep) ::MessageBeep(MB_OK);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
        const bool press = message == WM_LBUTTONUP && !hook->afterDoubleClick;
        hook->afterDoubleClick = message == WM_LBUTTONDBLCLK;
        // The field finishes its own handling of the click first (caret, selection, capture).
        const LRESULT result = ::CallWindowProcW(original, edit, message, wParam, lParam);
        if (press || message == WM_LBUTTONDBLCLK) {
            Report(window, control, press ? Notice::Press : Notice::DoublePress);
        }
        return result;
    }
    case WM_DESTROY:
        ::RevokeDragDrop(edit);
        break;
    case WM_NCDESTROY:
        ::RemovePropW(edit, kHookProperty);
        ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        delete hook;
        return ::CallWindowProcW(original, edit, message, wParam, lParam);
    default: break;
    }
    return ::CallWindowProcW(original, edit, message, wParam, lParam);
}

// --- Files dragged onto an element ---------------------------------------------------------

// Releases a storage medium that GetData filled.
struct Medium {
    STGMEDIUM medium{};
    bool filled = false;
    ~Medium() {
        if (filled) ::ReleaseStgMedium(&medium);
    }
};

// The first file name of the data (full path); empty when the data holds no file names.
std::string FirstFile(IDataObject* data) {
    if (data == nullptr) return {};
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    Medium held;
    if (FAILED(data->GetData(&format, &held.medium))) return {};
    held.filled = true;
    if (held.medium.tymed != TYMED_HGLOBAL || held.medium.hGlobal == nullptr) return {};
    auto drop = static_cast<HDROP>(held.medium.hGlobal);
    if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return {};
    const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
    if (length == 0) return {};
    std::wstring path(static_cast<size_t>(length) + 1, L'\0');
    const UINT copied = ::DragQueryFileW(drop, 0, path.data(), length + 1);
    path.resize(copied);
    return Narrow(path);
}

class FileDropTarget final : public IDropTarget {
public:
    FileDropTarget(DialogWindow& window, DialogControlId control) : window_(window), control_(control) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        file_ = FirstFile(data);
        return Answer(false, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Answer(false, effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        file_.clear();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        file_ = FirstFile(data);
        const HRESULT result = Answer(true, effect);
        file_.clear();
        return result;
    }

private:
    // Reports the file and answers copy when the element takes it, none otherwise.
    HRESULT Answer(bool dropped, DWORD* effect) {
        if (effect == nullptr) return E_INVALIDARG;
        const DWORD allowed = *effect;
        *effect = DROPEFFECT_NONE;
        DialogEvents* events = window_.EventSink();
        if (events == nullptr || file_.empty()) return S_OK;
        // The handler may unload the window, which revokes this target: it stays alive until
        // the answer is given.
        AddRef();
        bool taken = false;
        {
            forms::Form::HandlingScope scope(window_.Form());
            taken = events->FileOver(control_, file_, dropped);
        }
        if (taken && (allowed & DROPEFFECT_COPY) != 0) *effect = DROPEFFECT_COPY;
        Release();
        return S_OK;
    }

    std::atomic<ULONG> references_{1};
    DialogWindow& window_;
    DialogControlId control_;
    std::string file_;
};

// Drag and drop needs OLE on this thread; the runtime initialises it at start, a test may not.
bool OleReady() {
    static const bool ready = SUCCEEDED(::OleInitialize(nullptr));
    return ready;
}

} // namespace

std::optional<DialogEvents::ControlNotice> NoticeOf(DialogControlKind kind, WORD code, HWND control) {
    switch (kind) {
    case DialogControlKind::Button:
    case DialogControlKind::Option:
        // The second click of a double click comes as BN_DBLCLK alone: a press of its own.
        if (code == BN_CLICKED || code == BN_DBLCLK) return Notice::Press;
        if (code == BN_SETFOCUS) return Notice::GotFocus;
        if (code == BN_KILLFOCUS) return Notice::LostFocus;
        return std::nullopt;
    case DialogControlKind::Label:
    case DialogControlKind::Image:
        if (code == STN_CLICKED) return Notice::Press;
        if (code == STN_DBLCLK) return Notice::DoublePress;
        return std::nullopt;
    case DialogControlKind::TextField:
        if (code == EN_SETFOCUS) return Notice::GotFocus;
        if (code == EN_KILLFOCUS) return Notice::LostFocus;
        if (code == EN_CHANGE) return Notice::Changed;
        return std::nullopt;
    case DialogControlKind::List:
        if (code == LBN_SELCHANGE) return Notice::Press;
        if (code == LBN_DBLCLK) return Notice::DoublePress;
        if (code == LBN_SETFOCUS) return Notice::GotFocus;
        if (code == LBN_KILLFOCUS) return Notice::LostFocus;
        return std::nullopt;
    case DialogControlKind::Combo:
        // A choice is final when the list closes on it (CBN_SELENDOK), or at once when it is
        // made with the keys on the closed box; moving through the open list chooses nothing.
        if (code == CBN_SELENDOK) return Notice::Press;
        if (code == CBN_SELCHANGE && ::SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) == FALSE) return Notice::Press;
        if (code == CBN_DBLCLK) return Notice::DoublePress;
        if (code == CBN_SETFOCUS) return Notice::GotFocus;
        if (code == CBN_KILLFOCUS) return Notice::LostFocus;
        return std::nullopt;
    }
    return std::nullopt;
}

void AttachControlEvents(DialogWindow& window, DialogControl& control) {
    if (control.kind != DialogControlKind::TextField) return;
    HWND edit = control.window;
    auto* hook = new EditHook{&window, control.id, nullptr};
    hook->original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(edit, GWLP_WNDPROC));
    if (!::SetPropW(edit, kHookProperty, hook)) {
        delete hook;
        return;
    }
    ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc));
    if (OleReady()) {
        ComPtr<FileDropTarget> target(new FileDropTarget(window, control.id));
        ::RegisterDragDrop(edit, target.get());  // holds its own reference while registered
    }
}

int ShiftState() {
    int state = 0;
    if ((::GetKeyState(VK_SHIFT) & 0x8000) != 0) state |= 1;
    if ((::GetKeyState(VK_CONTROL) & 0x8000) != 0) state |= 2;
    if ((::GetKeyState(VK_MENU) & 0x8000) != 0) state |= 4;
    return state;
}

void ReportKey(DialogEvents& events, DialogWindowId window, const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: events.KeyDown(window, static_cast<int>(msg.wParam & 0xFFFF), ShiftState()); break;
    case WM_CHAR: events.KeyTyped(window, ScriptCharacter(msg.wParam)); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: events.KeyUp(window); break;
    default: break;
    }
}

} // namespace nudge::win32::dialog
