#include <gtest/gtest.h>

#include <string>

#include "vars/condition.h"

namespace nudge::test {
namespace {

struct Case {
    const char* text;
    bool holds;
};

void CheckAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string("condition \"") + c->text + "\"");
        EXPECT_EQ(TestCondition(c->text), c->holds);
    }
}

TEST(ConditionTest, EachOperatorComparesIgnoringCase) {
    const Case cases[] = {
        {"Otto=otto", true},
        {"Otto=Ott", false},
        {"Otto<>Otto", false},
        {"Otto<>Anna", true},
        {"Anna<Otto", true},
        {"Otto<Otto", false},
        {"5<=5", true},
        {"4<=5", true},
        {"6<=5", false},
        {"Otto>anna", true},
        {"anna>Otto", false},
        {"5>=6", false},
        {"6>=6", true},
        {"Otto#O*", true},
        {"Otto#o?t?", true},
        {"Otto#A*", false},
        {"m7#[a-z]#", true},  // the pattern is upper-cased too, so its ranges ignore case
        {"123#[0-9]##", true},
        {"x#", false},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(ConditionTest, TextsCompareByCharacterCode) {
    const Case cases[] = {
        {"10<9", true},
        {"10>9", false},
        {"abc<abcd", true},
        {"\xE4=\xC4", true},   // a-umlaut and A-umlaut are the same letter
        {"\xE4>z", true},      // and sort after Z as unsigned bytes
        {"\xE9<Z", false},
        {"\xDF=SS", false},    // sharp s has no upper case
        {"\xDF=\xDF", true},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

TEST(ConditionTest, OperandsAreTrimmedAndLoseOnePairOfQuotes) {
    const Case cases[] = {
        {"  Otto   =   otto ", true},
        {"\"Otto\"=otto", true},
        {"\" a\"=a", false},        // quotes keep the space
        {"\" a\"=\" A\"", true},
        {"  \"a \"  =\"a \"", true},  // trimmed before the quotes come off
        {"\"\"a\"\"=\"a\"", false},   // only one pair comes off: '"a"' against 'a'
        {"\"=\"", true},            // a lone quote is no pair: both operands are '"'
    };
    CheckAll(std::begin(cases), std::end(cases));
}

// The operator is the first "=", else the first "<", else ">", else "#"; "<" or ">" before an
// "=" and ">" behind a "<" make two-character operators.
TEST(ConditionTest, OperatorIsFoundByPriority) {
    const Case cases[] = {
        {"a<b=a<b", true},    // "=" wins over an earlier "<"
        {"a<>=b", false},     // ">=" with left operand "a<": "A<" does not sort after "B"
        {"a#b>a", true},      // ">" wins over an earlier "#": "A#B" sorts after "A"
        {"a>b<c", true},      // "<" wins over an earlier ">": "A>B" sorts before "C"
        {"=", true},          // two empty operands
        {"=x", false},
        {"<", false},
        {">=", true},
        {"<>", false},
        {"#", true},          // empty text, empty pattern
        {"Otto", false},      // no operator: false
        {"", false},
    };
    CheckAll(std::begin(cases), std::end(cases));
}

} // namespace
} // namespace nudge::test
