/*
 * Keeps the script's dialog windows and their controls behind numeric ids, all drawn from one
 * counter, nextId_, so a window id and a control id made here never collide. Each call looks its
 * id up first and, for an unknown id, does nothing or returns a neutral value (0, -1, an empty
 * string or box, false). windows_ owns each DialogWindow; controls_ maps a control id to both its
 * window and its control, so unloading a window must also drop its controls' entries and its
 * cached surface. TempPic (temp_) is one shared picture: the Load…ToTemp calls replace it only on
 * success, and windows, controls and saves read it.
 */
#include "platform/win32/dialog/win32_dialogs.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/dialog/picture_files.h"
#include "platform/win32/dialog/print_window.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_printer.h"

namespace nudge::win32::dialog {
namespace {

// SetWindowPos flags that leave position, size, z-order and activation alone, so that together
// with SWP_FRAMECHANGED the call only makes the window take up its new style.
constexpr UINT kNoFrameChange = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;

// Pixel values a window or control can take; beyond them a move is refused.
bool InPixelRange(int value) { return value >= -32768 && value <= 32767; }

// The buffer has room for the terminator. The length GetWindowTextW actually copied is used rather
// than the first measure, and a negative result counts as empty.
std::string WindowText(HWND window) {
    std::wstring buffer(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = ::GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return Narrow(std::wstring_view(buffer.data(), static_cast<size_t>(std::max(length, 0))));
}

} // namespace

// The sign of `bits` picks the operation: a positive value ORs its low 32 bits into the style, a
// negative one clears the bits of its magnitude. For example, WS_BORDER adds a border and
// -WS_BORDER takes it away. The frame-changed move afterwards makes the window recompute its
// frame.
void ChangeWindowStyleBits(HWND window, int64_t bits) {
    LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    if (bits >= 0) {
        style |= static_cast<LONG_PTR>(static_cast<uint32_t>(bits));
    } else {
        style &= ~static_cast<LONG_PTR>(static_cast<uint32_t>(-bits));
    }
    ::SetWindowLongPtrW(window, GWL_STYLE, style);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | kNoFrameChange);
}

// Every window goes through UnloadWindow, so its controls and surface leave the maps in the same
// way as for a script's unload.
Win32Dialogs::~Win32Dialogs() { UnloadAll(); }

// The ids are gathered first because UnloadWindow erases from windows_, which would break a loop
// running over the map itself.
void Win32Dialogs::UnloadAll() {
    std::vector<DialogWindowId> ids;
    for (const auto& [id, window] : windows_) ids.push_back(id);
    for (DialogWindowId id : ids) UnloadWindow(id);
}

// nullptr for an unknown id.
HWND Win32Dialogs::WindowHandle(DialogWindowId window) const {
    DialogWindow* found = LookUpWindow(window);
    return found != nullptr ? found->Handle() : nullptr;
}

// nullptr for an unknown id.
HWND Win32Dialogs::ControlHandle(DialogControlId control) const {
    const ControlEntry found = LookUpControl(control);
    return found.control != nullptr ? found.control->window : nullptr;
}

// Forwards the click only when a handler is set.
void Win32Dialogs::Clicked(DialogControlId control) {
    if (onClick) onClick(control);
}

// A raw pointer into windows_; it stays valid only until that window is unloaded.
DialogWindow* Win32Dialogs::LookUpWindow(DialogWindowId id) const {
    const auto found = windows_.find(id);
    return found != windows_.end() ? found->second.get() : nullptr;
}

// Both pointers are null for an unknown id, so callers test `control` alone.
Win32Dialogs::ControlEntry Win32Dialogs::LookUpControl(DialogControlId id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second : ControlEntry{nullptr, nullptr};
}

// --- Windows ---------------------------------------------------------------------------------

DialogWindowId Win32Dialogs::CreateWindow() {
    // The id is used up even when creation fails, and 0 is then returned to report the failure.
    const DialogWindowId id = nextId_++;
    auto window = std::make_unique<DialogWindow>(instance_, id, static_cast<DialogWindowOwner&>(*this));
    if (window->Handle() == nullptr) return 0;
    window->MarkReady();
    window->SetIcon(RuntimeIcon());
    // The window is stored only once it has a handle, so every stored window has a live handle.
    windows_.emplace(id, std::move(window));
    return id;
}

// Ownership is taken out of windows_ and the id is erased from every map first. Any lookup made
// while the window is being destroyed, or later by its events, therefore finds nothing.
void Win32Dialogs::UnloadWindow(DialogWindowId id) {
    const auto found = windows_.find(id);
    if (found == windows_.end()) return;
    std::unique_ptr<DialogWindow> window = std::move(found->second);
    windows_.erase(found);
    surfaces_.erase(id);
    for (const auto& control : window->Controls()) controls_.erase(control->id);
    window->MarkUnloaded();
    forms::Form& form = window->Form();
    // Returning here lets `window` go out of scope, which destroys the DialogWindow at once.
    if (!form.Handling()) return;  // destroyed here, with `window`
    // Its own messages are being handled further up the stack (the rules unload it from an
    // event): it disappears now and is destroyed once that handling has returned.
    ::ShowWindow(window->Handle(), SW_HIDE);
    // The callback matches on the raw pointer, because by the time it runs the unique_ptr has
    // moved into retired_ and may sit at any position.
    DialogWindow* raw = window.get();
    retired_.push_back(std::move(window));
    form.DestroyWhenIdle([this, raw] {
        const auto at = std::find_if(retired_.begin(), retired_.end(),
                                     [raw](const std::unique_ptr<DialogWindow>& held) { return held.get() == raw; });
        if (at != retired_.end()) retired_.erase(at);
    });
}

// GetWindowRect gives the outer frame in screen pixels, so this box includes the title bar and
// borders.
TwipsBox Win32Dialogs::WindowBox(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return {};
    RECT rect{};
    ::GetWindowRect(window->Handle(), &rect);
    return {window->ToTwips(rect.left), window->ToTwips(rect.top), window->ToTwips(rect.right - rect.left),
            window->ToTwips(rect.bottom - rect.top)};
}

// The client area always starts at 0,0 in its own coordinates; only its size is converted.
TwipsBox Win32Dialogs::ClientBox(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return {};
    int width = 0;
    int height = 0;
    window->ClientPixels(width, height);
    return {0, 0, window->ToTwips(width), window->ToTwips(height)};
}

// A move is refused when the box has a non-finite value, a negative size, or falls outside the
// twip limit or the pixel range. For example, if ToTwips(1) is 15, the limit is 600000 twips. A
// left of 500000 twips passes that test, but it becomes about 33333 pixels, above 32767, so the
// move is still refused.
bool Win32Dialogs::MoveWindow(DialogWindowId id, const TwipsBox& box) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return false;
    if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.width) ||
        !std::isfinite(box.height) || box.width < 0 || box.height < 0) {
        return false;
    }
    const double limit = window->ToTwips(40000);  // keeps the conversion inside int
    if (std::fabs(box.left) > limit || std::fabs(box.top) > limit || box.width > limit || box.height > limit) {
        return false;
    }
    const int left = window->ToPixels(box.left);
    const int top = window->ToPixels(box.top);
    const int width = window->ToPixels(box.width);
    const int height = window->ToPixels(box.height);
    if (!InPixelRange(left) || !InPixelRange(top) || !InPixelRange(width) || !InPixelRange(height)) return false;
    return ::SetWindowPos(window->Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

void Win32Dialogs::SetCaption(DialogWindowId id, const std::string& caption) {
    if (DialogWindow* window = LookUpWindow(id)) ::SetWindowTextW(window->Handle(), Widen(caption).c_str());
}

// Only the z-order band changes; position, size and activation stay as they are.
void Win32Dialogs::SetTopmost(DialogWindowId id, bool topmost) {
    if (DialogWindow* window = LookUpWindow(id)) {
        ::SetWindowPos(window->Handle(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    }
}

void Win32Dialogs::ChangeStyleBits(DialogWindowId id, int64_t bits) {
    if (DialogWindow* window = LookUpWindow(id)) ChangeWindowStyleBits(window->Handle(), bits);
}

// A state set while the window was hidden is reported before the real one, so it reads back the
// same before the window is first shown.
WindowState Win32Dialogs::State(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return WindowState::Normal;
    if (window->PendingState()) return *window->PendingState();
    if (::IsIconic(window->Handle())) return WindowState::Minimised;
    if (::IsZoomed(window->Handle())) return WindowState::Maximised;
    return WindowState::Normal;
}

// For a visible window the state takes effect at once through ShowWindow.
void Win32Dialogs::SetState(DialogWindowId id, WindowState state) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return;
    if (!::IsWindowVisible(window->Handle())) {
        // A hidden window takes the state when it is shown; showing it now would be wrong.
        window->PendingState() = state;
        return;
    }
    HWND handle = window->Handle();
    ::ShowWindow(handle, state == WindowState::Maximised   ? SW_MAXIMIZE
                         : state == WindowState::Minimised ? SW_MINIMIZE
                                                           : SW_RESTORE);
    // A minimised window that was maximised before comes back maximised: once more to normal.
    if (state == WindowState::Normal && ::IsZoomed(handle)) ::ShowWindow(handle, SW_RESTORE);
}

// False for an unknown id, as well as for a hidden window.
bool Win32Dialogs::Visible(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    return window != nullptr && ::IsWindowVisible(window->Handle()) != FALSE;
}

void Win32Dialogs::Show(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) window->Show();
}

void Win32Dialogs::Hide(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) ::ShowWindow(window->Handle(), SW_HIDE);
}

