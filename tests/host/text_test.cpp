#include <gtest/gtest.h>

#include "core/path_text.h"
#include "core/text.h"

namespace nudge::test {
namespace {

TEST(Text, GermanCaseRules) {
    EXPECT_EQ(UpperCase("stra\xDF" "e \xE4\xF6\xFC \x9A\x9C\x9E\xFF \xE9\xE0"), "STRA\xDF" "E \xC4\xD6\xDC \x8A\x8C\x8E\x9F \xC9\xC0");
    EXPECT_EQ(LowerCase("\xC4\xD6\xDC ABC \xD7"), "\xE4\xF6\xFC abc \xD7");  // the multiplication sign is no letter
    EXPECT_EQ(UpperCase("\xF7 1|{"), "\xF7 1|{");
    EXPECT_TRUE(EqualsNoCase("Gr\xFC\xDF" "e", "GR\xDC\xDF" "E"));
    EXPECT_FALSE(EqualsNoCase("Gr\xFC" "sse", "GR\xDC\xDF" "E"));
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only spaces are trimmed
    EXPECT_EQ(Trim("   "), "");
}

TEST(PathText, TrailingBackslashAndSplit) {
    EXPECT_EQ(EnsureTrailingBackslash(""), "\\");
    EXPECT_EQ(EnsureTrailingBackslash("C:\\A"), "C:\\A\\");
    EXPECT_EQ(EnsureTrailingBackslash("C:\\A\\"), "C:\\A\\");
    struct Case {
        std::string path, directory, name;
    };
    const Case cases[] = {
        {"C:\\A\\B.TXT", "C:\\A\\", "B.TXT"},
        {"C:B.TXT", "C:", "B.TXT"},
        {"B.TXT", "", "B.TXT"},
        {"\\\\server\\share\\x", "\\\\server\\share\\", "x"},
        {"C:\\A\\", "C:\\A\\", ""},
    };
    for (const Case& c : cases) {
        const auto split = SplitDirectoryAndName(c.path);
        EXPECT_EQ(split.directory, c.directory) << c.path;
        EXPECT_EQ(split.name, c.name) << c.path;
    }
}

} // namespace
} // namespace nudge::test
