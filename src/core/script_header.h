// What the header lines of a script hold, and the embedded files it carries.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace nudge {

struct ScriptHeader {
    std::string path;        // located path of the loaded script
    std::string title;       // "^" line; the script path until such a line comes
    std::string password;    // "#" line; the runtime never asks for it
    std::string parameters;  // first "$" line; start-up replaces it with the command line's
    std::string equalsText;  // "=" line
    std::string iText;       // "I" line
    // "V" lines, in the order of the letters C F N K D T V P.
    std::array<std::string, 8> versionInfo;
    // ":" lines in file order, numbered from 1; entry 0 exists and stays empty.
    std::vector<std::string> embeddedNames{std::string()};

    static constexpr char kVersionLetters[] = "CFNKDTVP";
};

} // namespace nudge
