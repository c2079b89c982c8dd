// VBScript and JScript through the raw Active Scripting interfaces (a 64-bit process has no
// script control): one engine per call, the scripting object added as "nudgeEXE" with its
// members global, and a site that gives message boxes of the code an owner window.
#pragma once

#include <windows.h>

#include <functional>

#include "core/script_languages.h"

namespace nudge::win32 {

class Win32ScriptLanguages final : public ScriptLanguageAccess {
public:
    // `owner`: the window that the code's message boxes belong to.
    explicit Win32ScriptLanguages(std::function<HWND()> owner) : owner_(std::move(owner)) {}
    ScriptOutcome Run(ScriptLanguage language, const std::string& code, const std::optional<std::string>& function,
                      ScriptingObject& object) override;

private:
    std::function<HWND()> owner_;
};

} // namespace nudge::win32
