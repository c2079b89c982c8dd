/*
 * Checks that Widen and Narrow convert between Windows-1252 bytes and wide text both ways, and
 * that Narrow writes one question mark for each wide character outside that code page.
 */
#include <gtest/gtest.h>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

TEST(Wide, EveryWindows1252ByteSurvivesARoundTrip) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(Narrow(Widen(all)), all);
}

TEST(Wide, ConvertsTheCharactersOfTheScriptWorld) {
    EXPECT_EQ(Widen("\x80 \xE4\xDF \xB6 \x9F"), L"\u20AC \u00E4\u00DF \u00B6 \u0178");
    EXPECT_EQ(Narrow(L"Gr\u00FC\u00DFe \u20AC \u201E\u201C"), "Gr\xFC\xDF" "e \x80 \x84\x93");
    EXPECT_EQ(Narrow(L"\u4E2D\u0416"), "??");  // characters Windows-1252 cannot hold
}

} // namespace
} // namespace nudge::win32