// The window is shown before the loop begins, so the loop always starts with it on screen.
void Win32Dialogs::RunModal(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return;
    HWND handle = window->Handle();
    window->Show();
    // From here on only the handle: the window may be unloaded by its events meanwhile.
    forms::RunModalLoop(handle, [] { return false; });
}

// 0 for an unknown id.
uint32_t Win32Dialogs::BackColour(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    return window != nullptr ? window->BackColour() : 0;
}

void Win32Dialogs::SetBackColour(DialogWindowId id, uint32_t colour) {
    if (DialogWindow* window = LookUpWindow(id)) window->SetBackColour(colour);
}

uint32_t Win32Dialogs::ForeColour(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    return window != nullptr ? window->ForeColour() : 0;
}

void Win32Dialogs::SetForeColour(DialogWindowId id, uint32_t colour) {
    if (DialogWindow* window = LookUpWindow(id)) window->SetForeColour(colour);
}

// Both outputs are zeroed first, so an unknown id reports a 0 by 0 client area.
void Win32Dialogs::ClientPixels(DialogWindowId id, int& width, int& height) {
    width = 0;
    height = 0;
    if (DialogWindow* window = LookUpWindow(id)) window->ClientPixels(width, height);
}

void Win32Dialogs::ClearDrawing(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) window->ClearDrawing();
}

