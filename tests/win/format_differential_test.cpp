// Every row of the format conformance table, formatted twice under the user's settings (German
// in the test environment): by the platform's VarFormat (Sunday the first day of the week, the
// week of 1 January the first week) and by our formatter with the Locale the runtime reads from
// the same settings. Wine's oleaut32 differs from Windows in a few places, listed below with
// what Windows does; our formatter follows Windows there (the host tests hold it to Windows'
// texts). A listed row that Wine now writes like us fails, so the list does not outlive the
// difference; the one row where Wine's output changes from run to run is exempt from that.

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "common/format_conformance.h"
#include "platform/win32/user_locale.h"
#include "platform/win32/wide.h"
#include "vars/format.h"

namespace nudge::win32 {
namespace {

using conformance::FormatRow;

struct WineDifference {
    const char* format;
    double value;        // number and date rows
    const char* text;    // text rows
    bool steady = true;  // Wine writes the same wrong text every time
};

const WineDifference kWineDifferences[] = {
    // Numbers written with an exponent of more than one digit: under German settings Wine
    // moves the exponent by the number of integer placeholders and more; Windows writes
    // "1,0000e+27", "4500,0010e+42", "3170,0000e-16", "2100,0000e-17", "1000,1000e-30" and
    // "30401,e-15%", and 123456789012345678 with "0" as "123456789012346000".
    {"0.0000e+0", 100.0001e+25, nullptr},
    {"#000.0000e+0", 450.0001e+43, nullptr},
    {"0000.0000e-0", 0.0317e-11, nullptr},
    {"00##.0000e-0", 0.0021e-11, nullptr},
    {"##00.0000e-0", 1.0001e-27, nullptr},
    {"#####.####e-0%", 3.0401e-13, nullptr},
    {"0", 123456789012345678.0, nullptr},
    // "#" placeholders in an exponent: Wine 8 writes "E13" and "E1568"; Windows writes the
    // exponent's digits, at least one and one for every "0": "2,95653E1", "2,91235E01".
    {"0.#####E-#", 29.565331, nullptr},
    {"0.#####E-###", 29.123456789, nullptr},
    {"0.#####E-#0#0", 29.123456789, nullptr},
    {"0.#####E-0#0#", 29.123456789, nullptr},
    // Rounding to whole numbers: Wine writes 0,5 with "0" as "0"; Windows rounds half away
    // from zero: "1".
    {"0", 0.5, nullptr},
    // A format without integer placeholders: Wine drops the integer digits (","); Windows
    // writes them: "2,".
    {".###############", 2, nullptr},
    // A comma after the last integer placeholder: Wine ignores it; Windows divides by 1000
    // for each: "1.235".
    {"#,##0,", 1234567, nullptr},
    {"#,##0,,", 1234567890, nullptr},
    // Currency: Wine puts the symbol in front ("\x80" "1.234,50"); Windows follows the user's
    // currency pattern: "1.234,50 \x80", "-1.234,50 \x80".
    {"Currency", 1234.5, nullptr},
    {"Currency", -1234.5, nullptr},
    // "ww": Wine counts weeks from Monday whatever the first day asked for; Windows begins
    // them on Sunday: 4 January 2026 is in week 2, 7 January 2023 in week 1.
    {"ww", 46026, nullptr},
    {"ww", 44933, nullptr},
    // "Medium Date": Wine writes the long date; Windows writes "dd-mmm-yy": "24-Dez-26".
    {"Medium Date", conformance::kChristmas, nullptr},
    // "c": Wine writes stray characters after the general date; Windows writes the short date
    // and the long time: "24.12.2026 14:05:09".
    {"c", conformance::kChristmas, nullptr, false},
    // "h AM/PM" in capitals: Wine keeps the 24-hour clock ("14:05 PM"); Windows: "2:05 PM".
    {"h:nn AM/PM", conformance::kChristmas, nullptr},
    // "@": Wine lower-cases the text; Windows keeps its case: "TeStInG".
    {"@", 0, "TeStInG"},
    // "<": Wine lower-cases only A to Z; Windows the umlauts too: "\xE4rger".
    {"<", 0, "\xC4rGer"},
    // "!": Wine ignores it; Windows fills the placeholders from the left: "abc  ".
    {"!@@@@@", 0, "abc"},
    // A number text under a date format: Wine leaves it unchanged; Windows reads it as a day
    // serial: "02:38", "09-06-08".
    {"hh:mm", 0, "39697,11"},
    {"mm-dd-yy", 0, "39697,11"},
};

bool Names(const WineDifference& d, const FormatRow& row) {
    if (std::strcmp(d.format, row.format) != 0) return false;
    return row.input == FormatRow::kText ? d.text != nullptr && std::strcmp(d.text, row.text) == 0
                                         : d.text == nullptr && d.value == row.value;
}

const WineDifference* FindWineDifference(const FormatRow& row) {
    for (const WineDifference& d : kWineDifferences) {
        if (Names(d, row)) return &d;
    }
    return nullptr;
}

struct BstrDeleter {
    void operator()(wchar_t* text) const { ::SysFreeString(text); }
};
using UniqueBstr = std::unique_ptr<wchar_t, BstrDeleter>;

// The platform's result; nullopt when VarFormat fails.
std::optional<std::string> PlatformFormat(const FormatRow& row) {
    VARIANT in;
    ::VariantInit(&in);
    UniqueBstr text;
    switch (row.input) {
    case FormatRow::kNumber:
        in.vt = VT_R8;
        in.dblVal = row.value;
        break;
    case FormatRow::kDate:
        in.vt = VT_DATE;
        in.date = row.value;
        break;
    case FormatRow::kText:
        text.reset(::SysAllocString(Widen(row.text).c_str()));
        in.vt = VT_BSTR;
        in.bstrVal = text.get();
        break;
    }
    std::wstring format = Widen(row.format);
    BSTR out = nullptr;
    const HRESULT result = ::VarFormat(&in, format.data(), 1 /* Sunday */, 1 /* the week of 1 January */, 0, &out);
    const UniqueBstr owned(out);
    if (FAILED(result)) return std::nullopt;
    return Narrow(std::wstring_view(out, ::SysStringLen(out)));
}

std::optional<std::string> OurFormat(const FormatRow& row, const Locale& locale) {
    if (row.input == FormatRow::kText) return FormatValue(row.text, row.format, locale);
    return FormatNumber(row.value, row.format, locale);
}

// What the script sees: the result, or the value unchanged when the format cannot be applied.
std::string Shown(const FormatRow& row, const std::optional<std::string>& result) {
    if (result) return *result;
    return row.input == FormatRow::kText ? row.text : "<unchanged>";
}

TEST(FormatDifferential, WritesWhatThePlatformWritesExceptWhereWineDiffersFromWindows) {
    const Locale locale = ReadUserLocale();
    ASSERT_EQ(locale.decimalSeparator, ',') << "the differential test runs under German settings";
    for (const FormatRow& row : conformance::kFormatRows) {
        const std::string platform = Shown(row, PlatformFormat(row));
        const std::string ours = Shown(row, OurFormat(row, locale));
        testing::Message where;
        where << "format \"" << row.format << "\", value ";
        if (row.input == FormatRow::kText) where << '"' << row.text << '"';
        else where << row.value;
        SCOPED_TRACE(where);
        if (const WineDifference* difference = FindWineDifference(row)) {
            if (difference->steady) {
                EXPECT_NE(ours, platform) << "Wine now writes this like Windows: take the row off the list";
            }
        } else {
            EXPECT_EQ(ours, platform);
        }
    }
}

TEST(FormatDifferential, TheListedDifferencesAreRowsOfTheTable) {
    for (const WineDifference& d : kWineDifferences) {
        bool found = false;
        for (const FormatRow& row : conformance::kFormatRows) found = found || Names(d, row);
        EXPECT_TRUE(found) << d.format;
    }
}

} // namespace
} // namespace nudge::win32
