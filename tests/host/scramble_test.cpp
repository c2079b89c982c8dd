#include <gtest/gtest.h>

#include "start/scramble.h"

namespace nudge::test {
namespace {

std::string AllBytes() {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    return all;
}

TEST(Scramble, EveryByteSurvivesARoundTripInBothVariants) {
    const std::string plain = AllBytes();
    for (char marker : {'@', '\xB3'}) {
        std::string line = ScrambleLine(plain, marker);
        ASSERT_EQ(line.size(), plain.size() + 1);
        EXPECT_EQ(line[0], marker);
        // Control characters stay where they are and nothing else becomes one, so a scrambled
        // line never gains a line break or loses its tab.
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(static_cast<unsigned char>(line[i + 1]) < 32, static_cast<unsigned char>(plain[i]) < 32) << i;
        }
        UnscrambleLine(line);
        EXPECT_EQ(line, plain);
    }
}

TEST(Scramble, KnownLinesDecodeWithTheFormatConstants) {
    struct Case {
        std::string scrambled;
        std::string plain;
    };
    const Case cases[] = {
        {"@\xEC\t\xD7\xB6", "3\tHi"},   // reflection: 287 - c
        {"\xB3|\tgF", "3\tHi"},         // rotation by 112 around 144, then reflection
        {"@ab", "@ab"},                 // fewer than four characters: not scrambled
        {"\xB3xy", "\xB3xy"},
        {"3\tHallo", "3\tHallo"},       // no marker
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string line = c.scrambled;
        UnscrambleLine(line);
        EXPECT_EQ(line, c.plain);
    }
    EXPECT_EQ(ScrambleLine("3\tHi", '@'), cases[0].scrambled);
    EXPECT_EQ(ScrambleLine("3\tHi", '\xB3'), cases[1].scrambled);
}

} // namespace
} // namespace nudge::test