// All bands go into the window's drawing first and the window is refreshed once at the end, not
// once per band.
void Win32Dialogs::FillBands(DialogWindowId id, const std::vector<ColourBand>& bands) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return;
    for (const ColourBand& band : bands) {
        window->Drawing().Fill(RECT{band.left, band.top, band.right, band.bottom}, band.colour);
    }
    window->Refresh();
}

// The window shares TempPic's picture as it is now, and an empty TempPic is passed on as empty. A
// later change to TempPic does not reach the window.
void Win32Dialogs::SetBackgroundPictureFromTemp(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) window->SetBackground(temp_);
}

void Win32Dialogs::RemoveBackgroundPicture(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) window->SetBackground(nullptr);
}

bool Win32Dialogs::TileBackgroundPicture(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    return window != nullptr && window->TileBackground();
}

void Win32Dialogs::SetRuntimeIcon(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) window->SetIcon(RuntimeIcon());
}

// Unlike the background, an empty TempPic leaves the current icon in place.
void Win32Dialogs::SetIconFromTemp(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    if (window != nullptr && temp_) window->SetIcon(temp_);
}

void Win32Dialogs::RemoveIcon(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) window->SetIcon(nullptr);
}

// False when no printer object has been given as well as for an unknown window.
bool Win32Dialogs::PrintWindow(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    return window != nullptr && printer_ != nullptr && PrintClientArea(window->Handle(), *printer_);
}

// Surfaces are made on first request and cached per window id until UnloadWindow erases them. The
// lambda reads temp_ each time it runs, so the surface always sees the current TempPic rather than
// the one at creation.
DrawingSurface* Win32Dialogs::WindowSurface(DialogWindowId id) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return nullptr;
    std::unique_ptr<dialog::WindowSurface>& surface = surfaces_[id];
    if (!surface) surface = std::make_unique<dialog::WindowSurface>(*window, [this] { return temp_; });
    return surface.get();
}

// Twips become a pixel by dividing by the twips of one pixel and rounding down. For example, at 15
// twips a pixel, x = 44 twips gives floor(2.93) = 2. A non-finite coordinate or a point outside
// the client area gives -1, as does an unknown window.
int64_t Win32Dialogs::PointColour(DialogWindowId id, double xTwips, double yTwips) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr || !std::isfinite(xTwips) || !std::isfinite(yTwips)) return -1;
    int width = 0;
    int height = 0;
    window->ClientPixels(width, height);
    const double x = std::floor(xTwips / window->ToTwips(1));
    const double y = std::floor(yTwips / window->ToTwips(1));
    if (x < 0 || y < 0 || x >= width || y >= height) return -1;
    return window->Drawing().Pixel(static_cast<int>(x), static_cast<int>(y));
}

// Detaches the menu bar from the window.
void Win32Dialogs::HideMenuBar(DialogWindowId id) {
    if (DialogWindow* window = LookUpWindow(id)) ::SetMenu(window->Handle(), nullptr);
}

// --- Controls --------------------------------------------------------------------------------

DialogControl* Win32Dialogs::Register(DialogWindow& window, DialogControl* control) {
    if (control != nullptr) controls_.emplace(control->id, ControlEntry{&window, control});
    return control;
}

