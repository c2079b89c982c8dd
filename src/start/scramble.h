// Per-line scrambling of script files. A scrambled line starts with a marker character:
//   "@"  every character c (code 32 and above) is stored as kReflection - c;
//   "³"  the reflected code is additionally rotated: codes 32..143 and 144..255 swap halves.
// Codes 0..31 (tab included) are stored unchanged. With these constants both steps map the
// codes 32..255 onto themselves, so a scrambled line never holds a line break and every line
// survives a round trip.
#pragma once

#include <string>

namespace nudge {

namespace scramble {
inline constexpr int kReflection = 287;        // 32 + 255
inline constexpr int kRotationStep = 112;      // half of the 224 codes 32..255
inline constexpr int kRotationThreshold = 144; // 32 + kRotationStep
inline constexpr char kReflectMarker = '@';
inline constexpr char kRotateMarker = '\xB3';
} // namespace scramble

// Undoes the scrambling of one line in place; lines of fewer than four characters and lines
// without a marker stay unchanged.
void UnscrambleLine(std::string& line);

// The editor's side: scrambles a line with the given marker ("@" or "³"). Used by the
// developer tool that makes scrambled scripts and by tests.
std::string ScrambleLine(const std::string& line, char marker);

} // namespace nudge
