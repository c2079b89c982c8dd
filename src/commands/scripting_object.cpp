/*
 * Connects script-language code run by command 53 to the running script. RunScriptCode picks
 * VBScript or JScript from the type letter, decides whether to run one named function or execute
 * the code as statements, and hands the code with a RunScriptingObject to the host's script
 * engines. Calls from the script come back through that object: labels are queued as events or
 * posted as deferred jumps, and variables are read and written in the runtime.
 */
#include "commands/scripting_object.h"

#include "core/events.h"
#include "core/labels.h"
#include "core/runtime.h"
#include "core/text.h"
#include "vars/variables.h"

namespace nudge {

bool RunScriptingObject::Call(const std::string& label) {
    // The label is only queued to run later, so the script never learns whether it exists; the
    // result is false every time.
    RaiseEvent(rt_, label, EventKind::Queued);
    return false;
}

bool RunScriptingObject::GoTo(const std::string& label) {
    const int n = FindLabel(rt_, label);
    if (n < 0) return false;
    // A found label is posted as a deferred jump and is not run from inside the engine call.
    PostDeferred(rt_, n);
    return true;
}

std::string RunScriptingObject::Variable(const std::string& name) { return GetVariable(rt_, name); }

void RunScriptingObject::SetVariable(const std::string& name, const std::string& value) {
    try {
        nudge::SetVariable(rt_, name, value);
    } catch (const ScriptError&) {
        // A settable name that refused the value: nothing is stored, as with command 22.
    }
}

int RunScriptCode(Runtime& rt, char letter, const std::string& code, const std::string& function) {
    const ScriptLanguage language =
        (letter == 'V' || letter == 'v') ? ScriptLanguage::VBScript : ScriptLanguage::JScript;
    std::optional<std::string> run;
    // Only a CR LF pair makes the code several lines; with function "" the check looks for "SUB
    // MAIN(" or "FUNCTION MAIN(" in the upper-cased code.
    if (code.find("\r\n") != std::string::npos) {
        const std::string name = function.empty() ? std::string("Main") : function;
        const std::string upper = UpperCase(code);
        const std::string upperName = UpperCase(name);
        // JScript names its functions with "function", so that form counts as well.
        if (upper.find("SUB " + upperName + "(") == std::string::npos &&
            upper.find("FUNCTION " + upperName + "(") == std::string::npos) {
            return 0;
        }
        run = name;
    }
    RunScriptingObject object(rt);
    const ScriptOutcome outcome = rt.host.ScriptLanguages().Run(language, code, run, object);
    switch (outcome.kind) {
    case ScriptOutcome::Kind::Done:
        return 0;
    case ScriptOutcome::Kind::NoEngine:
        rt.host.ShowMessage(std::string("Die gew\xFCnscht Skriptsprache steht nicht zur Verf\xFCgung!\r\n\r\n"
                                        "Bitte installieren Sie das Microsoft ScriptControl. Infos unter:\r\n") +
                                kScriptEngineAddress,
                            "Fehler", mb::kIconStop);
        return 0;
    case ScriptOutcome::Kind::Failed:
        break;
    }
    // A failure whose code is 0 counts as no error and shows nothing.
    if (outcome.code == 0) return 0;
    rt.host.ShowMessage(outcome.description + "\r\nZeile " + std::to_string(outcome.line) + ", Spalte " +
                            std::to_string(outcome.column),
                        "Fehler im Skript", mb::kIconStop);
    return outcome.line;
}

} // namespace nudge