// A new control takes both its look and its box from its kind's template.
DialogControlId Win32Dialogs::CreateTemplate(DialogWindowId id, DialogControlKind kind) {
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return 0;
    const ControlTemplate look = TemplateOf(kind);
    DialogControl* control = Register(*window, window->AddControl(nextId_++, kind, look, look.box));
    return control != nullptr ? control->id : 0;
}

// The copy takes the original's live window styles, not its kind's defaults, minus WS_VISIBLE so
// that it starts hidden.
DialogControlId Win32Dialogs::CopyControl(DialogControlId from) {
    const ControlEntry source = LookUpControl(from);
    if (source.control == nullptr) return 0;
    const DialogControl& original = *source.control;
    ControlTemplate look = TemplateOf(original.kind);
    // The style as it is now (alignment, border, read-only), hidden. A copied button is a push
    // button without the default-button look: the check-box look is a change of the original's
    // window style, not one of the properties a new member takes over.
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(original.window, GWL_STYLE)) & ~WS_VISIBLE;
    if (original.kind == DialogControlKind::Button) {
        style = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_PUSHBUTTON;
    }
    look.style = style;
    look.exStyle = static_cast<DWORD>(::GetWindowLongPtrW(original.window, GWL_EXSTYLE));
    // The caption is held in a local string because look.caption only points into it; the string
    // must outlive the AddControl call below.
    const std::string caption = WindowText(original.window);
    look.caption = caption.c_str();
    // The copy gets the original's box in the window's client coordinates, so it lies exactly over
    // the original.
    const TwipsBox box = ControlBox(from);
    DialogWindow& window = *source.window;
    DialogControl* copy = Register(window, window.AddControl(nextId_++, original.kind, look, box));
    if (copy == nullptr) return 0;
    // The stored properties are copied after creation. The back colour and the font go through the
    // window so they take effect, not only get recorded.
    copy->border = original.border;
    copy->stretch = original.stretch;
    copy->alignment = original.alignment;
    copy->pointer = original.pointer;
    copy->picture = original.picture;
    copy->textColour = original.textColour;
    window.SetBackColourOf(*copy, original.backColour);
    copy->font = original.font;
    window.ApplyFont(*copy);
    // An edit control's text limit lives in the control itself, so it is read from the original
    // and handed on.
    if (original.kind == DialogControlKind::TextField) {
        ::SendMessageW(copy->window, EM_LIMITTEXT, ::SendMessageW(original.window, EM_GETLIMITTEXT, 0, 0), 0);
    }
    if (!original.tooltip.empty()) window.SetTooltip(*copy, original.tooltip);
    return copy->id;
}

// Nothing happens when the text is already the same, so repeated sets cost no repaint.
void Win32Dialogs::SetText(DialogControlId id, const std::string& text) {
    const ControlEntry found = LookUpControl(id);
    // Command 38 sets every property each time; skipping what does not change spares the
    // repaints, which are most of the cost of changing many elements.
    if (found.control == nullptr || WindowText(found.control->window) == text) return;
    // settingText is true only while SetWindowTextW runs.
    found.control->settingText = true;
    ::SetWindowTextW(found.control->window, Widen(text).c_str());
    found.control->settingText = false;
    // A transparent label shows the drawing behind its old text too.
    if (found.control->kind == DialogControlKind::Label) ::InvalidateRect(found.control->window, nullptr, TRUE);
    // A multi-line edit control reports no change for a text set this way: the field's change
    // steps run here (which may run a handler that unloads the window; it goes afterwards).
    if (found.control->kind == DialogControlKind::TextField) {
        if (DialogEvents* events = found.window->EventSink()) {
            // The scope marks the form as handling, so an unload from the Changed handler is
            // deferred by UnloadWindow rather than destroying the window under this call.
            forms::Form::HandlingScope scope(found.window->Form());
            events->ControlEvent(id, DialogEvents::ControlNotice::Changed);
        }
    }
}

std::string Win32Dialogs::Text(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    return found.control != nullptr ? WindowText(found.control->window) : std::string();
}

