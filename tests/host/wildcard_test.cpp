#include <gtest/gtest.h>

#include <string>

#include "core/wildcard.h"

namespace nudge::test {
namespace {

struct Case {
    const char* text;
    const char* pattern;
    bool matches;
};

void CheckAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string("text \"") + c->text + "\" pattern \"" + c->pattern + "\"");
        EXPECT_EQ(MatchesPattern(c->text, c->pattern), c->matches);
    }
}

TEST(WildcardTest, SingleCharacterWildcardsAndStars) {
    const Case cases[] = {
        {"abc", "abc", true},
        {"abc", "abC", false},  // exact case: callers upper-case both sides
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"", "", true},
        {"", "*", true},
        {"", "?", false},
        {"a", "", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"aBBBa", "a*a", true},
        {"aBBBa", "a*b", false},
        {"abc", "*", true},
        {"abc", "*c", true},
        {"abc", "*b", false},
        {"abd", "a**d", true},
        {"abcbd", "a*b*d", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "*sip*", true},
        {"mississipp", "*ppi", false},
        {"BAT123khg", "B?T*", true},
        {"CAT123khg", "B?T*", false},
        {"a2a", "a#a", true},
        {"aXa", "a#a", false},
        {"#", "#", false},  // "#" wants a digit, not itself
        {"12", "##", true},
        {"a]", "a]", true},  // "]" outside a list stands for itself
        {"!", "!", true},
        {"\xE4", "?", true},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(WildcardTest, BracketLists) {
    const Case cases[] = {
        {"F", "[A-Z]", true},
        {"f", "[A-Z]", false},
        {"F", "[!A-Z]", false},
        {"f", "[!A-Z]", true},
        {"aM5b", "a[L-P]#[!c-e]", true},
        {"aM5d", "a[L-P]#[!c-e]", false},
        {"7", "[a-zA-Z0-9]", true},
        {"_", "[a-zA-Z0-9]", false},
        {"x", "[xyz]", true},
        {"w", "[xyz]", false},
        // Wildcard characters inside a list stand for themselves.
        {"*", "[*]", true},
        {"x", "[*]", false},
        {"?", "[?]", true},
        {"#", "[#]", true},
        {"[", "[[]", true},
        // "-" first (after "!") or last stands for itself.
        {"-", "[-a]", true},
        {"-", "[a-]", true},
        {"b", "[a-]", false},
        {"-", "[!-a]", false},
        // "!" is a negation only at the start.
        {"!", "[a!]", true},
        // A range is a range of byte values, so Windows-1252 letters sort above ASCII.
        {"\xE4", "[\xE0-\xFF]", true},
        {"\xE4", "[a-z]", false},
        {"\xFF", "[!a]", true},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

// Patterns the classic operator rejects with an error; here each has a fixed meaning.
TEST(WildcardTest, MalformedPatternsNeverFail) {
    const Case cases[] = {
        // "[" without a "]" behind it stands for itself.
        {"[a", "[a", true},
        {"a", "[a", false},
        {"x[ab", "?[ab", true},
        {"ab[", "*[", true},
        {"[!", "[!", true},
        // "[]" matches no character.
        {"ab", "a[]b", true},
        {"a", "a[]", true},
        {"", "[]", true},
        {"x", "[]", false},
        // "[!]" is any one character.
        {"!", "[!]", true},
        {"z", "[!]", true},
        {"", "[!]", false},
        // A range written downwards contains nothing.
        {"M", "[Z-A]", false},
        {"Z", "[Z-A]", false},
        {"M", "[!Z-A]", true},
        // The first "]" closes the list, so "[]]" is "[]" and then a "]".
        {"]", "[]]", true},
        {"]]", "[]]", false},
        {"a]", "[a]]", true},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

// A matcher that backtracks over every star takes exponential time here; the answer must come
// from one pass per star position.
TEST(WildcardTest, ManyStarsOnALongText) {
    const std::string text(20000, 'a');
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "*a";
    EXPECT_FALSE(MatchesPattern(text, pattern + "*b"));
    EXPECT_TRUE(MatchesPattern(text + "b", pattern + "*b"));
    EXPECT_FALSE(MatchesPattern(text, "*[!a]*[!a]*"));
    EXPECT_TRUE(MatchesPattern(text, "*" + std::string(39, '?') + "a"));

    std::string unclosed;
    for (int i = 0; i < 5000; ++i) unclosed += "*[";
    EXPECT_FALSE(MatchesPattern(text, unclosed));
    EXPECT_TRUE(MatchesPattern(std::string(5000, '['), unclosed));
}

} // namespace
} // namespace nudge::test
