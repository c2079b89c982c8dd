#include "vars/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "fake_host.h"
#include "start/interpreter.h"

namespace nudge {
namespace {

using test::FakeHost;

struct Case {
    std::string text;
    double expected;
};

class EvaluateTest : public ::testing::Test {
protected:
    EvaluateTest() { rt.locale = Locale::German(); }

    // Results are compared exactly: every result is rounded to 15 decimals, so the expected
    // value is the double nearest to the decimal the evaluator arrives at.
    void ExpectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE("text: " + c.text);
            const double value = Evaluate(rt, c.text);
            EXPECT_EQ(value, c.expected);
            EXPECT_FALSE(std::signbit(value) && value == 0.0) << "negative zero";
        }
    }

    FakeHost host;
    Interpreter rt{host};
};

TEST_F(EvaluateTest, NumbersAndEmptyTexts) {
    ExpectAll({
        {"", 0}, {"   ", 0}, {"7", 7}, {"-7", -7}, {"  12  ", 12}, {"1.5", 1.5}, {"1,5", 1.5},
        {"-0", 0}, {"+4", 4}, {"abc", 0}, {"12abc", 12}, {"&HFF", 255},
        // Exponent notation reads only when nothing splits it.
        {"1E3", 1000}, {"1E-5", -4},
        {"(5", 5}, {"5)", 5}, {"((5", 0},
        {"1/3", 0.333333333333333}, {"2/3", 0.666666666666667},
    });
}

TEST_F(EvaluateTest, OperatorsGroupAtTheWeakestLeftmostOperator) {
    ExpectAll({
        {"2+3*4", 14}, {"(2+3)*4", 20}, {"10-2-3", 5}, {"10-2+3", 11}, {"2*-3", -6},
        {"5--3", 8}, {"-(0-3)", 3}, {"8/4/2", 4}, {"2^3^2", 512}, {"7\xB0" "4\xB0" "3", 0},
        {"2^-1", 0.5}, {"1 + 2 * 3", 7}, {"5- 3", 2}, {"5 - -3", 8}, {"10 -2 -3", 5},
        {"2*+3+4", 14}, {"5-", 5}, {"5*", 0}, {"-", 0},
        // A comparison splits before the sums on its sides are computed.
        {"1+2=3", -1}, {"1=1+1", 0}, {"2+2>3", -1}, {"1<2=-1", 0},
    });
}

TEST_F(EvaluateTest, OperatorTable) {
    ExpectAll({
        {"7\xB0" "3", 1}, {"-7\xB0" "3", -1}, {"7\xB0" "0", 0}, {"7.6\xB0" "3", 2},
        {"7\\2", 3}, {"-7\\2", -3}, {"7\\0", 0}, {"2.5\\1", 2}, {"3.5\\1", 4},
        {"7/0", 0}, {"0/0", 0},
        {"3>2", -1}, {"2>3", 0}, {"3<2", 0}, {"3<>3", 0}, {"3<>4", -1}, {"3< >4", -1},
        {"3<=3", -1}, {"4<=3", 0}, {"3>=4", 0}, {"3>=3", -1}, {"3=3", -1}, {"3=4", 0},
        {"3!4", -1}, {"3!3", 0},
        {"6&3", 2}, {"6:3", 7}, {"6_3", 5}, {"-1&255", 255}, {"2.5&3", 2},
        // Halves go to the even neighbour before the bit operations.
        {"3.5&7", 4},
    });
}

TEST_F(EvaluateTest, OverflowAndOutOfRangeGiveZero) {
    ExpectAll({
        {"10^400", 0}, {"999999999^99", 0}, {"1E308*10", 0}, {"1E308+1E308", 0},
        {"0-1E308-1E308", 0}, {"1E308/0.5", 0}, {"0^-1", 0}, {"(0-8)^(1/3)", 0},
        {"3000000000&1", 0}, {"1:2147483648", 0}, {"2147483647.5_0", 0},
        {"-2147483648\\-1", 0}, {"-2147483648\xB0-1", 0}, {"-2147483648&-1", -2147483648.0},
        {"1E308", 1e308},
    });
}

