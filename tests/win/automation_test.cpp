// The script's OLE object on real COM: Wine's script control evaluates VBScript expressions,
// which hands back every kind of value a server may answer with.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/dispatch_by_name.h"
#include "platform/win32/win32_automation.h"

namespace nudge::win32 {
namespace {

constexpr const char* kScriptControl = "MSScriptControl.ScriptControl";

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(automation.CreateObject(kScriptControl));
        ASSERT_TRUE(automation.PutProperty("LANGUAGE", "VBScript"));
    }
    void TearDown() override {
        automation.ReleaseObject();
        ::OleUninitialize();
    }
    std::optional<std::string> Eval(const std::string& expression) { return automation.CallMember("EVAL", expression); }

    Win32Automation automation;
};

TEST_F(AutomationTest, ResultsAsTextUnderTheUsersLocale) {
    struct Case {
        std::string expression;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"1+2", "3"},
        {"7/2", "3,5"},
        {"CCur(1.5)", "1,5"},
        {"1E+20", "1E+20"},
        {"True", "Wahr"},
        {"1=2", "Falsch"},
        {"DateSerial(2004,3,5)", "05.03.2004"},
        {"DateSerial(2004,3,5)+TimeSerial(13,30,0)", "05.03.2004 13:30:00"},
        {"Empty", ""},
        {"Null", ""},
        // (Wine's VBScript has no ChrW; Chr takes the ANSI code page, Windows-1252 here.)
        {"\"Gr\" & Chr(252) & \"n\"", "Gr\xFCn"},
        {"Chr(128)", "\x80"},
        {"\"a\" & Chr(0) & \"b\"", std::string("a\0b", 3)},
        // No text form, or a member that raised an error: no value.
        {"Array(1,2)", std::nullopt},
        {"1/0", std::nullopt},
        {"GibtEsNicht(", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.want) << c.expression;
}

TEST_F(AutomationTest, MethodsPropertiesAndUnknownMembers) {
    // A property read without an argument: called as a method it fails first.
    EXPECT_EQ(automation.CallMember("LANGUAGE", std::nullopt), "VBScript");
    EXPECT_EQ(automation.CallMember("language", std::nullopt), "VBScript");
    EXPECT_EQ(automation.CallMember("GIBTESNICHT", std::nullopt), std::nullopt);
    EXPECT_EQ(automation.CallMember("GIBTESNICHT", "1"), std::nullopt);
    EXPECT_EQ(automation.CallMember(std::string("EVAL\0X", 6), "1"), std::nullopt);
    EXPECT_EQ(automation.CallMember("", std::nullopt), std::nullopt);
    // Properties the object refuses, and members that are none.
    EXPECT_FALSE(automation.PutProperty("LANGUAGE", "Klingonisch"));
    EXPECT_FALSE(automation.PutProperty("GIBTESNICHT", "1"));
    EXPECT_EQ(automation.CallMember("LANGUAGE", std::nullopt), "VBScript");
    // A method without arguments and without a result.
    EXPECT_EQ(automation.CallMember("RESET", std::nullopt), "");
}

TEST_F(AutomationTest, LargeValues) {
    const std::string megabyte(1 << 20, 'x');
    const auto echoed = Eval("\"" + megabyte + "\"");
    ASSERT_TRUE(echoed);
    EXPECT_EQ(*echoed, megabyte);
    const auto made = Eval("String(1048576, \"y\")");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->size(), 1u << 20);
    EXPECT_FALSE(automation.PutProperty("LANGUAGE", megabyte));
    EXPECT_EQ(Eval("2*3"), "6");
}

TEST_F(AutomationTest, CreatingAndReleasing) {
    EXPECT_TRUE(automation.PutProperty("TIMEOUT", "12345"));
    // A class that cannot be created leaves the object as it was.
    for (const std::string& bad : {std::string("Gibt.EsNicht"), std::string(kScriptControl) + std::string(1, '\0') + "x",
                                   std::string("{00000000-0000-0000-0000-000000000000}")}) {
        EXPECT_FALSE(automation.CreateObject(bad)) << bad;
        EXPECT_EQ(automation.CallMember("TIMEOUT", std::nullopt), "12345");
    }
    // A new object replaces the old one.
    ASSERT_TRUE(automation.CreateObject(kScriptControl));
    EXPECT_NE(automation.CallMember("TIMEOUT", std::nullopt), "12345");
    automation.ReleaseObject();
    EXPECT_EQ(automation.CallMember("TIMEOUT", std::nullopt), std::nullopt);
    EXPECT_FALSE(automation.PutProperty("TIMEOUT", "1"));
    automation.ReleaseObject();
}

// Values handed back by reference are read through the reference.
TEST(VariantTextTest, ByReference) {
    LONG number = 42;
    VARIANT reference;
    ::VariantInit(&reference);
    reference.vt = VT_I4 | VT_BYREF;
    reference.plVal = &number;
    EXPECT_EQ(VariantText(reference, Locale::German()), "42");
    double fraction = 2.5;
    reference.vt = VT_R8 | VT_BYREF;
    reference.pdblVal = &fraction;
    EXPECT_EQ(VariantText(reference, Locale::German()), "2,5");
}

} // namespace
} // namespace nudge::win32
