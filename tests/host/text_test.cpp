/*
 * Checks the text helpers against fixed cases: case mapping, case-insensitive comparison and space
 * trimming on single-byte text, adding a trailing backslash to Windows paths and splitting them,
 * and converting UTF-8 to Windows-1252 and single bytes to code points and back.
 */
#include <gtest/gtest.h>

#include "core/cp1252.h"
#include "core/path_text.h"
#include "core/text.h"

namespace nudge::test {
namespace {

TEST(Text, GermanCaseRules) {
    EXPECT_EQ(UpperCase("stra\xDF" "e \xE4\xF6\xFC \x9A\x9C\x9E\xFF \xE9\xE0"), "STRA\xDF" "E \xC4\xD6\xDC \x8A\x8C\x8E\x9F \xC9\xC0");
    EXPECT_EQ(LowerCase("\xC4\xD6\xDC ABC \xD7"), "\xE4\xF6\xFC abc \xD7");  // the multiplication sign is no letter
    EXPECT_EQ(UpperCase("\xF7 1|{"), "\xF7 1|{");
    EXPECT_TRUE(EqualsNoCase("Gr\xFC\xDF" "e", "GR\xDC\xDF" "E"));
    // A spelling of different length does not match here.
    EXPECT_FALSE(EqualsNoCase("Gr\xFC" "sse", "GR\xDC\xDF" "E"));
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only spaces are trimmed
    EXPECT_EQ(Trim("   "), "");
}

TEST(PathText, TrailingBackslashAndSplit) {
    // An empty path becomes a lone backslash, and a path that already ends in one is left
    // unchanged.
    EXPECT_EQ(EnsureTrailingBackslash(""), "\\");
    EXPECT_EQ(EnsureTrailingBackslash("C:\\A"), "C:\\A\\");
    EXPECT_EQ(EnsureTrailingBackslash("C:\\A\\"), "C:\\A\\");
    struct Case {
        std::string path, directory, name;
    };
    // The directory part keeps its trailing backslash or drive colon, so in each case directory
    // plus name gives back the path, and a path ending in a backslash has an empty name.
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

TEST(Cp1252Test, Utf8DecodesIntoWindows1252OrFails) {
    struct Case {
        const char* what;
        std::string utf8;
        bool ok;
        std::string cp1252;
    };
    const Case cases[] = {
        {"plain and Latin-1", "a\xC3\xA4\xC3\x9F\xC2\xA0", true, "a\xE4\xDF\xA0"},
        {"the 0x80-0x9F characters", "\xE2\x82\xAC\xE2\x80\x9E\xC5\xB8", true, "\x80\x84\x9F"},
        {"an unassigned byte's control", "\xC2\x81", true, "\x81"},
        {"a character the code page lacks", "\xE2\x86\x92", false, ""},
        {"beyond the first plane", "\xF0\x9F\x98\x80", false, ""},
        {"a stray continuation byte", "\x80", false, ""},
        {"a Windows-1252 byte", "H\xE4llo", false, "H"},
        {"a cut-off sequence", "\xE2\x82", false, ""},
        {"an overlong form", "\xC0\xAF", false, ""},
        {"a surrogate", "\xED\xA0\x80", false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        // On failure the output keeps what was converted before the bad input, as the "H" of the
        // Windows-1252 case shows.
        EXPECT_EQ(Utf8ToCp1252(c.utf8, out), c.ok) << c.what;
        EXPECT_EQ(out, c.cp1252) << c.what;
    }
    // Every byte goes to Unicode and back unchanged.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // The int b is streamed so a failure shows a number rather than a raw byte.
        EXPECT_EQ(CodePointToCp1252(Cp1252ToCodePoint(byte)), byte) << b;
    }
}

} // namespace
} // namespace nudge::test
