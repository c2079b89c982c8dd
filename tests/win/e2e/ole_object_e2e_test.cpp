// nudge.exe under Wine: the script's OLE object on Wine's own automation servers, the script
// control (VBScript) and the scripting shell.
#include <gtest/gtest.h>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"

namespace nudge::e2e {
namespace {

TEST(OleObjectE2E, ScriptControlAndShell) {
    ScratchDir dir;
    ::CreateDirectoryW(win32::Widen(dir / "daten").c_str(), nullptr);
    dir.Write("ole.ngs", ScriptText("22\tOLEOBJEKT=MSScriptControl.ScriptControl\n"
                                    "22\tOLEOBJEKT.LANGUAGE=VBScript\n"
                                    "19\t[OLEOBJEKT.EVAL 1+2]|[OLEOBJEKT.LANGUAGE]|[OLEOBJEKT.EVAL 7/2]|"
                                    "[OLEOBJEKT.EVAL 1=1]|[OLEOBJEKT.EVAL 1/0]|[OLEOBJEKT.FEHLT]\n"
                                    "22\tOLEOBJEKT.LANGUAGE=Klingonisch\n"
                                    "22\tOLEOBJEKT=Gibt.EsNicht\n"
                                    "19\t[OLEOBJEKT.EVAL 2*3]|[OLEOBJEKT.LANGUAGE]|[OLEOBJEKT]\n"
                                    "22\tOLEOBJEKT=WScript.Shell\n"
                                    "22\tOLEOBJEKT.CURRENTDIRECTORY=" + dir.Path() + "\\daten\n"
                                    "19\t[AKTPFAD]|[OLEOBJEKT.CURRENTDIRECTORY]\n"
                                    "22\tOLEOBJEKT=\n"
                                    "19\t[OLEOBJEKT.EVAL 1]|[OLEOBJEKT.CURRENTDIRECTORY]\n"));
    NudgeProcess nudge(dir, "ole.ngs");
    ASSERT_TRUE(nudge.Wait(30000));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    const std::vector<std::string> seen = nudge.Labels();
    ASSERT_EQ(seen.size(), 4u);
    // LANGUAGE is a property: called as a method it fails, then it is read. A member that raises
    // an error and one that does not exist give their names.
    EXPECT_EQ(seen[0], "3|VBScript|3,5|Wahr|OLEOBJEKT.EVAL|OLEOBJEKT.FEHLT");
    // A refused property and a class that cannot be created leave the object as it was, and
    // neither write made a variable.
    EXPECT_EQ(seen[1], "6|VBScript|");
    // The shell's object sets the directory of our own process.
    EXPECT_EQ(seen[2], dir.Path() + "\\daten\\|" + dir.Path() + "\\daten");
    EXPECT_EQ(seen[3], "OLEOBJEKT.EVAL|OLEOBJEKT.CURRENTDIRECTORY");
}

} // namespace
} // namespace nudge::e2e