TEST_F(EvaluateTest, Functions) {
    ExpectAll({
        {"SIN(30)", 0.499999986491477}, {"sin(90)", 0.999999999999999},
        {"ATN(1)", 45.00000134057508}, {"COS(0)", 1}, {"TAN(0)", 0},
        {"ACS(0)", 90.00000268115016}, {"ASN(0.5)", 30.000000893716724},
        {"INT(2.5)", 2}, {"INT(3.5)", 4}, {"INT(-2.5)", -2}, {"FIX(-2.7)", -2},
        {"FRC(-2.7)", -3}, {"DEC(-2.7)", -0.7}, {"DEC(2.25)", 0.25}, {"SGN(-5)", -1},
        {"SGN(0)", 0}, {"ABS(-3)", 3}, {"NOT(0)", -1}, {"NOT(5)", -6}, {"SQR(16)", 4},
        {"LOG(1)", 0}, {"EXP(0)", 1}, {"LEN(Hallo)", 5}, {"LEN( a b )", 5}, {"LEN()", 0},
        {"ASC(a)", 97}, {"ASC(\xE4)", 228}, {"ASC()", 0},
        {"RGB(255,0,0)", 255}, {"RGB(0,0,255)", 16711680}, {"RGB(300,0,0)", 255},
        {"RGB(1)", 1}, {"RGB(1,2,3,4)", 197121}, {"RGB(0.5,1.5,0)", 512},
        // A name is the three characters right before "(", whatever stands before them; an
        // unknown name stays in the text.
        {"2*SIN(30)", 0.999999972982954}, {"2SIN(30)", 2.499999986491477}, {"ABC(7)", 0},
        {"1+(2)", 3},
        // Values written back into the text are read again by the enclosing expression.
        {"((((1))))", 1}, {"2*(3+(4-1))", 12}, {"10/(3)", 3.333333333333333},
        {"ABS(0-2)*ABS(0-3)", 6}, {"SIN(0)+COS(0)", 1},
    });
}

TEST_F(EvaluateTest, FailingFunctionsLeaveTheInnerValue) {
    ExpectAll({
        {"SQR(-4)", -4}, {"ASN(1)", 1}, {"ACS(-1)", -1}, {"ASN(2)", 2}, {"LOG(0)", 0},
        {"LOG(-1)", -1}, {"EXP(1000)", 1000}, {"INT(3000000000)", 3000000000.0},
        {"NOT(3000000000)", 3000000000.0},
        // RGB components outside 0..32767 fail; the inner text "-1,0,0" then reads as -1.
        {"RGB(-1,0,0)", -1}, {"RGB(40000,0,0)", 40000},
        {"DAT(kein Datum)", 0}, {"TIM(7)", 7},
    });
}

TEST_F(EvaluateTest, CharacterLiterals) {
    ExpectAll({
        {"\"a\"", 65}, {"\"AB\"", 16706}, {"\"\"", 0}, {"\"abcd\"", 4276803}, {"\"abc", 4276803},
        {"\"", 0}, {"\"a\"+1", 66}, {"\"\xE4\"", 196}, {"\"a\"=\"A\"", -1},
        // The literal becomes " 65" before LEN sees its inner text.
        {"LEN(\"a\")", 3}, {"\"(\"", 40}, {"\")\"+1", 42},
    });
}

TEST_F(EvaluateTest, DatesAndTimes) {
    ExpectAll({
        {"DAT(24.12.2023)", 45284}, {"DAT(1.1.1900)", 2}, {"DAT(24.12.2023 18:00)", 45284},
        {"TIM(12:00)", 0.5}, {"TIM(06:00)", 0.25}, {"TIM(24.12.2023)", 0},
        {"DAT(31.12.2023)-DAT(24.12.2023)", 7},
    });
}

TEST_F(EvaluateTest, PixelUnit) {
    host.twipsPerPixel = 15;
    ExpectAll({
        {"100pixel", 26.458333513396994}, {"100 PIXEL", 26.458333513396994},
        {"1+1pixel", 0.52916667026794}, {"pixel", 0},
        // A part that ends in "pixel" converts on its own.
        {"100pixel+1", 27.458333513396994},
        // Only the very end counts, and only once.
        {"100pixel ", 100}, {"\"a\"pixel", 17.197916783708045},
    });
    host.twipsPerPixel = 12;
    ExpectAll({{"100pixel", 21.166666810717594}});
}

TEST_F(EvaluateTest, EnglishSeparators) {
    rt.locale = Locale::English();
    ExpectAll({
        {"1.5", 1.5}, {"1,5", 15}, {"10/4", 2.5}, {"(10/4)*2", 5}, {"(1/2)+(1/2)", 1},
        {"RGB((1/2)+0.5,0,0)", 1}, {"2.5\\1", 2},
    });
    // Under German settings the written-back "0,5" adds a "," that RGB cuts at.
    rt.locale = Locale::German();
    ExpectAll({{"(10/4)*2", 5}, {"RGB((1/2)+0.5,0,0)", 1536}});
}

TEST_F(EvaluateTest, RandomNumbersStayBelowTheLimit) {
    rt.random.Seed(1234);
    bool differ = false;
    double first = Evaluate(rt, "RND(10)");
    for (int i = 0; i < 200; ++i) {
        const double value = Evaluate(rt, "RND(10)");
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 10);
        differ = differ || value != first;
    }
    EXPECT_TRUE(differ);
    EXPECT_EQ(Evaluate(rt, "RND(0)"), 0);
}

std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

