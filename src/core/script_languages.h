// Code in VBScript or JScript, run by the platform's script engines with the scripting object
// (registered as "nudgeEXE", its members also global) through which the code reaches back into
// the run. Texts are Windows-1252.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nudge {

// The scripting object's members as the engines call them; the portable rules implement it.
class ScriptingObject {
public:
    virtual ~ScriptingObject() = default;
    virtual std::string Version() = 0;
    // Aufruf: runs the label as an event handler; always false.
    virtual bool Call(const std::string& label) = 0;
    // GeheZu: a fresh run at the label once window messages run; false when there is none.
    virtual bool GoTo(const std::string& label) = 0;
    virtual std::string Variable(const std::string& name) = 0;
    virtual void SetVariable(const std::string& name, const std::string& value) = 0;
};

enum class ScriptLanguage { VBScript, JScript };

struct ScriptOutcome {
    enum class Kind { Done, NoEngine, Failed } kind = Kind::Done;
    uint32_t code = 0;         // the error's number (0: none)
    std::string description;   // the error's text; the platform supplies one when the engine gave none
    int line = 0;              // counted from 1
    int column = 0;            // counted from 1
};

class ScriptLanguageAccess {
public:
    virtual ~ScriptLanguageAccess() = default;
    // A fresh engine for one call: with `function`, the code is added and the function (without
    // arguments) run; without, the code is executed as statements. The engine is closed after.
    virtual ScriptOutcome Run(ScriptLanguage language, const std::string& code,
                              const std::optional<std::string>& function, ScriptingObject& object) = 0;
};

} // namespace nudge
