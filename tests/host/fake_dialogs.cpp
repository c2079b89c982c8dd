/*
 * A test double for the dialog layer that keeps windows, controls, menus and per-window drawing
 * surfaces in containers keyed by ids from the single counter nextId_, which windows and controls
 * share. Each call first looks its id up with Find or FindControl; on an unknown id a setter does
 * nothing and a getter answers a neutral value. Notable actions are appended to `log` as short
 * strings, and some of them call the optional `sink` back (Resized, Activated, ControlEvent), so
 * tests can check both what happened and in what order. Pictures move through the one `temp` slot:
 * a Load*ToTemp call fills it, and a Set*FromTemp call copies it onto a window or control. The
 * counters `copiesLeft` and `entriesLeft` cap copies and list entries: zero refuses, a positive
 * value counts down, and a negative value never runs out.
 */
#include "fake_dialogs.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"

namespace nudge::test {
namespace {

// A twip is 1/1440 inch, so one millimetre is 1440 / 25.4 ≈ 56.692913 twips.
constexpr double kTwipsPerMm = 56.692913;

// Boxes the platform takes: finite, sizes not below zero, pixels within 32 bits.
bool Acceptable(const TwipsBox& box) {
    // Left and top may be negative; only width and height must not be below zero. Each value,
    // turned into pixels, must fit a signed 32-bit int.
    for (double v : {box.left, box.top, box.width, box.height}) {
        if (!std::isfinite(v) || std::fabs(v / FakeDialogs::kTwipsPerPixel) > 2147483647.0) return false;
    }
    return box.width >= 0 && box.height >= 0;
}

// Default size in millimetres and default caption of a newly made control of one kind.
struct Design {
    double widthMm;
    double heightMm;
    const char* caption;
};

Design DesignOf(DialogControlKind kind) {
    // CreateTemplate turns these sizes into twips; for a Button 22.49 mm × 56.692913 ≈ 1275 twips
    // wide and 8.73 mm ≈ 495 twips high.
    switch (kind) {
    case DialogControlKind::Button: return {22.49, 8.73, "Button"};
    case DialogControlKind::Option: return {23.55, 8.73, "Option1"};
    case DialogControlKind::TextField: return {23.55, 5.12, ""};
    case DialogControlKind::Label: return {94.19, 3.44, "Bezeichner"};
    case DialogControlKind::Image: return {18.26, 15.08, ""};
    case DialogControlKind::List: return {34.13, 14.82, ""};
    case DialogControlKind::Combo: return {34.13, 5.82, ""};
    }
    // Reached only for a value outside the listed kinds, which gives a zero-sized control without
    // a caption.
    return {0, 0, ""};
}

} // namespace

FakeDialogs::Window* FakeDialogs::Find(DialogWindowId id) {
    auto it = windows.find(id);
    // The pointer stays valid until that window is erased by UnloadWindow.
    return it == windows.end() ? nullptr : &it->second;
}

FakeDialogs::Control* FakeDialogs::FindControl(DialogControlId id) {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : &it->second;
}

std::vector<DialogControlId> FakeDialogs::ControlsOf(DialogWindowId window, DialogControlKind kind) const {
    std::vector<DialogControlId> out;
    for (const auto& [id, c] : controls) {
        if (c.window == window && c.kind == kind) out.push_back(id);
    }
    return out;
}

DialogWindowId FakeDialogs::CreateWindow() {
    // Zero is the failed-window answer, so a test can make creation fail by setting refuseWindows.
    if (refuseWindows) return 0;
    const DialogWindowId id = nextId_++;
    windows[id] = Window{};
    ++windowsMade;
    log.push_back("create " + std::to_string(id));
    return id;
}

void FakeDialogs::UnloadWindow(DialogWindowId window) {
    if (!Find(window)) return;
    windows.erase(window);
    surfaces.erase(window);
    // Controls of the window go with it; erase returns the next iterator, so the loop never steps
    // over a removed element. This also means every control that still exists belongs to an
    // existing window.
    for (auto it = controls.begin(); it != controls.end();) {
        it = it->second.window == window ? controls.erase(it) : std::next(it);
    }
    log.push_back("unload " + std::to_string(window));
}

TwipsBox FakeDialogs::WindowBox(DialogWindowId window) {
    Window* w = Find(window);
    return w ? w->box : TwipsBox{};
}

TwipsBox FakeDialogs::ClientBox(DialogWindowId window) {
    Window* w = Find(window);
    if (!w) return {};
    // The client area starts at 0,0 and is the box less the frame; a window narrower or lower than
    // the frame gets a client size of 0 rather than a negative one.
    return {0, 0, std::max(0.0, w->box.width - kFrameWidth), std::max(0.0, w->box.height - kFrameHeight)};
}

bool FakeDialogs::MoveWindow(DialogWindowId window, const TwipsBox& box) {
    Window* w = Find(window);
    // A box the platform would not take is refused and the old box stays.
    if (!w || !Acceptable(box)) return false;
    // Only a change of size is reported to the sink; a pure move at the same size calls no
    // Resized.
    const bool resized = box.width != w->box.width || box.height != w->box.height;
    w->box = box;
    log.push_back("move " + std::to_string(window));
    if (resized && sink) sink->Resized(window);
    return true;
}

void FakeDialogs::SetCaption(DialogWindowId window, const std::string& caption) {
    if (Window* w = Find(window)) w->caption = caption;
}

void FakeDialogs::SetTopmost(DialogWindowId window, bool topmost) {
    if (Window* w = Find(window)) {
        w->topmost = topmost;
        log.push_back(std::string("topmost ") + (topmost ? "1" : "0"));
    }
}

void FakeDialogs::ChangeStyleBits(DialogWindowId window, int64_t bits) {
    // A positive value sets its bits and a negative one clears the bits of its magnitude: 4 sets
    // the bit of value 4, and -4 clears it.
    if (Window* w = Find(window)) w->style = bits >= 0 ? (w->style | bits) : (w->style & ~(-bits));
}

WindowState FakeDialogs::State(DialogWindowId window) {
    Window* w = Find(window);
    // An unknown window reports Normal.
    return w ? w->state : WindowState::Normal;
}

void FakeDialogs::SetState(DialogWindowId window, WindowState state) {
    if (Window* w = Find(window)) {
        w->state = state;
        log.push_back("state " + std::to_string(static_cast<int>(state)));
    }
}

bool FakeDialogs::Visible(DialogWindowId window) {
    Window* w = Find(window);
    return w && w->visible;
}

void FakeDialogs::Show(DialogWindowId window) {
    Window* w = Find(window);
    if (!w) return;
    w->visible = true;
    log.push_back("show " + std::to_string(window));
    // Showing counts as activation for the sink; Hide sends nothing.
    if (sink) sink->Activated(window);
}

void FakeDialogs::Hide(DialogWindowId window) {
    if (Window* w = Find(window)) {
        w->visible = false;
        log.push_back("hide " + std::to_string(window));
    }
}

void FakeDialogs::RunModal(DialogWindowId window) {
    Window* w = Find(window);
    if (!w) return;
    w->visible = true;
    log.push_back("modal " + std::to_string(window));
    // onModal plays the user's part while the window is modal; the call returns once that callback
    // has returned, and with no callback it returns at once.
    if (onModal) onModal(window);
}

uint32_t FakeDialogs::BackColour(DialogWindowId window) {
    Window* w = Find(window);
    return w ? w->back : 0;
}
void FakeDialogs::SetBackColour(DialogWindowId window, uint32_t colour) {
    if (Window* w = Find(window)) w->back = colour;
}
uint32_t FakeDialogs::ForeColour(DialogWindowId window) {
    Window* w = Find(window);
    return w ? w->fore : 0;
}
void FakeDialogs::SetForeColour(DialogWindowId window, uint32_t colour) {
    if (Window* w = Find(window)) w->fore = colour;
}

void FakeDialogs::ClientPixels(DialogWindowId window, int& width, int& height) {
    const TwipsBox client = ClientBox(window);
    // Truncates toward zero, so a part of a pixel is dropped.
    width = static_cast<int>(client.width / kTwipsPerPixel);
    height = static_cast<int>(client.height / kTwipsPerPixel);
}

void FakeDialogs::ClearDrawing(DialogWindowId window) {
    if (Window* w = Find(window)) {
        ++w->clears;
        // A clear forgets the recorded fills, so `fills` holds only what was drawn since the last
        // clear.
        w->fills.clear();
    }
}

void FakeDialogs::FillBands(DialogWindowId window, const std::vector<ColourBand>& bands) {
    if (Window* w = Find(window)) {
        w->fills.push_back(bands);
        log.push_back("fill " + std::to_string(window));
    }
}

void FakeDialogs::SetBackgroundPictureFromTemp(DialogWindowId window) {
    if (Window* w = Find(window)) w->background = temp;
}
void FakeDialogs::RemoveBackgroundPicture(DialogWindowId window) {
    if (Window* w = Find(window)) w->background = {};
}

bool FakeDialogs::TileBackgroundPicture(DialogWindowId window) {
    Window* w = Find(window);
    // Tiling needs a background picture with a nonzero handle, as set by
    // SetBackgroundPictureFromTemp.
    if (!w || w->background.handle == 0) return false;
    ++w->tiles;
    log.push_back("tile " + std::to_string(window));
    return true;
}

void FakeDialogs::SetRuntimeIcon(DialogWindowId window) {
    if (Window* w = Find(window)) w->icon = runtimeIcon;
}
void FakeDialogs::SetIconFromTemp(DialogWindowId window) {
    if (Window* w = Find(window)) w->icon = temp;
}
void FakeDialogs::RemoveIcon(DialogWindowId window) {
    if (Window* w = Find(window)) w->icon = {};
}

bool FakeDialogs::PrintWindow(DialogWindowId window) {
    Window* w = Find(window);
    // Printing fails while `printer` is unset, which lets tests play a missing printer.
    if (!w || !printer) return false;
    ++w->prints;
    return true;
}

DrawingSurface* FakeDialogs::WindowSurface(DialogWindowId window) {
    if (!Find(window)) return nullptr;
    const TwipsBox client = ClientBox(window);
    // One surface per window is made on first request and kept in `surfaces` until UnloadWindow
    // erases it; each call sets its size again from the current client box.
    FakeSurface& surface = surfaces[window];
    // Width and height are given in millimetres of the client area, with twips per pixel on both
    // axes.
    surface.width = client.width / 56.692913;
    surface.height = client.height / 56.692913;
    surface.twipsX = kTwipsPerPixel;
    surface.twipsY = kTwipsPerPixel;
    return &surface;
}

int64_t FakeDialogs::PointColour(DialogWindowId window, double xTwips, double yTwips) {
    const TwipsBox client = ClientBox(window);
    // Points outside the client area answer -1.
    if (xTwips < 0 || yTwips < 0 || xTwips >= client.width || yTwips >= client.height) return -1;
    // Inside, the answer encodes the pixel as x*1000 + y, so a test can tell which point was read:
    // 30 pixels across and 7 down answer 30007.
    return static_cast<int64_t>(xTwips / kTwipsPerPixel) * 1000 + static_cast<int64_t>(yTwips / kTwipsPerPixel);
}

void FakeDialogs::HideMenuBar(DialogWindowId window) {
    if (Window* w = Find(window)) w->menuHidden = true;
}

DialogControlId FakeDialogs::CreateTemplate(DialogWindowId window, DialogControlKind kind) {
    Window* w = Find(window);
    if (!w) return 0;
    const Design design = DesignOf(kind);
    const DialogControlId id = nextId_++;
    Control c;
    c.window = window;
    c.kind = kind;
    // The template sits at 0,0 with the kind's default size and caption, and joins the end of the
    // window's tab order.
    c.box = {0, 0, design.widthMm * kTwipsPerMm, design.heightMm * kTwipsPerMm};
    c.text = design.caption;
    controls[id] = c;
    w->tabOrder.push_back(id);
    return id;
}

DialogControlId FakeDialogs::CopyControl(DialogControlId from) {
    Control* source = FindControl(from);
    // copiesLeft at zero refuses; a negative value never counts down, so copies are then
    // unlimited.
    if (!source || copiesLeft == 0) return 0;
    if (copiesLeft > 0) --copiesLeft;
    // The copy keeps box, text, colours and fonts but starts hidden, unchecked, without entries
    // and without default or cancel role.
    Control copy = *source;
    copy.visible = false;
    copy.isDefault = false;
    copy.isCancel = false;
    copy.checked = false;
    copy.checkBox = false;  // a copied button is a push button
    copy.entries.clear();   // a new list or combo box starts empty
    copy.selectedEntry = -1;
    copy.fronts = 0;
    const DialogControlId id = nextId_++;
    controls[id] = copy;
    // The source's window always exists here, because UnloadWindow removes a window's controls
    // along with it.
    Find(copy.window)->tabOrder.push_back(id);
    log.push_back("copy " + std::to_string(from));
    return id;
}

void FakeDialogs::SetText(DialogControlId control, const std::string& text) {
    Control* c = FindControl(control);
    // Setting the same text again is not a change and sends no event.
    if (!c || c->text == text) return;
    c->text = text;
    // A text field reports every change of its contents, also those the runtime makes.
    if (c->kind == DialogControlKind::TextField && sink) sink->ControlEvent(control, DialogEvents::ControlNotice::Changed);
}
std::string FakeDialogs::Text(DialogControlId control) {
    Control* c = FindControl(control);
    return c ? c->text : std::string();
}
TwipsBox FakeDialogs::ControlBox(DialogControlId control) {
    Control* c = FindControl(control);
    return c ? c->box : TwipsBox{};
}
bool FakeDialogs::MoveControl(DialogControlId control, const TwipsBox& box) {
    Control* c = FindControl(control);
    if (!c || !Acceptable(box)) return false;
    c->box = box;
    return true;
}
void FakeDialogs::SetVisible(DialogControlId control, bool visible) {
    if (Control* c = FindControl(control)) c->visible = visible;
}
bool FakeDialogs::ControlVisible(DialogControlId control) {
    Control* c = FindControl(control);
    return c && c->visible;
}
void FakeDialogs::SetEnabled(DialogControlId control, bool enabled) {
    if (Control* c = FindControl(control)) c->enabled = enabled;
}
bool FakeDialogs::Enabled(DialogControlId control) {
    Control* c = FindControl(control);
    return c && c->enabled;
}

void FakeDialogs::SetDefaultButton(DialogControlId control, bool on) {
    Control* c = FindControl(control);
    if (!c) return;
    // One default button per window.
    if (on) {
        for (auto& [id, other] : controls) {
            if (other.window == c->window) other.isDefault = false;
        }
    }
    c->isDefault = on;
}

void FakeDialogs::SetCancelButton(DialogControlId control, bool on) {
    Control* c = FindControl(control);
    if (!c) return;
    // Like SetDefaultButton: at most one cancel button per window; switching it off touches only
    // this control.
    if (on) {
        for (auto& [id, other] : controls) {
            if (other.window == c->window) other.isCancel = false;
        }
    }
    c->isCancel = on;
}

void FakeDialogs::MakeCheckBox(DialogControlId control) {
    if (Control* c = FindControl(control)) c->checkBox = true;
}

void FakeDialogs::SetChecked(DialogControlId control, bool checked) {
    Control* c = FindControl(control);
    if (!c) return;
    // Option buttons of a window form one group.
    if (checked && c->kind == DialogControlKind::Option) {
        for (auto& [id, other] : controls) {
            if (other.window == c->window && other.kind == DialogControlKind::Option) other.checked = false;
        }
    }
    c->checked = checked;
}

bool FakeDialogs::Checked(DialogControlId control) {
    Control* c = FindControl(control);
    return c && c->checked;
}
void FakeDialogs::SetBorder(DialogControlId control, bool single) {
    if (Control* c = FindControl(control)) c->border = single;
}
void FakeDialogs::SetAlignment(DialogControlId control, int alignment) {
    if (Control* c = FindControl(control)) c->alignment = alignment;
}
void FakeDialogs::SetMaxLength(DialogControlId control, int characters) {
    if (Control* c = FindControl(control)) c->maxLength = characters;
}
void FakeDialogs::SetReadOnly(DialogControlId control, bool readOnly) {
    if (Control* c = FindControl(control)) c->readOnly = readOnly;
}
void FakeDialogs::ChangeControlStyleBits(DialogControlId control, int64_t bits) {
    if (Control* c = FindControl(control)) c->style = bits >= 0 ? (c->style | bits) : (c->style & ~(-bits));
}
void FakeDialogs::SetControlForeColour(DialogControlId control, uint32_t colour) {
    if (Control* c = FindControl(control)) c->fore = colour;
}
void FakeDialogs::SetControlBackColour(DialogControlId control, uint32_t colour) {
    if (Control* c = FindControl(control)) c->back = colour;
}
void FakeDialogs::SetTooltip(DialogControlId control, const std::string& text) {
    if (Control* c = FindControl(control)) c->tooltip = text;
}

void FakeDialogs::SetTabPosition(DialogControlId control, int position) {
    Control* c = FindControl(control);
    if (!c || position < 0) return;
    // The control is taken out and put back at the position, which is clamped to the end: in order
    // a,b,c moving c to 0 gives c,a,b, and to 9 gives a,b,c. A negative position changes nothing.
    std::vector<DialogControlId>& order = W(c->window).tabOrder;
    order.erase(std::remove(order.begin(), order.end(), control), order.end());
    order.insert(order.begin() + std::min<size_t>(static_cast<size_t>(position), order.size()), control);
}

void FakeDialogs::BringToFront(DialogControlId control) {
    if (Control* c = FindControl(control)) ++c->fronts;
}

bool FakeDialogs::Focus(DialogControlId control) {
    Control* c = FindControl(control);
    // Hidden or disabled controls, or those of a hidden window, cannot take the focus.
    if (!c || !c->visible || !c->enabled || !Visible(c->window)) return false;
    // Focusing the control that already has the focus succeeds without any event.
    if (focused == control) return true;
    // The control that loses the focus reports first; its handler may move the focus on.
    const DialogControlId before = focused;
    // The focus moves before the events go out, so a LostFocus handler that calls Focus again sees
    // the new state.
    focused = control;
    if (sink && before != 0) sink->ControlEvent(before, DialogEvents::ControlNotice::LostFocus);
    // GotFocus is sent only if the LostFocus handler left the focus here; the call answers true
    // either way.
    if (sink && focused == control) sink->ControlEvent(control, DialogEvents::ControlNotice::GotFocus);
    return true;
}

void FakeDialogs::SetStretch(DialogControlId control, bool stretch) {
    if (Control* c = FindControl(control)) c->stretch = stretch;
}
void FakeDialogs::SetPictureFromTemp(DialogControlId control) {
    if (Control* c = FindControl(control)) c->picture = temp;
}
PictureInfo FakeDialogs::ControlPicture(DialogControlId control) {
    Control* c = FindControl(control);
    return c ? c->picture : PictureInfo{};
}
void FakeDialogs::SetFontName(DialogControlId control, const std::string& name) {
    if (Control* c = FindControl(control)) c->fontName = name;
}
void FakeDialogs::SetFontSize(DialogControlId control, double points) {
    if (Control* c = FindControl(control)) c->fontSize = points;
}
void FakeDialogs::SetFontBold(DialogControlId control, bool on) {
    if (Control* c = FindControl(control)) c->bold = on;
}
void FakeDialogs::SetFontUnderline(DialogControlId control, bool on) {
    if (Control* c = FindControl(control)) c->underline = on;
}
void FakeDialogs::SetFontItalic(DialogControlId control, bool on) {
    if (Control* c = FindControl(control)) c->italic = on;
}
void FakeDialogs::SetMousePointer(DialogControlId control, int pointer) {
    if (Control* c = FindControl(control)) c->pointer = pointer;
}

int FakeDialogs::EntryCount(DialogControlId control) {
    Control* c = FindControl(control);
    return c ? static_cast<int>(c->entries.size()) : 0;
}
int FakeDialogs::SelectedEntry(DialogControlId control) {
    Control* c = FindControl(control);
    if (!c) return -1;
    // A list reports no selection while none of its entries is flagged, even if selectedEntry
    // still holds an index; a combo answers its stored index.
    if (c->kind == DialogControlKind::List) {
        bool any = false;
        for (const Control::Entry& e : c->entries) any = any || e.selected;
        if (!any) return -1;
    }
    return c->selectedEntry;
}
std::string FakeDialogs::EntryText(DialogControlId control, int index) {
    Control* c = FindControl(control);
    if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return {};
    return c->entries[index].text;
}
bool FakeDialogs::EntrySelected(DialogControlId control, int index) {
    Control* c = FindControl(control);
    if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return false;
    return c->entries[index].selected;
}
void FakeDialogs::SetEntryText(DialogControlId control, int index, const std::string& text) {
    Control* c = FindControl(control);
    if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return;
    c->entries[index].text = text;
}

std::vector<std::string> FakeDialogs::Entries(DialogControlId control) {
    std::vector<std::string> out;
    if (Control* c = FindControl(control)) {
        for (const Control::Entry& e : c->entries) out.push_back(e.text);
    }
    return out;
}

bool FakeDialogs::InsertEntries(DialogControlId control, const std::vector<std::string>& texts,
                                const std::vector<int>& indexes) {
    Control* c = FindControl(control);
    // Texts and indexes go in pairs; unequal counts insert nothing and are not counted as a call.
    if (!c || texts.size() != indexes.size()) return false;
    ++insertCalls;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each entry uses up one of entriesLeft; when it reaches zero the call fails, and the
        // entries inserted before stay in place.
        if (entriesLeft == 0) return false;
        if (entriesLeft > 0) --entriesLeft;
        const int count = static_cast<int>(c->entries.size());
        // A negative index or one past the end appends.
        const int at = indexes[i] < 0 || indexes[i] > count ? count : indexes[i];
        c->entries.insert(c->entries.begin() + at, Control::Entry{texts[i], false});
        // The selection follows its entry: with entry 2 selected, inserting at 2 moves it to 3. A
        // selection of -1 stays -1.
        if (c->selectedEntry >= at) ++c->selectedEntry;
    }
    return true;
}

