/*
 * Builds the status form on demand and fills it from StatusDisplay values. Show loads the form
 * when none exists, then writes the main text, bar percent and position, and shows it modeless.
 * Unload can be reached from inside the cancel button's handler. In that case the form is hidden
 * and parked in retired_ rather than destroyed under its own callback. The next Load frees the
 * parked form once no handler is running.
 */
#include "platform/win32/forms/status_window.h"

namespace nudge::win32::forms {

void StatusWindow::Load() {
    // A form parked during a click is freed only when no button handler is still on the stack.
    if (clicks_ == 0) retired_.reset();
    form_ = std::make_unique<Form>(instance_, "F_Status", 5535, 2055, "Status");
    form_->Add("L_Text", ControlKind::CentredLabel, {60, 60, 5415, 795}, "-");
    form_->Add("L_Status1", ControlKind::Label, {60, 960, 5415, 255});
    // The frame of the bar and the bar in it (a single border, filled in blue from the left).
    form_->Add("Shape1", ControlKind::Bar, {60, 1200, 5415, 255});
    form_->Add("B_Cancel", ControlKind::CancelButton, {60, 1560, 5415, 435}, "&Abbrechen");
    // clicks_ counts the handlers under way, so that an Unload called from onCancel_ hides the
    // form instead of destroying it.
    form_->onClick = [this](const std::string& name) {
        if (name != "B_Cancel" || !onCancel_) return;
        ++clicks_;
        onCancel_();
        --clicks_;
    };
    form_->CentreOnScreen();
}

void StatusWindow::Show(const StatusDisplay& display) {
    if (!form_) Load();
    if (!display.mainText.empty()) form_->SetText("L_Text", display.mainText);
    if (display.percent) form_->SetBarPercent("Shape1", *display.percent);
    // Only a given coordinate moves the window. A missing one keeps the current edge, converted
    // from pixels to twips at the form's DPI: if TwipsPerPixelAt gives 15, a left edge at 100 px
    // stays at 1500 twips.
    if (display.leftTwips || display.topTwips) {
        RECT rect{};
        ::GetWindowRect(form_->Handle(), &rect);
        const double twips = TwipsPerPixelAt(form_->Dpi());
        form_->MoveTwips(display.leftTwips.value_or(rect.left * twips), display.topTwips.value_or(rect.top * twips));
    }
    if (display.disableCancel) form_->SetEnabled("B_Cancel", false);
    form_->ShowModeless();
    // This runs after ShowModeless, and it runs even with an empty status line, which then clears
    // the label.
    SetStatusLine(display.statusLine);
}

void StatusWindow::SetStatusLine(const std::string& text) {
    if (!form_) return;
    form_->SetText("L_Status1", text);
    if (!text.empty()) form_->SetCentred("L_Status1", true);
}

void StatusWindow::EnableCancel(bool enabled) {
    if (form_) form_->SetEnabled("B_Cancel", enabled);
}

void StatusWindow::Unload() {
    if (!form_) return;
    if (clicks_ > 0) {
        form_->Hide();
        retired_ = std::move(form_);
    } else {
        form_.reset();
    }
}

} // namespace nudge::win32::forms
