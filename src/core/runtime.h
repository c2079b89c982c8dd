// All run state of the interpreter in one object: the loaded script, the run-wide values and
// the tables every run shares. One per process in nudge.exe; tests make a fresh one per case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/host.h"
#include "core/run_values.h"
#include "core/statement.h"
#include "core/trace.h"
#include "start/script_header.h"

namespace nudge {

// Thrown by a handler step that fails; the loop ends that handler and goes on.
struct ScriptError {
    std::string what;
};

class Runtime {
public:
    explicit Runtime(Host& host);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Host& host;
    CommandTable commands;
    StatementTrace trace;

    StatementTable statements;
    ScriptHeader header;
    // Temporary files holding the embedded files, numbered like header.embeddedNames.
    std::vector<std::string> extractedFiles{std::string()};

    RunWideValues values;
    RunState runState;
    std::vector<int16_t> callStack;
    std::vector<std::string> eventQueue;
    StatementTable macroTable;

    // Caption of message boxes that bring none of their own.
    std::string appTitle = "nudge.exe-Runtime";
    // Set when a handler step failed; cleared before each statement.
    bool errorPending = false;
    uint32_t randomSeed = 0;

    // Tick of the last time pending window messages ran; see PumpIfDue.
    uint64_t lastPumpTick = 0;
    bool endingProgram = false;

    // Puts every run-wide value back to its value after a fresh run.
    void ResetRunWideValues();
};

} // namespace nudge