// GetWindowRect gives screen coordinates; MapWindowPoints turns both corners into the dialog
// window's client coordinates, the space that MoveControl sets.
TwipsBox Win32Dialogs::ControlBox(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return {};
    RECT rect{};
    ::GetWindowRect(found.control->window, &rect);
    ::MapWindowPoints(nullptr, found.window->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    const DialogWindow& window = *found.window;
    return {window.ToTwips(rect.left), window.ToTwips(rect.top), window.ToTwips(rect.right - rect.left),
            window.ToTwips(rect.bottom - rect.top)};
}

// The same checks as MoveWindow: a non-finite value, a negative size, or a value outside the twip
// limit or pixel range refuses the move.
bool Win32Dialogs::MoveControl(DialogControlId id, const TwipsBox& box) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return false;
    const DialogWindow& window = *found.window;
    if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.width) ||
        !std::isfinite(box.height) || box.width < 0 || box.height < 0) {
        return false;
    }
    const double limit = window.ToTwips(40000);
    if (std::fabs(box.left) > limit || std::fabs(box.top) > limit || box.width > limit || box.height > limit) {
        return false;
    }
    const int left = window.ToPixels(box.left);
    const int top = window.ToPixels(box.top);
    const int width = window.ToPixels(box.width);
    int height = window.ToPixels(box.height);
    if (!InPixelRange(left) || !InPixelRange(top) || !InPixelRange(width) || !InPixelRange(height)) return false;
    // A combo's height includes its dropped list. For example, at 15 twips a pixel a requested 300
    // twips (20 pixels) becomes 20 + 160 = 180 pixels. The comparison below uses this enlarged
    // height, so an unchanged combo is recognised.
    if (found.control->kind == DialogControlKind::Combo) height += window.ToPixels(2400);  // the drop-down list
    RECT now{};
    ::GetWindowRect(found.control->window, &now);
    ::MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT*>(&now), 2);
    // An unchanged box returns true without SetWindowPos, which spares a move and a repaint.
    if (now.left == left && now.top == top && now.right - now.left == width && now.bottom - now.top == height) {
        return true;
    }
    return ::SetWindowPos(found.control->window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE) !=
           FALSE;
}

void Win32Dialogs::SetVisible(DialogControlId id, bool visible) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return;
    // The control's own WS_VISIBLE flag is used, not IsWindowVisible, which is false for every
    // control of a hidden window. That way a control can be shown or hidden while its window is
    // hidden. SW_SHOWNA does not activate it.
    const bool shown = (::GetWindowLongPtrW(found.control->window, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != visible) ::ShowWindow(found.control->window, visible ? SW_SHOWNA : SW_HIDE);
}

bool Win32Dialogs::ControlVisible(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    // Reads the control's own flag, so a control can report visible while its window is hidden.
    return found.control != nullptr && (::GetWindowLongPtrW(found.control->window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Dialogs::SetEnabled(DialogControlId id, bool enabled) {
    const ControlEntry found = LookUpControl(id);
    // EnableWindow is called only on a real change.
    if (found.control != nullptr && (::IsWindowEnabled(found.control->window) != FALSE) != enabled) {
        ::EnableWindow(found.control->window, enabled ? TRUE : FALSE);
    }
}

bool Win32Dialogs::Enabled(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    return found.control != nullptr && ::IsWindowEnabled(found.control->window) != FALSE;
}

// Turning the default button off only acts on the window's current default. It resets the
// push-button style unless the control has become a check box, whose style must stay.
void Win32Dialogs::SetDefaultButton(DialogControlId id, bool on) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::Button) return;
    if (on) {
        found.window->SetDefaultButton(found.control);
    } else if (found.window->DefaultButton() == found.control) {
        if (!found.control->checkBox) ::SendMessageW(found.control->window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        found.window->SetDefaultButton(nullptr);
    }
}

void Win32Dialogs::SetCancelButton(DialogControlId id, bool on) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::Button) return;
    if (on) {
        found.window->SetCancelButton(found.control);
    } else if (found.window->CancelButton() == found.control) {
        found.window->SetCancelButton(nullptr);
    }
}

// A check box cannot stay the default button, so that role is dropped first. The style is set
// without a redraw (FALSE).
void Win32Dialogs::MakeCheckBox(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::Button) return;
    if (found.window->DefaultButton() == found.control) found.window->SetDefaultButton(nullptr);
    found.control->checkBox = true;
    ::SendMessageW(found.control->window, BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
}

