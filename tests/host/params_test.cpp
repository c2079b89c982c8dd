/*
 * Checks the helpers that cut statement texts: most take a string by reference, return the piece
 * they cut off and leave the remainder in that string, so each table-driven test compares both the
 * result and the text afterwards, under a trace of the input. NextOption works differently,
 * walking an options string with an integer cursor that the caller keeps between calls and that
 * becomes -1 once the walk is over.
 */
#include "vars/params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nudge {
namespace {

// The name is everything before the first '=', the rest everything after it, neither trimmed;
// without any '=' the whole text is the name and the text is left empty.
TEST(TakeResultVariable, SplitsAtFirstEqualsKeepingSpaces) {
    struct Case {
        std::string text, name, rest;
    };
    const Case cases[] = {
        {"Summe=1+2", "Summe", "1+2"},
        {"a=b=c", "a", "b=c"},
        {"ohneGleich", "ohneGleich", ""},
        {" x = 5", " x ", " 5"},
        {"=5", "", "5"},
        {"x=", "x", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(TakeResultVariable(text), c.name);
        EXPECT_EQ(text, c.rest);
    }
}

// The bar before the options is the last one not inside paired single quotes, so "a|b|T'x|y'"
// gives "T'x|y'" and leaves "a|b"; with an odd number of quotes the first bar is taken instead,
// and with no bar the options are empty and the text stays whole.
TEST(TakeOptions, FindsTheSeparatingBar) {
    struct Case {
        std::string text, options, rest;
    };
    const Case cases[] = {
        {"C:\\a.txt", "", "C:\\a.txt"},
        {"C:\\a.txt|Z'3'", "Z'3'", "C:\\a.txt"},
        {"a|b|T'x|y'", "T'x|y'", "a|b"},
        {"a|b|", "", "a|b"},
        {"a|T'x|y'", "T'x|y'", "a"},
        // Odd number of quotes: the first bar separates.
        {"a|b|X'c", "b|X'c", "a"},
        // A single bar separates whatever quotes stand around it.
        {"a'|b", "b", "a'"},
        // Several bars without quotes: the last one separates.
        {"a|b|c", "c", "a|b"},
        // Paired quotes to the left of the last bar do not hide it.
        {"a|T'1'|Z", "Z", "a|T'1'"},
        {"|", "", ""},
        {"||", "", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(TakeOptions(text), c.options);
        EXPECT_EQ(text, c.rest);
    }
}

// Each call cuts at one bar of what the previous call left behind, so the parts come off from the
// right: "Z'1'", then "b", leaving "a".
TEST(TakeOptions, SecondCallTakesTheNextPartFromTheRest) {
    std::string text = "a|b|Z'1'";
    EXPECT_EQ(TakeOptions(text), "Z'1'");
    EXPECT_EQ(TakeOptions(text), "b");
    EXPECT_EQ(text, "a");
}

// Each step upper-cases the letter and moves the cursor past the option and any quoted value; for
// "z'3'T'*.txt' B" the cursor goes 0 to 4, 12, 13 and 14, and the space counts as an option letter
// of its own.
TEST(NextOption, WalksLettersValuesAndPositions) {
    struct Step {
        char letter;
        std::string value;
        int position;
    };
    struct Case {
        std::string options;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"z'3'T'*.txt' B", {{'Z', "3", 4}, {'T', "*.txt", 12}, {' ', "", 13}, {'B', "", 14}}},
        // Missing closing quote: the value runs to the end, the position moves past it.
        {"T'abc", {{'T', "abc", 6}}},
        {"X''", {{'X', "", 3}}},
        {"AA1", {{'A', "", 1}, {'A', "", 2}, {'1', "", 3}}},
        // Upper case follows the Windows-1252 letters: a-umlaut becomes A-umlaut.
        {"\xE4'v'", {{'\xC4', "v", 4}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The walk starts at position 0, and the same Option object is filled again on every call.
        int position = 0;
        Option option;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(NextOption(c.options, position, option));
            EXPECT_EQ(option.letter, c.steps[i].letter);
            EXPECT_EQ(option.value, c.steps[i].value);
            EXPECT_EQ(position, c.steps[i].position);
        }
        // Running out of options returns false and sets the cursor to -1.
        EXPECT_FALSE(NextOption(c.options, position, option));
        EXPECT_EQ(position, -1);
        // A finished walk stays finished.
        EXPECT_FALSE(NextOption(c.options, position, option));
        EXPECT_EQ(position, -1);
    }
}

// The Option is reused between calls, so a letter without a quoted value must clear the value left
// over from the letter before it.
TEST(NextOption, ValueIsClearedForLetterWithoutQuote) {
    const std::string options = "T'x'B";
    int position = 0;
    Option option;
    ASSERT_TRUE(NextOption(options, position, option));
    EXPECT_EQ(option.value, "x");
    ASSERT_TRUE(NextOption(options, position, option));
    EXPECT_EQ(option.letter, 'B');
    EXPECT_EQ(option.value, "");
}

// Unlike NextOption, the letter is matched without upper-casing and anywhere in the text,
// including inside a quoted value such as the 'A' of Anton.
TEST(HasOption, CaseSensitiveAnywhereInTheOptions) {
    struct Case {
        std::string options;
        char letter;
        bool expected;
    };
    const Case cases[] = {
        {"XA", 'A', true},
        {"T'Anton'", 'A', true},
        {"xa", 'A', false},
        {"", 'A', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(HasOption(c.options, c.letter), c.expected);
    }
}

// Each call returns the text before the first separator and removes it together with the
// separator; once no separator is left, the call returns an empty field and leaves the text alone,
// so "f|s|k" gives f, s and "" and leaves "k".
TEST(TakeField, ThreeCallsLeaveTheLastPieceInTheText) {
    struct Case {
        std::string text, separator;
        std::vector<std::string> fields;
        std::string rest;
    };
    const Case cases[] = {
        {"f|s|k|d", "|", {"f", "s", "k"}, "d"},
        {"f|s|k", "|", {"f", "s", ""}, "k"},
        // A substituted value containing the separator splits like a written one.
        {"x|a|b", "|", {"x", "a", ""}, "b"},
        {" f | s ||", "|", {" f ", " s ", ""}, ""},
        {"a::b::c", "::", {"a", "b", ""}, "c"},
        {"", "|", {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        for (const std::string& field : c.fields) EXPECT_EQ(TakeField(text, c.separator), field);
        EXPECT_EQ(text, c.rest);
    }
}

// The head stays in the text and the tail after the first separator is returned; with no
// separator, or an empty one, the tail is empty and the text is unchanged.
TEST(SplitAtSeparator, CutsAtTheFirstSeparator) {
    struct Case {
        std::string text, separator, head, tail;
    };
    const Case cases[] = {
        {"wert|AE", "|", "wert", "AE"},
        {"wert", "|", "wert", ""},
        {"a|b|c", "|", "a", "b|c"},
        {" a | b ", "|", " a ", " b "},
        {"a, b, c", ", ", "a", "b, c"},
        {"|x", "|", "", "x"},
        {"abc", "", "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(SplitAtSeparator(text, c.separator), c.tail);
        EXPECT_EQ(text, c.head);
    }
}

// Quotes count only when one comes before the first separator; separators between a pair of quotes
// are then skipped, and if the quotes never close there is no split point.
TEST(SplitAtSeparatorQuoted, SkipsSeparatorsInsideLeadingQuotes) {
    struct Case {
        std::string text;
        char separator;
        std::string head, tail;
    };
    const Case cases[] = {
        {"\"C:\\Programme\\x y.exe\" /s", ' ', "\"C:\\Programme\\x y.exe\"", "/s"},
        // The first quote stands after the first separator: plain split.
        {"a.exe \"p q\"", ' ', "a.exe", "\"p q\""},
        {"\"a b\" \"c d\" e", ' ', "\"a b\"", "\"c d\" e"},
        // Quote closed and reopened before the split point.
        {"\"a b\"\"c d\" e", ' ', "\"a b\"\"c d\"", "e"},
        // The quotes never close: no split point.
        {"\"a b c", ' ', "\"a b c", ""},
        {"x\"y z\" w", ' ', "x\"y z\"", "w"},
        {"abc", ' ', "abc", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(SplitAtSeparatorQuoted(text, c.separator), c.tail);
        EXPECT_EQ(text, c.head);
    }
}

// A field is returned without its quotes, but when the whole text is one quoted word the result is
// empty and the unquoted word is left as the text; with an unclosed quote nothing is taken.
TEST(TakeQuotedField, TakesCommandLineWordsWithoutTheirQuotes) {
    struct Case {
        std::string text;
        char separator;
        std::string field, rest;
    };
    const Case cases[] = {
        {"\"C:\\mein skript.NGS\" /G marke", ' ', "C:\\mein skript.NGS", "/G marke"},
        {"\"nur ein wort\"", ' ', "", "nur ein wort"},
        {"a b c", ' ', "a", "b c"},
        {"\"a b\" \"c d\"", ' ', "a b", "c d"},
        {"a\"b c\"d e", ' ', "a\"b c\"d", "e"},
        {"\"offen bleibt", ' ', "", "\"offen bleibt"},
        {" x", ' ', "", "x"},
        {"", ' ', "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(TakeQuotedField(text, c.separator), c.field);
        EXPECT_EQ(text, c.rest);
    }
}

// A pair is removed only when the first and last characters are both quotes at different
// positions, so a lone quote stays, and of two pairs only the outer one goes.
TEST(StripEnclosingQuotes, RemovesExactlyOnePair) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"\"x\"", "x"},
        {"\"\"", ""},
        {"\"", "\""},
        {"x\"", "x\""},
        {"\"x", "\"x"},
        {"\"\"x\"\"", "\"x\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripEnclosingQuotes(c.text), c.expected);
    }
}

// Matching is case-sensitive and moves past each replacement, so "aaa" with "aa" gives "Xa"; an
// empty search text leaves the input unchanged.
TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlaps) {
    struct Case {
        std::string text, find, replacement, expected;
    };
    const Case cases[] = {
        {"a\xB6" "b\xB6", "\xB6", "\r\n", "a\r\nb\r\n"},
        {"aaa", "aa", "X", "Xa"},
        // The replacement is not searched again.
        {"aa", "a", "aa", "aaaa"},
        {"Abc abc", "abc", "-", "Abc -"},
        {"abc", "", "X", "abc"},
        {"abc", "abc", "", ""},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected);
    }
}

} // namespace
} // namespace nudge
