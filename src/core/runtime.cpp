/*
 * Builds the runtime from the host's locale, clears run-wide values and tables for a fresh run,
 * and bounds value lengths.
 */
#include "core/runtime.h"

namespace nudge {

Runtime::Runtime(Host& h) : host(h), locale(h.UserLocale()) {}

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
