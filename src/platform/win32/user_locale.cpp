/*
 * Builds a Locale for the interpreter from the current user's Windows settings. It starts from the
 * Locale's own defaults and overwrites each field that GetLocaleInfoW can read. Three helpers each
 * read one setting as a character, a text or a number, and each returns a caller-given fallback
 * when the call fails or yields nothing. A missing setting therefore keeps the default instead of
 * emptying the field. Text goes through Narrow, so any character that Windows-1252 lacks becomes
 * "?".
 */
#include "platform/win32/user_locale.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// Reads a one-character setting such as a separator and returns the first byte of its Windows-1252
// form.
char LocaleChar(LCTYPE type, char fallback) {
    wchar_t buffer[8] = {};
    // The returned count includes the terminating NUL, so 1 means an empty value. 0 means the call
    // failed, which also happens when the value needs more than the 8 characters of the buffer.
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 8) <= 1) return fallback;
    const std::string narrow = Narrow(buffer);
    return narrow.empty() ? fallback : narrow[0];
}

// A text setting of the user's locale; the fallback when it cannot be read.
std::string LocaleText(LCTYPE type, const std::string& fallback) {
    wchar_t buffer[128] = {};
    const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 128);
    if (length <= 1) return fallback;
    // The length counts the NUL, which is dropped: for example, "dd.MM.yyyy" returns 11 and 10
    // characters are converted.
    return Narrow(std::wstring_view(buffer, static_cast<size_t>(length - 1)));
}

// A number setting of the user's locale; the fallback when it cannot be read.
int LocaleNumber(LCTYPE type, int fallback) {
    DWORD value = 0;
    // With LOCALE_RETURN_NUMBER the value arrives as a DWORD in the buffer. The buffer's size is
    // given in wchar_t units, so 4 bytes count as 2.
    const int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                                        sizeof value / sizeof(wchar_t));
    return length > 0 ? static_cast<int>(value) : fallback;
}

} // namespace

Locale ReadUserLocale() {
    Locale locale;
    locale.decimalSeparator = LocaleChar(LOCALE_SDECIMAL, '.');
    locale.thousandsSeparator = LocaleChar(LOCALE_STHOUSAND, ',');
    // The truth words and those of "Yes/No" and "On/Off" are OLE Automation's texts in the
    // user's language; the German ones are the Locale's defaults.
    if (PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())) != LANG_GERMAN) {
        const Locale english = Locale::English();
        locale.trueWord = english.trueWord;
        locale.falseWord = english.falseWord;
        locale.yesWord = english.yesWord;
        locale.noWord = english.noWord;
        locale.onWord = english.onWord;
        locale.offWord = english.offWord;
    }

    // Each field passes its current value, which is the Locale's default, as the fallback.
    locale.dateSeparator = LocaleText(LOCALE_SDATE, locale.dateSeparator);
    locale.timeSeparator = LocaleText(LOCALE_STIME, locale.timeSeparator);
    locale.shortDatePattern = LocaleText(LOCALE_SSHORTDATE, locale.shortDatePattern);
    locale.longDatePattern = LocaleText(LOCALE_SLONGDATE, locale.longDatePattern);
    locale.timePattern = LocaleText(LOCALE_STIMEFORMAT, locale.timePattern);
    static constexpr LCTYPE kMonthNames[12] = {
        LOCALE_SMONTHNAME1, LOCALE_SMONTHNAME2, LOCALE_SMONTHNAME3, LOCALE_SMONTHNAME4,
        LOCALE_SMONTHNAME5, LOCALE_SMONTHNAME6, LOCALE_SMONTHNAME7, LOCALE_SMONTHNAME8,
        LOCALE_SMONTHNAME9, LOCALE_SMONTHNAME10, LOCALE_SMONTHNAME11, LOCALE_SMONTHNAME12};
    static constexpr LCTYPE kMonthAbbreviations[12] = {
        LOCALE_SABBREVMONTHNAME1, LOCALE_SABBREVMONTHNAME2, LOCALE_SABBREVMONTHNAME3, LOCALE_SABBREVMONTHNAME4,
        LOCALE_SABBREVMONTHNAME5, LOCALE_SABBREVMONTHNAME6, LOCALE_SABBREVMONTHNAME7, LOCALE_SABBREVMONTHNAME8,
        LOCALE_SABBREVMONTHNAME9, LOCALE_SABBREVMONTHNAME10, LOCALE_SABBREVMONTHNAME11, LOCALE_SABBREVMONTHNAME12};
    for (size_t m = 0; m < 12; ++m) {
        locale.monthNames[m] = LocaleText(kMonthNames[m], locale.monthNames[m]);
        locale.monthAbbreviations[m] = LocaleText(kMonthAbbreviations[m], locale.monthAbbreviations[m]);
    }
    // Windows numbers the days from Monday (LOCALE_SDAYNAME1); the Locale from Sunday.
    static constexpr LCTYPE kDayNames[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                                            LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
    static constexpr LCTYPE kDayAbbreviations[7] = {
        LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2, LOCALE_SABBREVDAYNAME3,
        LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5, LOCALE_SABBREVDAYNAME6};
    for (size_t d = 0; d < 7; ++d) {
        locale.dayNames[d] = LocaleText(kDayNames[d], locale.dayNames[d]);
        locale.dayAbbreviations[d] = LocaleText(kDayAbbreviations[d], locale.dayAbbreviations[d]);
    }
    // Empty designators are valid (24-hour locales): no fallback for them.
    locale.amDesignator = LocaleText(LOCALE_S1159, "");
    locale.pmDesignator = LocaleText(LOCALE_S2359, "");
    locale.currencySymbol = LocaleText(LOCALE_SCURRENCY, locale.currencySymbol);
    // These are Windows' own numeric codes for the currency layout, passed on as read.
    locale.currencyPositivePattern = LocaleNumber(LOCALE_ICURRENCY, locale.currencyPositivePattern);
    locale.currencyNegativePattern = LocaleNumber(LOCALE_INEGCURR, locale.currencyNegativePattern);
    locale.currencyDigits = LocaleNumber(LOCALE_ICURRDIGITS, locale.currencyDigits);
    return locale;
}

} // namespace nudge::win32