// Checking an option goes through the window's SelectOption, which the option group relies on.
// Unchecking an option, or checking or unchecking a check box, sets the button state directly;
// other kinds ignore the call.
void Win32Dialogs::SetChecked(DialogControlId id, bool checked) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return;
    if (found.control->kind == DialogControlKind::Option && checked) {
        found.window->SelectOption(*found.control);
    } else if (found.control->kind == DialogControlKind::Option || found.control->checkBox) {
        ::SendMessageW(found.control->window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Text fields are excluded; every other known control is asked for BM_GETCHECK, and only
// BST_CHECKED counts as true.
bool Win32Dialogs::Checked(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    return found.control != nullptr && found.control->kind != DialogControlKind::TextField &&
           ::SendMessageW(found.control->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Dialogs::SetBorder(DialogControlId id, bool single) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return;
    // The stored flag is updated even when the window style already matches, so copies and later
    // reads see it.
    found.control->border = single;
    const bool bordered = (::GetWindowLongPtrW(found.control->window, GWL_STYLE) & WS_BORDER) != 0;
    if (bordered == single) return;
    // A negative value clears the bit and a positive one sets it, through ChangeWindowStyleBits'
    // sign rule.
    ChangeWindowStyleBits(found.control->window, single ? WS_BORDER : -static_cast<int64_t>(WS_BORDER));
    ::InvalidateRect(found.control->window, nullptr, TRUE);
}

// Alignment 0 is left, 1 right and 2 centre; other values are ignored. For example, 2 on a label
// replaces its SS_TYPEMASK bits with SS_CENTER. Labels are restyled in place, text fields are
// remade with the new style, and other kinds are left alone.
void Win32Dialogs::SetAlignment(DialogControlId id, int alignment) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || alignment < 0 || alignment > 2) return;
    HWND window = found.control->window;
    LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    if (found.control->kind == DialogControlKind::Label) {
        style = (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) |
                (alignment == 1 ? SS_RIGHT : alignment == 2 ? SS_CENTER : SS_LEFT);
    } else if (found.control->kind == DialogControlKind::TextField) {
        style = (style & ~static_cast<LONG_PTR>(ES_CENTER | ES_RIGHT)) |
                (alignment == 1 ? ES_RIGHT : alignment == 2 ? ES_CENTER : ES_LEFT);
        // An edit control reads its alignment when it is made (changing the style of a live one
        // shows nothing under Wine): a new one takes its place.
        if (found.control->alignment != alignment) found.window->Remake(*found.control, static_cast<DWORD>(style));
        // The stored alignment is updated after Remake, so Remake can still see the old value on
        // the control.
        found.control->alignment = alignment;
        return;
    } else {
        return;
    }
    found.control->alignment = alignment;
    ::SetWindowLongPtrW(window, GWL_STYLE, style);
    ::InvalidateRect(window, nullptr, TRUE);
}

// A negative limit is clamped to 0.
void Win32Dialogs::SetMaxLength(DialogControlId id, int characters) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::TextField) return;
    // 0 asks the edit control for its largest limit.
    ::SendMessageW(found.control->window, EM_LIMITTEXT, static_cast<WPARAM>(std::max(characters, 0)), 0);
}

void Win32Dialogs::SetReadOnly(DialogControlId id, bool readOnly) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || found.control->kind != DialogControlKind::TextField) return;
    ::SendMessageW(found.control->window, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

void Win32Dialogs::ChangeControlStyleBits(DialogControlId id, int64_t bits) {
    const ControlEntry found = LookUpControl(id);
    if (found.control != nullptr) ChangeWindowStyleBits(found.control->window, bits);
}

void Win32Dialogs::SetControlForeColour(DialogControlId id, uint32_t colour) {
    const ControlEntry found = LookUpControl(id);
    // An unchanged colour costs no repaint.
    if (found.control == nullptr || found.control->textColour == colour) return;
    found.control->textColour = colour;
    ::InvalidateRect(found.control->window, nullptr, TRUE);
}

void Win32Dialogs::SetControlBackColour(DialogControlId id, uint32_t colour) {
    const ControlEntry found = LookUpControl(id);
    if (found.control != nullptr) found.window->SetBackColourOf(*found.control, colour);
}

void Win32Dialogs::SetTooltip(DialogControlId id, const std::string& text) {
    const ControlEntry found = LookUpControl(id);
    if (found.control != nullptr) found.window->SetTooltip(*found.control, text);
}

// The control is removed from the tab order and reinserted at `position`, clamped to the end. For
// example, with three controls the list holds two after the removal, so position 5 puts the
// control last, at index 2. A negative position is ignored.
void Win32Dialogs::SetTabPosition(DialogControlId id, int position) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || position < 0) return;
    std::vector<DialogControl*>& order = found.window->TabOrder();
    order.erase(std::remove(order.begin(), order.end(), found.control), order.end());
    const size_t at = std::min(static_cast<size_t>(position), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), found.control);
}

void Win32Dialogs::BringToFront(DialogControlId id) {
    // Only the painting order: the tab order is the window's own list.
    const ControlEntry found = LookUpControl(id);
    // GW_CHILD gives the topmost child in z-order; a control already there is not moved again.
    if (found.control != nullptr && ::GetWindow(found.window->Handle(), GW_CHILD) != found.control->window) {
        ::SetWindowPos(found.control->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

bool Win32Dialogs::Focus(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    // Kinds that do not take focus report false at once.
    if (found.control == nullptr || !TakesFocus(found.control->kind)) return false;
    HWND window = found.control->window;
    // IsWindowVisible is false for a hidden control and for any control of a hidden window.
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window)) return false;
    ::SetFocus(window);
    // Success is judged by where focus actually landed: on the control itself or on one of its
    // child windows.
    HWND focus = ::GetFocus();
    return focus == window || ::IsChild(window, focus);
}

void Win32Dialogs::SetStretch(DialogControlId id, bool stretch) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return;
    // Only recorded and repainted; the control's size does not change here.
    found.control->stretch = stretch;
    ::InvalidateRect(found.control->window, nullptr, TRUE);
}

