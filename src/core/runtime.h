// All run state of the interpreter in one object: the loaded script, the run-wide values and
// the tables every run shares. One per process in nudge.exe; tests make a fresh one per case.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <variant>
#include <unordered_map>
#include <vector>

#include "core/command_table.h"
#include "core/host.h"
#include "core/limits.h"
#include "core/locale.h"
#include "core/name_chain.h"
#include "core/random.h"
#include "core/run_values.h"
#include "core/script_header.h"
#include "core/statement.h"
#include "core/statement_text.h"
#include "core/trace.h"
#include "core/variable_table.h"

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
    // Makes the text each statement's handler receives; none: the text as written.
    std::unique_ptr<StatementText> statementText;

    StatementTable statements;
    ScriptHeader header;
    // Temporary files holding the embedded files, numbered like header.embeddedNames.
    std::vector<std::string> extractedFiles{std::string()};

    // The user's number and date conventions, read once at start.
    Locale locale;
    Random random;

    VariableTable variables;
    // The save slot of command 55; empty when nothing is saved.
    std::vector<VariableRow> savedVariables;
    NameChain names;

    RunWideValues values;
    RunState runState;
    std::vector<int16_t> callStack;
    std::vector<std::string> eventQueue;
    StatementTable macroTable;

    // Caption of message boxes that bring none of their own.
    std::string appTitle = "nudge.exe-Runtime";
    // Set when a handler step failed; cleared before each statement. errorText describes it
    // (the system's text for a failing platform call).
    bool errorPending = false;
    std::string errorText;
    // The longest value a statement may make (kMaxValueLength; tests set a smaller one).
    size_t maxValueLength = kMaxValueLength;
    uint32_t randomSeed = 0;

    // Set while RaiseEvent runs a handler.
    bool handlerActive = false;
    // The requests the one-shot timer carries out next (see PostDeferred): an event name, and
    // the start of a fresh run.
    std::optional<std::string> deferred;
    std::optional<int> freshStart;
    // Moves on whenever a pending fresh run gives up the runs under way; a run that sees it
    // change stops where it is and leaves the call stack alone, which belongs to the new run.
    uint32_t runGeneration = 0;

    // Clean-up steps of subsystems that hold something outside the process; program end calls
    // each that is set, in its place among the other steps.
    struct EndHooks {
        std::function<void()> removeTaskbarIcon;
        std::function<void()> stopSound;
        std::function<void()> endPrintJob;
        std::function<void()> closeSerialPort;
        std::function<void()> releaseOleObject;
    } endHooks;
    // The temporary file handed out by "TEMPDATEI"; deleted at program end.
    std::string tempDateiFile;

    // Interval jumps: the raw text of the statement that requested them and the interval.
    struct IntervalJump {
        std::string text;
        int milliseconds = 1000;
        bool on = false;
    } interval;

    // Label name (upper case) -> first enabled label statement; rebuilt when the table changes.
    struct LabelCache {
        const Statement* table = nullptr;
        size_t count = 0;
        std::unordered_map<std::string, int> labels;
    } labelCache;

    // Tick of the last time pending window messages ran; see PumpIfDue.
    uint64_t lastPumpTick = 0;
    bool endingProgram = false;

    // The latest wait (command 31): its statement and its raw condition text (empty for a
    // pause), which WaitTick tests.
    struct Wait {
        int statement = 0;
        std::string condition;
    } wait;

    // A message box; an empty caption means the application title.
    int Message(const std::string& text, const std::string& caption, unsigned style) {
        return host.ShowMessage(text, caption.empty() ? appTitle : caption, style);
    }

    // Puts every run-wide value back to its value after a fresh run.
    void ResetRunWideValues();

    // Run-wide state that a subsystem keeps for itself: one object of each type T, made
    // (value-initialised) on first use and kept as long as the runtime; a fresh run does not
    // reset it. The runtime knows nothing of the types.
    template <class T>
    T& State() {
        std::unique_ptr<StateHolder>& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<HeldState<T>>();
        return static_cast<HeldState<T>&>(*slot).value;
    }

private:
    struct StateHolder {
        virtual ~StateHolder() = default;
    };
    template <class T>
    struct HeldState : StateHolder {
        T value{};
    };
    std::unordered_map<std::type_index, std::unique_ptr<StateHolder>> states_;
};

// Throws ScriptError with kOutOfMemoryText when a value of `length` characters would pass the
// run's bound; called before such a value is built, so the memory is never taken.
void CheckValueLength(const Runtime& rt, size_t length);

} // namespace nudge
