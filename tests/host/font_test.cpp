// Command 32 over the fake file system and font table: which file is taken, where it is copied,
// which resource file the font is added from or removed by, and the registry's font list.
#include <gtest/gtest.h>

#include "script_runner.h"
#include "shell/font_command.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

class FontTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        rt.header.path = "C:\\SKRIPTE\\SETUP.NGS";
        host.files.Put("C:\\SETUP\\NEU.TTF", "font");
        host.files.Put("C:\\SKRIPTE\\NEU.TTF", "font aus dem Skriptordner");
        host.files.Put("C:\\WINDOWS\\FONTS\\ALT.TTF", "alt");
    }
    Texts Calls(const std::string& text) {
        host.fonts.calls.clear();
        Run({"32\t" + text});
        return host.fonts.calls;
    }
    std::optional<RegistryData> Listed(const std::string& entry) {
        return host.registry.Read(RegistryRoot::kLocalMachine, kFontListKey, entry);
    }
};

TEST_F(FontTest, FileNameGetsTtfOnlyWhenItsNameHasNoDot) {
    EXPECT_EQ(FontFileName("NEU"), "NEU.TTF");
    EXPECT_EQ(FontFileName("C:\\SETUP.D\\NEU"), "C:\\SETUP.D\\NEU.TTF");
    EXPECT_EQ(FontFileName("NEU.OTF"), "NEU.OTF");
    EXPECT_EQ(FontFileName(""), ".TTF");
}

TEST_F(FontTest, AddInPlaceAndRemove) {
    struct Case {
        const char* text;
        Texts calls;
    };
    const Case cases[] = {
        {"|C:\\SETUP\\NEU.TTF|T", {"add C:\\SETUP\\NEU.FOT C:\\SETUP\\NEU.TTF", "announce"}},
        {"Neu|C:\\SETUP\\NEU|T", {"add C:\\SETUP\\NEU.FOT C:\\SETUP\\NEU.TTF", "announce"}},
        // T wins over D; the letters count only in upper case.
        {"|C:\\SETUP\\NEU.TTF|DT", {"add C:\\SETUP\\NEU.FOT C:\\SETUP\\NEU.TTF", "announce"}},
        {"|C:\\SETUP\\NEU.TTF|D", {"remove C:\\SETUP\\NEU.FOT", "announce"}},
        {"|c:\\setup\\neu.ttf|D", {"remove c:\\setup\\neu.FOT", "announce"}},
        // A missing font is not added; the resource file would be the font itself: refused.
        {"|C:\\SETUP\\FEHLT.TTF|T", {"announce"}},
        {"|C:\\SETUP\\NEU.FOT|T", {}},
        {"|C:\\SETUP\\NEU.fot|D", {}},
        // Two parts only: the first is the unused one, "T" the font's name.
        {"C:\\SETUP\\NEU.TTF|T", {"announce"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Calls(c.text), c.calls);
    }
    // Neither mode touches the font folder or the registry.
    EXPECT_FALSE(host.files.Has("C:\\WINDOWS\\FONTS\\NEU.TTF"));
    EXPECT_TRUE(host.registry.values.empty());
}

TEST_F(FontTest, InstallCopiesIntoTheFontFolderAndListsTheFont) {
    EXPECT_EQ(Calls("|NEU|"), (Texts{"add C:\\WINDOWS\\FONTS\\NEU.FOT C:\\WINDOWS\\FONTS\\NEU.TTF", "announce"}));
    // Found beside the script, copied from there.
    EXPECT_EQ(host.files.Bytes("C:\\WINDOWS\\FONTS\\NEU.TTF"), "font aus dem Skriptordner");
    const std::optional<RegistryData> listed = Listed("NEU (TrueType)");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->bytes, std::string("NEU.TTF\0", 8));

    // D names the file in the font folder; the list entry goes with it.
    EXPECT_EQ(Calls("|C:\\WINDOWS\\FONTS\\NEU.TTF|D"), (Texts{"remove C:\\WINDOWS\\FONTS\\NEU.FOT", "announce"}));
    EXPECT_FALSE(Listed("NEU (TrueType)"));
}

TEST_F(FontTest, FontAlreadyInTheFontFolderIsNotCopied) {
    host.files.FailOn("C:\\WINDOWS\\FONTS\\ALT.TTF", FileFailure::AccessDenied);
    EXPECT_EQ(Calls("|c:\\windows\\fonts\\alt.ttf|"), (Texts{"add c:\\windows\\fonts\\alt.FOT c:\\windows\\fonts\\alt.ttf", "announce"}));
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(Listed("alt (TrueType)"));
}

TEST_F(FontTest, FontThatCannotBeAddedIsNotListed) {
    host.fonts.addWorks = false;
    Calls("|C:\\SETUP\\NEU.TTF|");
    EXPECT_TRUE(host.registry.values.empty());
}

TEST_F(FontTest, MissingFontLeavesNoTrace) {
    EXPECT_EQ(Calls("|C:\\SETUP\\FEHLT.TTF|"), Texts{"announce"});
    EXPECT_FALSE(host.files.Has("C:\\WINDOWS\\FONTS\\FEHLT.TTF"));
    EXPECT_TRUE(host.registry.values.empty());
}

} // namespace
} // namespace nudge::test