// An empty TempPic clears the control's picture.
void Win32Dialogs::SetPictureFromTemp(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return;
    found.control->picture = temp_;
    if (temp_ && !found.control->stretch && found.control->kind == DialogControlKind::Image) {
        // Without stretching the image takes the picture's own size.
        RECT frame{0, 0, found.window->ToPixels(temp_->WidthTwips()), found.window->ToPixels(temp_->HeightTwips())};
        ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(found.control->window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongPtrW(found.control->window, GWL_EXSTYLE)));
        ::SetWindowPos(found.control->window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(found.control->window, nullptr, TRUE);
}

PictureInfo Win32Dialogs::ControlPicture(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    // An empty PictureInfo for an unknown control or one without a picture.
    return found.control != nullptr && found.control->picture ? found.control->picture->Info() : PictureInfo{};
}

// The change is applied to the stored font, and ApplyFont then makes the window's font match it.
void Win32Dialogs::ChangeFont(DialogControlId id, const std::function<void(ControlFont&)>& change) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return;
    change(found.control->font);
    found.window->ApplyFont(*found.control);
}

void Win32Dialogs::SetFontName(DialogControlId id, const std::string& name) {
    // An empty name leaves the font as it is.
    if (name.empty()) return;
    ChangeFont(id, [&](ControlFont& font) { font.face = Widen(name); });
}

void Win32Dialogs::SetFontSize(DialogControlId id, double points) {
    // Sizes that are non-finite, not positive, or above 2048 points are ignored.
    if (!std::isfinite(points) || points <= 0 || points > 2048) return;
    ChangeFont(id, [&](ControlFont& font) { font.points = points; });
}

void Win32Dialogs::SetFontBold(DialogControlId id, bool on) {
    ChangeFont(id, [&](ControlFont& font) { font.bold = on; });
}

void Win32Dialogs::SetFontUnderline(DialogControlId id, bool on) {
    ChangeFont(id, [&](ControlFont& font) { font.underline = on; });
}

void Win32Dialogs::SetFontItalic(DialogControlId id, bool on) {
    ChangeFont(id, [&](ControlFont& font) { font.italic = on; });
}

void Win32Dialogs::SetMousePointer(DialogControlId id, int pointer) {
    const ControlEntry found = LookUpControl(id);
    // Only recorded on the control; nothing is changed in its window here.
    if (found.control != nullptr) found.control->pointer = pointer;
}

// List boxes and combos are asked for their count; other kinds, and negative error results, give
// 0.
int Win32Dialogs::EntryCount(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return 0;
    LRESULT count = 0;
    if (found.control->kind == DialogControlKind::List) count = ::SendMessageW(found.control->window, LB_GETCOUNT, 0, 0);
    if (found.control->kind == DialogControlKind::Combo) count = ::SendMessageW(found.control->window, CB_GETCOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 0;
}

int Win32Dialogs::SelectedEntry(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr) return -1;
    HWND window = found.control->window;
    if (found.control->kind == DialogControlKind::Combo) {
        // -1 when nothing is selected.
        return static_cast<int>(::SendMessageW(window, CB_GETCURSEL, 0, 0));  // CB_ERR is -1
    }
    if (found.control->kind != DialogControlKind::List) return -1;
    // A multiple-selection list has no single selection: the entry with the focus frame counts,
    // and only once something is selected.
    if (::SendMessageW(window, LB_GETSELCOUNT, 0, 0) <= 0) return -1;
    return static_cast<int>(::SendMessageW(window, LB_GETCARETINDEX, 0, 0));
}

// Reads the entry's length first and sizes the buffer one larger for the terminator. A negative
// result from either message, a bad index, or a kind other than list or combo gives an empty
// string.
std::string Win32Dialogs::EntryText(DialogControlId id, int index) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || index < 0) return {};
    const bool list = found.control->kind == DialogControlKind::List;
    if (!list && found.control->kind != DialogControlKind::Combo) return {};
    HWND window = found.control->window;
    const LRESULT length = ::SendMessageW(window, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, index, 0);
    if (length < 0) return {};
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got =
        ::SendMessageW(window, list ? LB_GETTEXT : CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0) return {};
    return Narrow(std::wstring_view(buffer.data(), static_cast<size_t>(got)));
}

