// The random-number generator of the expression evaluator's RND function; the loader seeds it
// from the time of day after a script is loaded.
#pragma once

#include <cstdint>
#include <random>

namespace nudge {

class Random {
public:
    void Seed(uint32_t seed) { engine_.seed(seed); }
    // Uniformly distributed in [0, 1).
    double Next() { return std::generate_canonical<double, 53>(engine_); }

private:
    std::mt19937_64 engine_{0};
};

} // namespace nudge
