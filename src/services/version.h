// The runtime's version, as the /V option announces it and the version system name reports it.
#pragma once

namespace nudge {

inline constexpr const char* kRuntimeVersion = "2.0.12";

} // namespace nudge
