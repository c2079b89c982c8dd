// The composition of the interpreter: every layer below adds its commands, names and statement
// text here, so that adding a subsystem never touches the engine.
#pragma once

#include "core/runtime.h"

namespace nudge {

// A runtime with every portable subsystem's commands, names and statement text in place:
// what nudge.exe runs and what the tests drive.
class Interpreter : public Runtime {
public:
    explicit Interpreter(Host& host);
};

} // namespace nudge