void FakeDialogs::ClearEntries(DialogControlId control) {
    if (Control* c = FindControl(control)) {
        c->entries.clear();
        c->selectedEntry = -1;
    }
}

void FakeDialogs::RemoveEntry(DialogControlId control, int index) {
    Control* c = FindControl(control);
    if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return;
    c->entries.erase(c->entries.begin() + index);
    // Removing the selected entry clears the selection; removing one before it moves it down by
    // one.
    if (c->selectedEntry == index) {
        c->selectedEntry = -1;
    } else if (c->selectedEntry > index) {
        --c->selectedEntry;
    }
}

void FakeDialogs::SetCurrentEntry(DialogControlId control, int index) {
    Control* c = FindControl(control);
    // An index past the end is ignored; a negative index clears the caret and every selection
    // flag.
    if (!c || index >= static_cast<int>(c->entries.size())) return;
    if (index < 0) {
        c->selectedEntry = -1;
        for (Control::Entry& e : c->entries) e.selected = false;
        return;
    }
    c->selectedEntry = index;
    // A combo keeps exactly one flagged entry, the current one; in a list only the caret moves and
    // the flags stay as they are.
    if (c->kind == DialogControlKind::Combo) {
        for (size_t i = 0; i < c->entries.size(); ++i) c->entries[i].selected = static_cast<int>(i) == index;
    }
}

