// Bounds that keep one statement from taking all of the machine's memory. Scripts of this kind
// handle kilobytes to megabytes; a value or a read beyond these bounds is a runaway (a loop that
// doubles a text, a read of a whole disk image), and the statement fails instead of taking the
// machine down with it.
#pragma once

#include <cstddef>

namespace nudge {

// The longest text one value may hold: a variable, an expanded parameter text, the result of a
// read. The run-time copy of this bound is Runtime::maxValueLength (tests lower it).
inline constexpr size_t kMaxValueLength = 256u * 1024u * 1024u;

// The platform's description of running out of memory, which a statement that would pass the
// bound fails with (through the error state, as every failing step does).
inline constexpr const char* kOutOfMemoryText = "Nicht gen\xFCgend Speicher";

} // namespace nudge
