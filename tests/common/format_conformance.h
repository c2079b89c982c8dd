// The format language at a glance: values, formats and what Windows' VarFormat writes for them
// under German settings (decimal ",", thousands ".", short date dd.MM.yyyy, time HH:mm:ss,
// currency "1,00 \x80"), with Sunday as the first day of the week and the week of 1 January as
// the first week of the year. The host tests check our formatter against the expected texts;
// the Windows differential test formats every row with the platform's VarFormat as well.
#pragma once

namespace nudge::conformance {

struct FormatRow {
    enum Input { kNumber, kDate, kText } input;
    double value;          // kNumber, kDate
    const char* text;      // kText: the value as a script holds it (Windows-1252)
    const char* format;
    const char* expected;  // nullptr: the format cannot be applied and the value stays unchanged
};

constexpr const char* kUnchanged = nullptr;

constexpr FormatRow Number(double value, const char* format, const char* expected) {
    return {FormatRow::kNumber, value, nullptr, format, expected};
}
constexpr FormatRow Date(double serial, const char* format, const char* expected) {
    return {FormatRow::kDate, serial, nullptr, format, expected};
}
constexpr FormatRow Text(const char* text, const char* format, const char* expected) {
    return {FormatRow::kText, 0, text, format, expected};
}

// Thursday, 24 December 2026, 14:05:09.
constexpr double kChristmas = 46380 + (14 * 3600 + 5 * 60 + 9) / 86400.0;
// Monday, 1 January 1900, 12:36:00 and 17:24:00.
constexpr double kNoon1900 = 2.525;
constexpr double kEvening1900 = 2.725;

inline constexpr FormatRow kFormatRows[] = {
    // ----- Wine's conformance tests of VarFormat (they pass on Windows), in German -----------
    Number(1, "", "1"),                                  Number(0, "", "0"),
    Number(1, "General Number", "1"),                    Number(0, "General Number", "0"),
    Number(1, "Percent", "100,00%"),                     Number(0, "Percent", "0,00%"),
    Number(1, "Standard", "1,00"),                       Number(0, "Standard", "0,00"),
    Number(1, "Scientific", "1,00E+00"),                 Number(0, "Scientific", "0,00E+00"),
    Number(1, "True/False", "Wahr"),                     Number(0, "True/False", "Falsch"),
    Number(1, "On/Off", "Ein"),                          Number(0, "On/Off", "Aus"),
    Number(1, "Yes/No", "Ja"),                           Number(0, "Yes/No", "Nein"),
    Number(1, "#", "1"),                                 Number(0, "#", ""),
    Number(1, "##", "1"),                                Number(0, "##", ""),
    Number(1, "#.#", "1,"),                              Number(0, "#.#", ","),
    Number(1, "0", "1"),                                 Number(0, "0", "0"),
    Number(1, "00", "01"),                               Number(0, "00", "00"),
    Number(1, "0.0", "1,0"),                             Number(0, "0.0", "0,0"),
    Number(1, "00\\c\\o\\p\\y", "01copy"),               Number(0, "00\\c\\o\\p\\y", "00copy"),
    Number(1, "\"pos\";\"neg\"", "pos"),                 Number(0, "\"pos\";\"neg\"", "pos"),
    Number(-1, "\"pos\";\"neg\"", "neg"),
    Number(1, "\"pos\";\"neg\";\"zero\"", "pos"),        Number(0, "\"pos\";\"neg\";\"zero\"", "zero"),
    Number(-1, "\"pos\";\"neg\";\"zero\"", "neg"),

    Date(0, "w", "7"),
    Date(kNoon1900, "am/pm", "pm"),                      Date(kNoon1900, "AM/PM", "PM"),
    Date(kNoon1900, "A/P", "P"),                         Date(kNoon1900, "a/p", "p"),
    Date(kNoon1900, "q", "1"),                           Date(kNoon1900, "d", "1"),
    Date(kNoon1900, "dd", "01"),                         Date(kNoon1900, "ddd", "Mo"),
    Date(kNoon1900, "dddd", "Montag"),                   Date(kNoon1900, "mmm", "Jan"),
    Date(kNoon1900, "mmmm", "Januar"),                   Date(kNoon1900, "y", "1"),
    Date(kNoon1900, "yy", "00"),                         Date(kNoon1900, "yyy", "001"),
    Date(kNoon1900, "yyyy", "1900"),
    // "m" and "mm" are minutes right after an hour, the month anywhere else.
    Date(kNoon1900, "dd mm yyyy hh:mm:ss", "01 01 1900 12:36:00"),
    Date(kNoon1900, "dd mm yyyy mm", "01 01 1900 01"),
    Date(kNoon1900, "dd mm yyyy :mm", "01 01 1900 :01"),
    Date(kNoon1900, "dd mm yyyy hh:mm", "01 01 1900 12:36"),
    Date(kNoon1900, "mm mm", "01 01"),
    Date(kNoon1900, "mm :mm:ss", "01 :01:00"),
    Date(kNoon1900, "mm :ss:mm", "01 :00:01"),
    Date(kNoon1900, "hh:mm :ss:mm", "12:36 :00:01"),
    Date(kNoon1900, "hh:dd :mm:mm", "12:01 :01:01"),
    Date(kNoon1900, "dd:hh :mm:mm", "01:12 :36:01"),
    Date(kNoon1900, "hh :mm:mm", "12 :36:01"),
    Date(kNoon1900, "dd :mm:mm", "01 :01:01"),
    Date(kNoon1900, "dd :mm:nn", "01 :01:36"),
    Date(kEvening1900, "hh:nn:ss A/P", "05:24:00 P"),
    Date(40531, "dddd", "Sonntag"),                      Date(40531, "ddd", "So"),
    Date(kNoon1900, "short time", "12:36"),
    Date(kNoon1900, "medium time", "12:36 PM"),
    Date(kNoon1900, "long time", "12:36:00"),

    // Text placeholders: a text that fits stands at the right end; a longer one gives one
    // character to each placeholder from the left and the rest follows at the end.
    Text("testing", "", "testing"),                      Text("testing", "@", "testing"),
    Text("testing", "&", "testing"),                     Text("testing", "\\x@\\x@", "xtxesting"),
    Text("testing", "\\x&\\x&", "xtxesting"),            Text("testing", "@\\x", "txesting"),
    Text("testing", "@@@@@@@@", " testing"),             Text("testing", "@\\x@@@@@@@", " xtesting"),
    Text("testing", "&&&&&&&&", "testing"),              Text("testing", "!&&&&&&&", "testing"),
    Text("testing", "&&&&&&&!", "testing"),              Text("testing", ">&&", "TESTING"),
    Text("testing", "<&&", "testing"),                   Text("testing", "<&>&", "testing"),
    // A number text under a date format is a day serial.
    Text("39697,11", "hh:mm", "02:38"),                  Text("39697,11", "mm-dd-yy", "09-06-08"),
    // Numbers meet a text format as they are written.
    Number(1, "<&>&", "1"),

    // "#" after a "0" writes a digit like the "0"; in the fraction, digits up to the last "0".
    Number(1, "#00000000", "00000001"),                  Number(1, "000###", "000001"),
    Number(1, "#00##00#0", "00000001"),                  Number(1, "1#####0000", "10001"),
    Number(1, "##abcdefghijklmnopqrstuvwxyz", "1abcdefghijklmnopqrstuvwxyz"),
    Number(100000, "#,###,###,###", "100.000"),          Number(1, "0,000,000,000", "0.000.000.001"),
    Number(123456789, "#,#.#", "123.456.789,"),          Number(123456789, "###, ###, ###", "123. 456. 789"),
    Number(1, "#;-#", "1"),                              Number(-1, "#;-#", "-1"),
    Number(1.23456789, "0#.0#0#0#0#0", "01,234567890"),  Number(1.2, "0#.0#0#0#0#0", "01,200000000"),
    Number(9.87654321, "#0.#0#0#0#0#", "9,87654321"),    Number(9.8, "#0.#0#0#0#0#", "9,80000000"),
    Number(0.00000008, "#0.#0#0#0#0#0", "0,0000000800"), Number(0.00010705, "#0.##########", "0,00010705"),
    Number(17, "#0", "17"),                              Number(4711, "#0", "4711"),
    Number(17, "#00", "17"),                             Number(100, "0##", "100"),
    Number(17, "#000", "017"),                           Number(17, "#0.00", "17,00"),
    Number(17, "#0000.00", "0017,00"),                   Number(17, "#.00", "17,00"),
    Number(1.7, "#.00", "1,70"),                         Number(.17, "#.00", ",17"),
    // Digits other than 0 are literal text.
    Number(17, "#3", "173"),                             Number(17, "#33", "1733"),
    Number(17, "#3.33", "173,33"),                       Number(17, "#3333.33", "173333,33"),
    Number(17, "#.33", "17,33"),                         Number(.17, "#.33", ",33"),
    Number(1.7, "#0", "2"),                              Number(1.7, "#.33", "2,33"),
    Number(1.7, "#3", "23"),                             Number(9.9999999, "#0.000000", "10,000000"),
    // Exponents: the mantissa has as many integer digits as the format has integer
    // placeholders; the exponent's digits are written even without placeholders, at least one
    // and one for every "0".
    Number(1.7, "0.0000E-000", "1,7000E000"),            Number(1.7, "0.0000e-1", "1,7000e01"),
    Number(86.936849, "#0.000000000000e-000", "86,936849000000e000"),
    Number(1.73245, "0.0000E+000", "1,7325E+000"),       Number(1.7, "0.0000e+0#", "1,7000e+0"),
    Number(100.0001e+0, "0.0000E+0", "1,0000E+2"),       Number(1000001, "0.0000e+1", "1,0000e+61"),
    Number(100.0001e+25, "0.0000e+0", "1,0000e+27"),     Number(450.0001e+43, "#000.0000e+0", "4500,0010e+42"),
    Number(0.0001e-11, "##00.0000e-0", "1000,0000e-18"), Number(0.0317e-11, "0000.0000e-0", "3170,0000e-16"),
    Number(0.0021e-11, "00##.0000e-0", "2100,0000e-17"), Number(1.0001e-27, "##00.0000e-0", "1000,1000e-30"),
    Number(47.11, ".0000E+0", ",4711E+2"),               Number(3.0401e-13, "#####.####e-0%", "30401,e-15%"),
    Number(29.565331, "0.#####E-#", "2,95653E1"),        Number(29.123456789, "0.#####E-###", "2,91235E1"),
    Number(29.123456789, "0.#####E-#0#0", "2,91235E01"), Number(29.123456789, "0.#####E-0#0#", "2,91235E01"),
    // Rounding half away from zero, on the digits a double holds.
    Number(1.57, "0.00", "1,57"),                        Number(-1.57, "0.00", "-1,57"),
    Number(-1.57, "#.##", "-1,57"),                      Number(-0.1, ".#", "-,1"),
    Number(0.099, "#.#", ",1"),                          Number(0.0999, "#.##", ",1"),
    Number(0.099, "#.##", ",1"),                         Number(0.0099, "#.##", ",01"),
    Number(0.0049, "#.##", ","),                         Number(0.0094, "#.##", ",01"),
    Number(0.00099, "#.##", ","),                        Number(0.0995, "#.##", ",1"),
    Number(8.0995, "#.##", "8,1"),                       Number(0.0994, "#.##", ",1"),
    Number(1.00, "#,##0.00", "1,00"),                    Number(0.0995, "#.###", ",1"),
    Text("6,90", "###,##0.00", "6,90"),                  Text("12-11", "dd-mm", "12-11"),

    // ----- German settings: numbers ---------------------------------------------------------
    Number(1234567.891, "#,##0.00", "1.234.567,89"),     Number(-1234, "#,##0", "-1.234"),
    Number(1234567, "#,##0,", "1.235"),                  Number(1234567890, "#,##0,,", "1.235"),
    Number(0.256, "0%", "26%"),                          Number(0.256, "0.0%", "25,6%"),
    Number(12345, "0.00E+00", "1,23E+04"),               Number(0.00012345, "0.00E-00", "1,23E-04"),
    Number(0, "0.00E+00", "0,00E+00"),                   Number(99999, "0.0E+0", "1,0E+5"),
    Number(1234.5, "Currency", "1.234,50 \x80"),         Number(-1234.5, "Currency", "-1.234,50 \x80"),
    Number(1234.5, "Fixed", "1234,50"),                  Number(-0.125, "Fixed", "-0,13"),
    Number(1234.5, "Standard", "1.234,50"),              Number(0.125, "Percent", "12,50%"),
    Number(1234.5, "Scientific", "1,23E+03"),            Number(-7, "Yes/No", "Ja"),
    Number(2.5, "0", "3"),                               Number(-2.5, "0", "-3"),
    Number(0.5, "0", "1"),                               Number(1.005, "0.00", "1,01"),
    Number(0.15, "0.0", "0,2"),                          Number(0.125, "0.00", "0,13"),
    // A negative value that rounds to zero keeps its sign; the zero section is for 0 itself.
    Number(-0.001, "0.00", "-0,00"),                     Number(-0.001, "#.##", "-,"),
    Number(-0.4, "0;(0)", "(0)"),                        Number(0, "0;(0);\"null\"", "null"),
    Number(-5, "0;;\"null\"", "-5"),                     Number(0.000001, "0.00;;\"null\"", "0,00"),
    // At most 15 significant digits, then zeros.
    Number(1e100, "0", "1" "0000000000" "0000000000" "0000000000" "0000000000" "0000000000"
                           "0000000000" "0000000000" "0000000000" "0000000000" "0000000000"),
    Number(123456789012345678.0, "0", "123456789012346000"),
    Number(0.1, "0.00000000000000000000", "0,10000000000000000000"),
    // Integer digits are written also where the format has no integer placeholder.
    Number(2, ".###############", "2,"),                Number(0.5, ".###############", ",5"),
    Number(1.0 / 3, ".###############", ",333333333333333"),
    Number(1234567890, "(000) 000-0000", "(123) 456-7890"),
    Number(5, "0 \"St\xFC" "ck\"", "5 St\xFC" "ck"),    Number(5, "0\";\"0", "0;5"),

    // ----- German settings: dates and times -------------------------------------------------
    Date(kChristmas, "dd.mm.yyyy hh:nn:ss", "24.12.2026 14:05:09"),
    Date(kChristmas, "dddd, d. mmmm yyyy", "Donnerstag, 24. Dezember 2026"),
    Date(kChristmas, "ddd d mmm yy", "Do 24 Dez 26"),
    Date(kChristmas, "dd/mm/yyyy", "24.12.2026"),
    Date(kChristmas, "ddddd", "24.12.2026"),
    Date(kChristmas, "dddddd", "Donnerstag, 24. Dezember 2026"),
    Date(kChristmas, "ttttt", "14:05:09"),
    Date(kChristmas, "c", "24.12.2026 14:05:09"),
    Date(kChristmas, "hh:mm", "14:05"),                  Date(kChristmas, "mm:ss", "12:09"),
    Date(kChristmas, "h:nn AM/PM", "2:05 PM"),           Date(kChristmas, "h:nn am/pm", "2:05 pm"),
    Date(kChristmas, "h \\U\\h\\r nn", "14 Uhr 05"),     Date(kChristmas, "\"KW\" ww", "KW 52"),
    Date(kChristmas, "w ww q y", "5 52 4 358"),
    Date(kChristmas, "General Date", "24.12.2026 14:05:09"),
    Date(kChristmas, "Long Date", "Donnerstag, 24. Dezember 2026"),
    Date(kChristmas, "Medium Date", "24-Dez-26"),
    Date(kChristmas, "Short Date", "24.12.2026"),
    Date(kChristmas, "Long Time", "14:05:09"),
    Date(kChristmas, "Medium Time", "02:05 PM"),
    Date(kChristmas, "Short Time", "14:05"),
    // Weeks begin on Sunday; the week that holds 1 January is week 1.
    Date(46023, "ww", "1"),   // Thursday 1 January 2026
    Date(46025, "ww", "1"),   // Saturday 3 January 2026
    Date(46026, "ww", "2"),   // Sunday 4 January 2026
    Date(44927, "ww", "1"),   // Sunday 1 January 2023
    Date(44933, "ww", "1"),   // Saturday 7 January 2023
    Date(44934, "ww", "2"),   // Sunday 8 January 2023
    Date(45291, "ww", "53"),  // Sunday 31 December 2023
    Date(45292, "ww", "1"),   // Monday 1 January 2024

    // ----- German settings: values as scripts hold them -------------------------------------
    Text("2,5", "0.00", "2,50"),                         Text("2.5", "0.00", "25,00"),
    Text("-1234,5", "#,##0.00", "-1.234,50"),            Text("1.234.567", "0", "1234567"),
    Text("1e3", "0", "1000"),                            Text("1E+100", "0.0E+00", "1,0E+100"),
    // A date format reads a date first, a number format a number first.
    Text("24.12.2026", "yyyy-mm-dd", "2026-12-24"),      Text("24.12.2026", "0", "24122026"),
    Text("24.12.2026", "Short Date", "24.12.2026"),      Text("2026-12-24", "dddd", "Donnerstag"),
    Text("24.12.2026 14:30", "Short Time", "14:30"),     Text("14:30", "hh \\U\\h\\r nn", "14 Uhr 30"),
    // A text format takes the text as it is.
    Text("1,5", "@", "1,5"),                             Text("123", "@@@@@", "  123"),
    Text("TeStInG", "@", "TeStInG"),                     Text("abc", "!@@@@@", "abc  "),
    Text("abc", "(@@@)", "(abc)"),                       Text("", "@;\"leer\"", "leer"),
    Text("\xC4rGer", "<", "\xE4rger"),                   Text("Stra\xDF" "e", ">", "STRA\xDF" "E"),
    // Formats that do not apply leave the value unchanged.
    Text("abc", "0.00", kUnchanged),                     Text("abc", "dd.mm.yyyy", kUnchanged),
    Text("abc", "Yes/No", kUnchanged),
};

} // namespace nudge::conformance