void FakeDialogs::SetEntrySelected(DialogControlId control, int index, bool selected) {
    Control* c = FindControl(control);
    // Single selection flags are kept only for lists; for other kinds the call does nothing.
    if (!c || c->kind != DialogControlKind::List || index < 0 || index >= static_cast<int>(c->entries.size())) return;
    c->entries[index].selected = selected;
}

void FakeDialogs::ClearSelection(DialogControlId control) {
    Control* c = FindControl(control);
    if (!c || c->kind != DialogControlKind::List) return;
    for (Control::Entry& e : c->entries) e.selected = false;
}

bool FakeDialogs::LoadDrawingToTemp(DialogWindowId window) {
    if (!Find(window)) return false;
    const TwipsBox client = ClientBox(window);
    // Each loaded picture gets a fresh handle, so two loads of the same drawing can be told apart.
    temp = {picture_type::kBitmap, client.width, client.height, nextHandle_++};
    return true;
}

bool FakeDialogs::LoadClipboardToTemp() {
    // Without a clipboard picture the call fails and leaves `temp` as it was.
    if (!clipboardPicture) return false;
    temp = *clipboardPicture;
    return true;
}

bool FakeDialogs::LoadDesktopToTemp() {
    // The desktop is played as a 1280 × 1024 pixel bitmap.
    temp = {picture_type::kBitmap, 1280 * kTwipsPerPixel, 1024 * kTwipsPerPixel, nextHandle_++};
    return true;
}

