// The clipboard, open for the length of a scope.
#pragma once

#include "platform/win32/windows_api.h"

namespace nudge::win32 {

class ClipboardScope {
public:
    // Another program may hold the clipboard for a moment (a clipboard viewer reading what
    // changed): a few short tries, never a hang. One try for a caller that must not wait.
    explicit ClipboardScope(int attempts = 10) {
        for (int attempt = 0; attempt < attempts && !open_; ++attempt) {
            if (attempt > 0) ::Sleep(20);
            open_ = ::OpenClipboard(nullptr) != FALSE;
        }
    }
    ~ClipboardScope() {
        if (open_) ::CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

} // namespace nudge::win32
