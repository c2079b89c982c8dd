// The user's number and date conventions, as far as the interpreter needs them. The Win32 layer
// fills it from the user's settings; tests construct German and English ones. Everything that
// writes or reads numbers takes its separators from here, never from the C library's locale.
#pragma once

#include <string>

namespace nudge {

struct Locale {
    char decimalSeparator = ',';
    char thousandsSeparator = '.';
    std::string trueWord = "Wahr";
    std::string falseWord = "Falsch";

    static Locale German() { return Locale{}; }
    static Locale English() { return Locale{'.', ',', "True", "False"}; }
};

} // namespace nudge