bool FakeDialogs::LoadControlPictureToTemp(DialogControlId control) {
    Control* c = FindControl(control);
    if (!c) return false;
    // The control's picture is copied even when it is empty; the answer tells whether it has a
    // handle.
    temp = c->picture;
    return temp.handle != 0;
}

bool FakeDialogs::LoadPictureFileToTemp(const std::string& path) {
    // Lookup is by the upper-cased path, so keys in pictureFiles must be upper case and any
    // spelling of the path matches. A miss also empties `temp`.
    auto it = pictureFiles.find(UpperCase(path));
    if (it == pictureFiles.end()) {
        temp = {};
        return false;
    }
    temp = it->second;
    return true;
}

bool FakeDialogs::LoadIconFileToTemp(const std::string& path) {
    auto it = pictureFiles.find(UpperCase(path));
    // The file must be known and hold an icon; any other picture type fails as a miss does.
    if (it == pictureFiles.end() || it->second.type != picture_type::kIcon) {
        temp = {};
        return false;
    }
    temp = it->second;
    return true;
}

// --- Menus ---------------------------------------------------------------------------------

namespace {

// Depth-first search through the menu tree; the first node with the number, in top-down order, is
// returned.
FakeDialogs::MenuNode* FindEntry(std::vector<FakeDialogs::MenuNode>& nodes, int entry) {
    for (FakeDialogs::MenuNode& node : nodes) {
        if (node.entry == entry) return &node;
        if (FakeDialogs::MenuNode* inside = FindEntry(node.children, entry)) return inside;
    }
    return nullptr;
}

} // namespace

