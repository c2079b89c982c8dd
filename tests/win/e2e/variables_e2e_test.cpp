// nudge.exe under Wine with the German user locale: references, expressions and the variable
// commands, observed through the texts the statements received.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"

namespace nudge::e2e {
namespace {

TEST(VariablesE2E, ExpansionExpressionsAndVariableCommands) {
    ScratchDir dir;
    // Only the six statements of code 19 are collected below, so each gives one expected text, in
    // script order.
    dir.Write("rechnen.ngs", ScriptText("22\tn=1+2*3|C\n"
                                        "22\thalb=5/2|C\n"
                                        "22\tname=  Hans Peter Müller  |T\n"
                                        "7\tvorname=[name]|L\n"
                                        "7\tnachname=[name]|HR\n"
                                        "22\ti=2\n"
                                        "22\tFeld[i]=zwei\n"
                                        "22\troh$=[n] bleibt¶roh\n"
                                        "19\t[n]|[halb]|[vorname]|[nachname]|[Feld[i]]|[roh$]\n"
                                        "19\t[halb§0.000]|[n§000]|[name§>]\n"
                                        "22\tdoppelt=[halb]*2|C\n"
                                        "19\t[doppelt]\n"
                                        "55\tSA'n'\n"
                                        "19\t[n]/[name]\n"
                                        "55\tW\n"
                                        "19\t[n]/[name]\n"
                                        "22\tb=\"[name]#H*|C\n"
                                        "19\t[b]\n"));
    NudgeProcess nudge(dir, "rechnen.ngs");
    // The process must end within twenty seconds; the assertion stops the test before it reads a
    // trace that is still growing.
    ASSERT_TRUE(nudge.Wait(20000));
    std::vector<std::string> seen;
    for (const TraceLine& line : nudge.Trace()) {
        if (line.code == 19) seen.push_back(line.text);
    }
    // Six code-19 statements give exactly six texts, and checking the count first keeps the
    // indexing below in range.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], Cp1252("7|2,5|Hans|Müller|zwei|[n] bleibt\r\nroh"));  // "¶" turns into a line break even in verbatim values
    // The § suffix formats under German settings: 2.5 with "0.000" becomes "2,500", 7 with "000"
    // becomes "007", and ">" upper-cases the name.
    EXPECT_EQ(seen[1], Cp1252("2,500|007|HANS PETER MÜLLER"));
    // halb is 2.5, so the expression 2.5*2 gives 5.
    EXPECT_EQ(seen[2], "5");
    EXPECT_EQ(seen[3], "7/");  // saved away, n kept
    // After statement 55 W, name holds its value again and n is still 7.
    EXPECT_EQ(seen[4], Cp1252("7/Hans Peter Müller"));
    EXPECT_EQ(seen[5], "-1");
}

} // namespace
} // namespace nudge::e2e