// A list asks about the entry itself; a combo, which has one selection, compares its current
// selection with the index.
bool Win32Dialogs::EntrySelected(DialogControlId id, int index) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || index < 0) return false;
    if (found.control->kind == DialogControlKind::List) {
        return ::SendMessageW(found.control->window, LB_GETSEL, index, 0) > 0;
    }
    if (found.control->kind == DialogControlKind::Combo) {
        return ::SendMessageW(found.control->window, CB_GETCURSEL, 0, 0) == index;
    }
    return false;
}

// The entry is replaced by one with the new text at the same place; its selection and the
// list's caret stay as they were.
void Win32Dialogs::SetEntryText(DialogControlId id, int index, const std::string& text) {
    const ControlEntry found = LookUpControl(id);
    // The index is checked against the count first, so the insert always replaces an entry in
    // place and never appends one at the end.
    if (found.control == nullptr || index < 0 || index >= EntryCount(id)) return;
    HWND window = found.control->window;
    const std::wstring wide = Widen(text);
    if (found.control->kind == DialogControlKind::List) {
        // The selection and the caret are read before the delete, because deleting the entry loses
        // both.
        const bool selected = ::SendMessageW(window, LB_GETSEL, index, 0) > 0;
        const LRESULT caret = ::SendMessageW(window, LB_GETCARETINDEX, 0, 0);
        ::SendMessageW(window, LB_DELETESTRING, index, 0);
        ::SendMessageW(window, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(wide.c_str()));
        if (selected) ::SendMessageW(window, LB_SETSEL, TRUE, index);
        if (caret >= 0) ::SendMessageW(window, LB_SETCARETINDEX, caret, FALSE);
    } else if (found.control->kind == DialogControlKind::Combo) {
        // The combo's selection is kept by index, so the replaced entry stays selected if it was
        // before.
        const LRESULT current = ::SendMessageW(window, CB_GETCURSEL, 0, 0);
        ::SendMessageW(window, CB_DELETESTRING, index, 0);
        ::SendMessageW(window, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(wide.c_str()));
        if (current >= 0) ::SendMessageW(window, CB_SETCURSEL, current, 0);
    }
}

// --- TempPic ---------------------------------------------------------------------------------

bool Win32Dialogs::LoadDrawingToTemp(DialogWindowId id) {
    // Copies the window's drawing at the client area's current size. On failure TempPic keeps what
    // it held.
    DialogWindow* window = LookUpWindow(id);
    if (window == nullptr) return false;
    int width = 0;
    int height = 0;
    window->ClientPixels(width, height);
    SharedPicture picture = PictureFromBitmap(window->Drawing().Copy(width, height));
    if (!picture) return false;
    temp_ = std::move(picture);
    return true;
}

// TempPic keeps its picture when the clipboard holds no bitmap.
bool Win32Dialogs::LoadClipboardToTemp() {
    SharedPicture picture = ClipboardBitmap();
    if (!picture) return false;
    temp_ = std::move(picture);
    return true;
}

// TempPic keeps its picture when the screen cannot be copied.
bool Win32Dialogs::LoadDesktopToTemp() {
    SharedPicture picture = DesktopPicture();
    if (!picture) return false;
    temp_ = std::move(picture);
    return true;
}

bool Win32Dialogs::LoadControlPictureToTemp(DialogControlId id) {
    const ControlEntry found = LookUpControl(id);
    if (found.control == nullptr || !found.control->picture) return false;
    temp_ = found.control->picture;  // pictures do not change: sharing is a copy
    return true;
}

// Any picture type the loader reads is accepted here; failure leaves TempPic as it was.
bool Win32Dialogs::LoadPictureFileToTemp(const std::string& path) {
    SharedPicture picture = LoadPictureFile(Widen(path));
    if (!picture) return false;
    temp_ = std::move(picture);
    return true;
}

bool Win32Dialogs::LoadIconFileToTemp(const std::string& path) {
    // TempPic keeps what it holds (the runtime's icon) unless the file is an icon.
    SharedPicture picture = LoadPictureFile(Widen(path));
    // A file that loads but is not an icon is refused just like one that does not load.
    if (!picture || picture->Type() != picture_type::kIcon) return false;
    temp_ = std::move(picture);
    return true;
}

// Always replaces TempPic, even when RuntimeIcon returns an empty picture.
void Win32Dialogs::LoadRuntimeIconToTemp() { temp_ = RuntimeIcon(); }

// An empty PictureInfo when TempPic holds nothing.
PictureInfo Win32Dialogs::TempPicture() { return temp_ ? temp_->Info() : PictureInfo{}; }

// False when TempPic is empty, without touching the clipboard.
bool Win32Dialogs::SaveTempToClipboard() { return temp_ && PutOnClipboard(*temp_); }

// False when TempPic is empty; no file is created then.
bool Win32Dialogs::SaveTempToFile(const std::string& path) { return temp_ && SavePictureFile(*temp_, Widen(path)); }

} // namespace nudge::win32::dialog