FakeDialogs::MenuNode* FakeDialogs::MenuEntryOf(DialogWindowId window, int entry) {
    Window* w = Find(window);
    // Only positive entry numbers are searched; zero or less never finds a node.
    return w && entry > 0 ? FindEntry(w->menuBar, entry) : nullptr;
}

void FakeDialogs::ShowMenuBar(DialogWindowId window) {
    if (Window* w = Find(window)) {
        w->menuShown = true;
        w->menuHidden = false;
    }
}

void FakeDialogs::AddTopMenu(DialogWindowId window, const std::string& title) {
    Window* w = Find(window);
    // Top menus are taken only after ShowMenuBar has been called for the window.
    if (!w || !w->menuShown) return;
    MenuNode top;
    top.look.caption = title;
    top.opensSubmenu = true;
    w->menuBar.push_back(top);
}

void FakeDialogs::AddMenuEntry(DialogWindowId window, const MenuPlace& place, int entry, const MenuEntryLook& look,
                               bool opensSubmenu) {
    Window* w = Find(window);
    // Entry numbers must be positive and unique within the window; a repeated number is ignored.
    if (!w || entry <= 0 || MenuEntryOf(window, entry)) return;
    MenuNode* container = nullptr;
    // A nonzero submenuOf places the entry under that entry, which must open a submenu; otherwise
    // topMenu is a 1-based index into the menu bar, so topMenu 2 means menuBar[1].
    if (place.submenuOf != 0) {
        container = MenuEntryOf(window, place.submenuOf);
        if (container && !container->opensSubmenu) container = nullptr;
    } else if (place.topMenu >= 1 && place.topMenu <= static_cast<int>(w->menuBar.size())) {
        container = &w->menuBar[static_cast<size_t>(place.topMenu - 1)];
    }
    // With no fitting container the entry is dropped without notice.
    if (!container) return;
    MenuNode node;
    node.entry = entry;
    node.look = look;
    node.opensSubmenu = opensSubmenu;
    // An entry that opens a submenu, or a separator, is never checked or grayed, and a submenu
    // opener is never a separator.
    if (opensSubmenu || look.separator) node.look.checked = node.look.grayed = false;
    if (opensSubmenu) node.look.separator = false;
    container->children.push_back(node);
}

