#include "core/runtime.h"

namespace nudge {

Runtime::Runtime(Host& h) : host(h) { RegisterCoreCommands(commands); }

void Runtime::ResetRunWideValues() {
    values = RunWideValues{};
    runState = RunState{};
    callStack.clear();
    macroTable.clear();
}

} // namespace nudge
