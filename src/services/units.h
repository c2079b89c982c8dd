// The units of the lengths scripts give and read.
#pragma once

namespace nudge {

// Twips per millimetre: every length a script gives or reads in millimetres converts with it.
inline constexpr double kTwipsPerMillimetre = 56.692913;

} // namespace nudge
