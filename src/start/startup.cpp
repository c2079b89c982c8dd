#include "start/startup.h"

#include "core/execute.h"
#include "core/runtime.h"
#include "core/text.h"
#include "start/end_program.h"
#include "start/loader.h"
#include "vars/params.h"

namespace nudge {

bool StartFromCommandLine(Runtime& rt, const std::string& commandLine) {
    std::string text = Trim(commandLine);
    if (text.empty()) {
        rt.host.ShowMessage("Aufruf nur mit Angabe eines NGS-Skripts!", "nudge.exe-Laufzeitumgebung",
                            mb::kIconStop);
        return false;
    }

    std::string name = TakeQuotedField(text, ' ');
    std::string parameters = text;
    if (name.empty()) {
        name = text;
        parameters.clear();
    }
    if (!name.empty()) {
        const std::string tail = UpperCase(name.size() >= 4 ? name.substr(name.size() - 4) : name);
        if (tail != ".NGS" && tail != ".EXE") name += ".NGS";
    }

    LoadScript(rt, name, 1);
    if (rt.statements.empty()) {
        // Embedded files may have been unpacked even though no statement came with them.
        DeleteExtractedFiles(rt);
        return false;
    }
    rt.header.parameters = Trim(parameters);
    rt.appTitle = rt.header.title;

    int16_t mode = run_mode::kFresh;
    ExecuteStatements(rt, 0, mode);
    return true;
}

} // namespace nudge
