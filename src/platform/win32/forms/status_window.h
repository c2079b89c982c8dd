// The modeless status window "F_Status": a main text, a status line, a blue progress bar and a
// cancel button.
#pragma once

#include "platform/win32/windows_api.h"

#include <functional>
#include <memory>
#include <string>

#include "core/host.h"
#include "platform/win32/forms/form.h"

namespace nudge::win32::forms {

class StatusWindow {
public:
    // `onCancel` runs when the cancel button is pressed (or Escape while the window has the focus).
    StatusWindow(HINSTANCE instance, std::function<void()> onCancel)
        : instance_(instance), onCancel_(std::move(onCancel)) {}

    // Loads the window when needed (centred on the screen), writes into it and shows it.
    void Show(const StatusDisplay& display);
    // Nothing when the window is not loaded.
    void SetStatusLine(const std::string& text);
    void EnableCancel(bool enabled);
    void Unload();
    HWND Handle() const { return form_ ? form_->Handle() : nullptr; }

private:
    void Load();

    HINSTANCE instance_;
    std::function<void()> onCancel_;
    std::unique_ptr<Form> form_;
    // A window unloaded while its own button handler runs; destroyed once that has returned.
    std::unique_ptr<Form> retired_;
    int clicks_ = 0;  // button handlers running
};

} // namespace nudge::win32::forms
