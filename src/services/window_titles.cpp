/*
 * Upper-cases each title the host offers, matches it against the caller's pattern, and returns the
 * first title that matches.
 */
#include "services/window_titles.h"

#include "core/runtime.h"
#include "core/text.h"
#include "core/wildcard.h"

namespace nudge {

std::string FindWindowByTitle(Runtime& rt, const std::string& upperPattern) {
    return rt.host.FindWindowTitle(
        [&upperPattern](const std::string& title) { return MatchesPattern(UpperCase(title), upperPattern); });
}

} // namespace nudge
