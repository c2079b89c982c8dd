// One script line as the loader stores it, and the table the execution loop walks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nudge {

using CommandCode = int32_t;

struct Statement {
    CommandCode code = 0;
    std::string text;    // parameter text as written in the script, before any substitution
    uint16_t flags = 0;  // bit 0: disabled ("-- " in front of the line)

    static constexpr uint16_t kDisabled = 1;
    bool Disabled() const { return (flags & kDisabled) != 0; }
};

// Statement numbers are indices into this table. A script holds at most 32001 statements
// (numbers 0 to 32000), so every statement number fits the 16-bit values the call stack,
// labels and events keep.
using StatementTable = std::vector<Statement>;

inline constexpr int kMaxStatementNumber = 32000;

} // namespace nudge