TEST_F(EvaluateTest, LongAndDeepTexts) {
    ExpectAll({
        {Repeat("(", 10000) + "1" + Repeat(")", 10000), 1},
        {Repeat("ABS(", 5000) + "0-2" + Repeat(")", 5000), 2},
        {Repeat("(", 10000) + "1/3" + Repeat(")", 10000), 0.333333333333333},
        {"1" + Repeat("+1", 15000), 15001},
        {"1" + Repeat("-1", 15000), -14999},
        {"1" + Repeat("*1", 15000), 1},
        {"2" + Repeat("^1", 15000), 2},
        {"1" + Repeat("*(1)", 7000), 1},
        {Repeat("(", 30000), 0},
        {Repeat(")", 30000), 0},
        {Repeat("1)+(", 7000) + "1", 7001},
        {Repeat("\"", 30001), 0},
        {Repeat("1", 30000), 0},
    });
}

TEST_F(EvaluateTest, ArbitraryTextsGiveFiniteValues) {
    const std::string pieces[] = {"(", ")", "-", "+", "^", "\xB0", "\\", "/", "9", ",", ".",
                                  " ", "\"", "SIN", "RGB", "EXP", "LEN", "<", ">", "=", "pixel"};
    uint32_t state = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i) {
            state = state * 1103515245u + 12345u;
            text += pieces[(state >> 16) % std::size(pieces)];
        }
        SCOPED_TRACE("text: " + text);
        EXPECT_TRUE(std::isfinite(Evaluate(rt, text)));
    }
}

TEST_F(EvaluateTest, EvaluateValue) {
    EXPECT_EQ(EvaluateValue(rt, "", 7), 7);
    EXPECT_EQ(EvaluateValue(rt, "   ", -3), -3);
    EXPECT_EQ(EvaluateValue(rt, "3+4", 7), 7);
    EXPECT_EQ(EvaluateValue(rt, "2*4", 7), 8);
    EXPECT_EQ(EvaluateValue(rt, "\"abc=ABC", 7), -1);
    EXPECT_EQ(EvaluateValue(rt, "\"abc=abd", 7), 0);
    // Without a leading quote the quotes are a character literal.
    EXPECT_EQ(EvaluateValue(rt, " \"a\"", 7), 65);
}

TEST_F(EvaluateTest, ParseColour) {
    struct ColourCase {
        std::string text;
        uint32_t expected;
    };
    const ColourCase cases[] = {
        {"$255", 0xFF}, {"$&HFF0000", 0xFF0000}, {"$16777215", 0xFFFFFF}, {"$16777216", 0},
        {"$-1", 0}, {"$5000000000", 0}, {"$", 0}, {"$2.5", 2}, {"$(1+1)*256", 0x200},
        // &HFF00 is a 16-bit number, -256.
        {"$&HFF00", 0},
        {"W5", 0x050505}, {"w2+3", 0x050505}, {"W", 0}, {"W9999999999", 0},
        {"0", 0x000000}, {"1", 0x800000}, {"2", 0x008000}, {"3", 0x808000}, {"4", 0x000080},
        {"5", 0x800080}, {"6", 0x008080}, {"7", 0xC0C0C0}, {"8", 0x808080}, {"9", 0xFF0000},
        {"10", 0x00FF00}, {"11", 0xFFFF00}, {"12", 0x0000FF}, {"13", 0xFF00FF},
        {"14", 0x00FFFF}, {"15", 0xFFFFFF}, {"16", 0}, {"-1", 0}, {"", 0}, {"2*6", 0x0000FF},
        {"11.5", 0x0000FF}, {"RGB(1,2,3)", 0},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_EQ(ParseColour(rt, c.text), c.expected);
    }
}

} // namespace
} // namespace nudge

namespace nudge {
namespace {

// Whole numbers joined by "+", "-" and "*" are computed by a shortcut; a leading space sends the
// same expression through the general procedure, and both must agree, also where the shortcut
// must give up (15 digits, results at 10^15, operators it does not handle).
TEST(EvaluateShortcutTest, AgreesWithTheGeneralProcedure) {
    FakeHost host;
    Runtime rt{host};
    rt.locale = Locale::German();
    std::vector<std::string> texts = {
        "0", "007", "5+1", "5-1", "1-5", "2-3-4", "2-3*4", "2*3-4", "10-2+3", "0*5+3", "3*0",
        "999999999999999", "1000000000000000", "999999999999999+1", "999999999999999*1",
        "99999999*99999999", "31622776*31622777", "0-999999999999999-1", "5+", "+5", "5++1",
        "5*-1", "5/2", "5^2", "1+2*3-4*5+6", "12345678901234567", "1.5+1", "1,5+1",
    };
    // A deterministic mix of short chains.
    uint32_t seed = 12345;
    const auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 2000; ++i) {
        std::string text = std::to_string(next() % 100000);
        for (uint32_t k = next() % 5; k > 0; --k) {
            text += "+-*"[next() % 3];
            text += std::to_string(next() % (k % 2 == 0 ? 100000u : 10000000u));
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE("text: " + text);
        EXPECT_EQ(Evaluate(rt, text), Evaluate(rt, " " + text));
    }
}

} // namespace
} // namespace nudge
