// The execution loop: walks the statement table from a start statement and hands each
// statement's parameter text to the handler of its command code.
#pragma once

#include <cstdint>

namespace nudge {

class Runtime;

// `mode` is one of run_mode::k*; handler and macro runs change it through commands 44 and 45,
// so it is shared with the caller.
void ExecuteStatements(Runtime& rt, int start, int16_t& mode);

// Pending window messages run at most this often while statements execute: reading the tick
// counter is nearly free, looking at the message queue is not (about 40 microseconds under
// Wine), so the loop looks only when this much time has passed.
inline constexpr uint64_t kPumpIntervalMs = 10;

// Lets pending window messages run if kPumpIntervalMs have passed since they last did.
void PumpIfDue(Runtime& rt);
// Lets pending window messages run now; for commands about to block.
void PumpNow(Runtime& rt);

} // namespace nudge