void FakeDialogs::ChangeMenuEntry(DialogWindowId window, int entry, const MenuEntryLook& look) {
    MenuNode* node = MenuEntryOf(window, entry);
    if (!node) return;
    // A separator cannot be changed; an entry that opens a submenu takes only the new caption.
    if (node->look.separator) return;
    node->look.caption = look.caption;
    if (node->opensSubmenu) return;
    node->look.checked = look.checked;
    node->look.grayed = look.grayed;
}

int FakeDialogs::ShowPopupMenu(DialogWindowId window, const std::vector<MenuEntryLook>& entries) {
    if (!Find(window)) return 0;
    popups.push_back(entries);
    log.push_back("popup " + std::to_string(window));
    // The answer is the chosen entry from onPopup; without a callback it is 0.
    return onPopup ? onPopup(window, entries) : 0;
}

// --- Element and window events ---------------------------------------------------------------

int FakeDialogs::CurrentEntry(DialogControlId control) {
    // Reports the stored caret index as it is, unlike SelectedEntry, which answers -1 for a list
    // without flagged entries.
    Control* c = FindControl(control);
    return c ? c->selectedEntry : -1;
}
void FakeDialogs::SelectText(DialogControlId control, int start, int length) {
    Control* c = FindControl(control);
    if (!c) return;
    const int size = static_cast<int>(c->text.size());
    // Start and length are cut to the text: with text "abcde", start 3 and length 10 select 2
    // characters from index 3.
    c->selectionStart = std::min(start, size);
    c->selectionLength = std::min(length, size - c->selectionStart);
}
void FakeDialogs::PressEntry(DialogControlId control, int index) {
    Control* c = FindControl(control);
    if (!c || index < 0 || index >= static_cast<int>(c->entries.size())) return;
    // Plays a user click: the entry's selection flag flips, the caret moves to it, and the sink
    // gets a Press event.
    c->entries[static_cast<size_t>(index)].selected = !c->entries[static_cast<size_t>(index)].selected;
    c->selectedEntry = index;
    if (sink) sink->ControlEvent(control, DialogEvents::ControlNotice::Press);
}

} // namespace nudge::test
