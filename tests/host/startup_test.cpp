#include <gtest/gtest.h>

#include "script_builder.h"
#include "script_runner.h"
#include "start/startup.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

// Start-up on the fake host: each script prints fixed texts, the header shows the parameters.
class StartupTest : public ScriptTest {
protected:
    // Starts with the command line; true when the program ended through a run.
    bool Start(const std::string& commandLine) {
        try {
            StartFromCommandLine(rt, commandLine);
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
};

TEST_F(StartupTest, CommandLines) {
    host.files.Put("DEMO.NGS", Script({"^Demo", "40\tvon vorn", "19\tstart", "40\tab start"}));
    host.files.Put("C:\\Mein Ordner\\mein skript.ngs", Script({"40\tmit Leerzeichen"}));
    struct Case {
        std::string commandLine;
        Texts printed;
        std::string parameters;
    };
    const Case cases[] = {
        {"demo", {"von vorn", "ab start"}, ""},
        {"  demo /Gstart eins zwei  ", {"ab start"}, "eins zwei"},
        {"demo /X", {"von vorn", "ab start"}, "/X"},
        {"/Mxyz demo", {"von vorn", "ab start"}, ""},  // /M takes its value and does nothing
        {"\"C:\\Mein Ordner\\mein skript.ngs\" x", {"mit Leerzeichen"}, "x"},
        {"demo.NGS /gSTART", {"ab start"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        Printed().clear();
        host.shown.clear();
        EXPECT_TRUE(Start(c.commandLine));
        EXPECT_EQ(Printed(), c.printed);
        EXPECT_EQ(rt.header.parameters, c.parameters);
        EXPECT_TRUE(host.shown.empty());
    }
    EXPECT_EQ(rt.appTitle, "Demo");
}

TEST_F(StartupTest, NothingToRun) {
    EXPECT_FALSE(Start(""));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Aufruf nur mit Angabe eines NGS-Skripts!");
    EXPECT_EQ(host.shown[0].caption, "nudge.exe-Laufzeitumgebung");

    // /V alone: the version box, the file type given back, then the same message.
    host.shown.clear();
    EXPECT_FALSE(Start("/V"));
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_NE(host.shown[0].text.find("2.0.12"), std::string::npos);
    const auto written = host.registry.values.find(FakeRegistry::At(RegistryRoot::kClassesRoot, ".NGS", ""));
    ASSERT_NE(written, host.registry.values.end());
    EXPECT_EQ(written->second.type, reg_type::kString);
    EXPECT_EQ(written->second.bytes, std::string(1, '\0'));
    EXPECT_EQ(host.shown[1].text, "Aufruf nur mit Angabe eines NGS-Skripts!");

    // A start label that does not exist ends the program quietly, running nothing.
    host.shown.clear();
    host.files.Put("DEMO.NGS", Script({"40\tx"}));
    EXPECT_TRUE(Start("demo /Gfehlt"));
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(StartupTest, AutorunScriptGetsSlashE) {
    host.files.Put("AUTORUN.NGS", Script({"40\tauto"}));
    EXPECT_TRUE(Start("   "));
    EXPECT_EQ(Printed(), (Texts{"auto"}));
    EXPECT_EQ(rt.header.parameters, "/E");
}

TEST_F(StartupTest, AppendedScriptRunsWithTheWholeCommandLine) {
    const std::string image = "MZ\x90 binary image of the runtime\r\n\r\n";
    const std::string script = Script({"^Paket", "40\tangeh\xE4ngt"}, {{"DATEN.TXT", "inhalt"}});
    const uint32_t offset = static_cast<uint32_t>(image.size());
    const std::string trailer = LengthBytes(static_cast<int32_t>(offset)) + "ngs";
    host.files.programName = "PAKET.EXE";
    host.files.Put("C:\\NUDGE\\PAKET.EXE", image + script + trailer);
    host.files.Put("DEMO.NGS", Script({"40\tfalsch"}));
    EXPECT_TRUE(Start(" demo /s "));
    EXPECT_EQ(Printed(), (Texts{"angeh\xE4ngt"}));
    EXPECT_EQ(rt.header.parameters, " demo /s ");
    EXPECT_EQ(rt.appTitle, "Paket");
    EXPECT_EQ(host.files.Files().size(), 2u);  // the extracted file is gone again

    // A copy under a ".SCR" name is found first.
    Printed().clear();
    host.files.Put("C:\\NUDGE\\PAKET.SCR", image + Script({"40\tBildschirmschoner"}) + trailer);
    EXPECT_TRUE(Start("/s"));
    EXPECT_EQ(Printed(), (Texts{"Bildschirmschoner"}));
}

TEST_F(StartupTest, ScreenSaverInADirectoryWithCharactersOutsideAscii) {
    // "\x84" is a quotation mark here; read through the OEM code page it would turn into "\xE4".
    host.files.programDir = "C:\\Bildschirm \x84Schoner\x93";
    host.files.programName = "PAKET.SCR";
    host.files.Put(host.files.programDir + "\\PAKET.SCR", "MZ" + Script({"40\tgefunden"}) + LengthBytes(2) + "NGS");
    EXPECT_TRUE(Start("/s"));
    EXPECT_EQ(Printed(), (Texts{"gefunden"}));
}

TEST_F(StartupTest, BrokenTrailersAndOffsetsEndCleanly) {
    host.files.programName = "PAKET.EXE";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"offset behind the end", "MZ" + LengthBytes(1000000) + "NGS"},
        {"negative offset", "MZ" + LengthBytes(-5) + "NGS"},
        {"only the trailer", LengthBytes(0) + "NGS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Printed().clear();
        host.shown.clear();
        host.files.Put("C:\\NUDGE\\PAKET.EXE", c.bytes);
        EXPECT_FALSE(Start("x"));
        EXPECT_TRUE(Printed().empty());
    }
}

TEST_F(StartupTest, StartPositionOption) {
    const std::string front = "xxxxx";
    host.files.Put("TEIL.NGS", front + Script({"40\tab Position 6"}));
    EXPECT_TRUE(Start("teil /O6"));
    EXPECT_EQ(Printed(), (Texts{"ab Position 6"}));

    Printed().clear();
    EXPECT_FALSE(Start("teil /O999999"));  // behind the end: nothing to run
    EXPECT_TRUE(Printed().empty());

    EXPECT_FALSE(Start(std::string(32000, 'a')));  // no such script: the loader's message
    EXPECT_EQ(host.shown.back().caption, "Ladefehler");
}

} // namespace
} // namespace nudge::test
