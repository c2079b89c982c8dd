// Counts the heap allocations the benchmark process makes (operator new of every form), so a
// benchmark can report how many allocations one pass of a loop costs once it runs steadily.
#pragma once

#include <cstdint>

namespace nudge::bench {

// Allocations made since the process started.
uint64_t AllocationCount();

} // namespace nudge::bench
