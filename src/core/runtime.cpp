#include "core/runtime.h"

#include "vars/name_groups.h"
#include "vars/system_names.h"

namespace nudge {

Runtime::Runtime(Host& h) : host(h), locale(h.UserLocale()) {
    RegisterCoreCommands(commands);
    RegisterNameGroups(names);
    RegisterSystemNames(names);
}

void Runtime::ResetRunWideValues() {
    values = RunWideValues{};
    runState = RunState{};
    callStack.clear();
    macroTable.clear();
}

void CheckValueLength(const Runtime& rt, size_t length) {
    if (length > rt.maxValueLength) throw ScriptError{kOutOfMemoryText};
}

} // namespace nudge
