// The scripting object "clNudgeEXE" that script-language code called by command 53 reaches the
// run through: Version, Aufruf, GeheZu and Var. It keeps no state of its own.
#pragma once

#include <string>

#include "core/script_languages.h"

namespace nudge {

class Runtime;

// The runtime's version as the object tells it (the product's runtime gives none; ours names
// the version whose behaviour it keeps).
inline constexpr const char* kScriptingObjectVersion = "2.0.12";

class RunScriptingObject final : public ScriptingObject {
public:
    explicit RunScriptingObject(Runtime& rt) : rt_(rt) {}
    std::string Version() override { return kScriptingObjectVersion; }
    bool Call(const std::string& label) override;
    bool GoTo(const std::string& label) override;
    std::string Variable(const std::string& name) override;
    void SetVariable(const std::string& name, const std::string& value) override;

private:
    Runtime& rt_;
};

// Runs script-language code: the type letter "V" (any case) is VBScript, any other JScript.
// Code of several lines runs the function (empty: "Main") when it holds "Sub " or "Function "
// followed by its name and "(" (any case), else nothing; one line is executed as statements.
// Returns the line of a script error, else 0.
int RunScriptCode(Runtime& rt, char letter, const std::string& code, const std::string& function);

// Where the message about missing script engines sends the user.
inline constexpr const char* kScriptEngineAddress = "https://www.microsoft.com/download/details.aspx?id=1949";

} // namespace nudge
