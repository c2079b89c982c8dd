// The user's number and date conventions, as far as the interpreter needs them. The Win32 layer
// fills it from the user's settings; tests construct German and English ones. Everything that
// writes or reads numbers and dates takes its separators and names from here, never from the C
// library's locale.
#pragma once

#include <array>
#include <string>

namespace nudge {

struct Locale {
    char decimalSeparator = ',';
    char thousandsSeparator = '.';
    // The words of the named formats "True/False", "Yes/No" and "On/Off": OLE Automation's
    // own texts in the user's language, not settings of the locale.
    std::string trueWord = "Wahr";
    std::string falseWord = "Falsch";
    std::string yesWord = "Ja";
    std::string noWord = "Nein";
    std::string onWord = "Ein";
    std::string offWord = "Aus";

    // Separators that the format characters "/" and ":" stand for.
    std::string dateSeparator = ".";
    std::string timeSeparator = ":";
    // Date and time pictures in the Windows notation (d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
    // h hh H HH, m mm, s ss, t tt, 'quoted text').
    std::string shortDatePattern = "dd.MM.yyyy";
    std::string longDatePattern = "dddd, d. MMMM yyyy";
    std::string timePattern = "HH:mm:ss";
    // January first.
    std::array<std::string, 12> monthNames = {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni",
                                              "Juli", "August", "September", "Oktober", "November", "Dezember"};
    std::array<std::string, 12> monthAbbreviations = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Sunday first.
    std::array<std::string, 7> dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    std::array<std::string, 7> dayAbbreviations = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    // Empty under German settings: the 24-hour clock has no designators.
    std::string amDesignator;
    std::string pmDesignator;
    // Currency: the symbol ("\x80" is the euro sign), the Windows codes for where symbol and
    // sign stand (LOCALE_ICURRENCY 0..3, LOCALE_INEGCURR 0..15) and the number of decimals.
    std::string currencySymbol = "\x80";
    int currencyPositivePattern = 3;  // "1,00 \x80"
    int currencyNegativePattern = 8;  // "-1,00 \x80"
    int currencyDigits = 2;

    static Locale German() { return Locale{}; }
    static Locale English() {
        Locale english;
        english.decimalSeparator = '.';
        english.thousandsSeparator = ',';
        english.trueWord = "True";
        english.falseWord = "False";
        english.yesWord = "Yes";
        english.noWord = "No";
        english.onWord = "On";
        english.offWord = "Off";
        english.dateSeparator = "/";
        english.timeSeparator = ":";
        english.shortDatePattern = "M/d/yyyy";
        english.longDatePattern = "dddd, MMMM d, yyyy";
        english.timePattern = "h:mm:ss tt";
        english.monthNames = {"January", "February", "March", "April", "May", "June",
                              "July", "August", "September", "October", "November", "December"};
        english.monthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        english.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        english.dayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        english.amDesignator = "AM";
        english.pmDesignator = "PM";
        english.currencySymbol = "$";
        english.currencyPositivePattern = 0;  // "$1.00"
        english.currencyNegativePattern = 0;  // "($1.00)"
        return english;
    }
};

} // namespace nudge
