// ngs check: what can be seen in a script before it runs. Works on the statement table the loader
// would build (header lines, disabled statements and the old code 9 as the loader reads them)
// and pairs blocks and loops the way the execution loop does. It cannot see what is decided at
// run time: labels and names built from variables ("[...]") are passed over, and events that
// reach labels from windows, timers or other scripts are not followed.
#pragma once

#include <string>
#include <vector>

#include "ngs/script_image.h"

namespace nudge::author {

struct Finding {
    bool error = false;  // an error, else a warning
    int line = 0;        // line in the file (script or source)
    int statement = -1;  // statement number, -1 for none
    std::string message; // German, UTF-8
};

// The findings of a script, in statement order. `firstLine` is the file line of image.lines[0].
std::vector<Finding> CheckScript(const ScriptImage& image, int firstLine);

// One finding as a line for the user: "FILE:LINE: Fehler: Anweisung N: message".
std::string FormatFinding(const std::string& file, const Finding& finding);

} // namespace nudge::author
