// nudge.exe under Wine: commands 13 and 26 on the real registry, checked with the registry's
// own W functions (what the registry editor shows) and with Wine's "reg query".
#include <gtest/gtest.h>

#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"
#include "robot/robot.h"

namespace nudge::e2e {
namespace {

using win32::Widen;

// Timeout in milliseconds for the error box to appear and for nudge.exe to end.
constexpr DWORD kTimeout = 20000;

// The keys the tests write, removed before and after each test.
struct TestKeys {
    // Removing before the test clears keys left by an earlier run that was cut short, so the tests
    // below start without them. Errors from deleting absent keys are ignored.
    TestKeys() { Remove(); }
    ~TestKeys() { Remove(); }
    static void Remove() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\NudgeE2E");
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\NudgeE2E");
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\NudgeE2E");
        ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\NudgeE2E");
        ::RegDeleteTreeW(HKEY_USERS, L".Default\\Software\\NudgeE2E");
        ::RegDeleteKeyW(HKEY_USERS, L".Default\\Software\\NudgeE2E");
        ::RegDeleteTreeW(HKEY_CURRENT_CONFIG, L"Software\\NudgeE2E");
        ::RegDeleteKeyW(HKEY_CURRENT_CONFIG, L"Software\\NudgeE2E");
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"NudgeE2E.Typ");
        ::RegDeleteKeyW(HKEY_CLASSES_ROOT, L"NudgeE2E.Typ");
    }
};

// One registry value as stored: its type and raw bytes. found is true only when the second read in
// Query succeeded.
struct Stored {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    bool found = false;
};

// Reads a value in two calls: the first passes no buffer to learn the size, the second fills a
// buffer of that size. RRF_RT_ANY accepts every type, and RRF_NOEXPAND returns expandable strings
// unexpanded. A missing key or value returns found false with no bytes.
Stored Query(HKEY root, const wchar_t* key, const wchar_t* name) {
    Stored value;
    DWORD size = 0;
    if (::RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size) != ERROR_SUCCESS) {
        return value;
    }
    value.bytes.resize(size);
    value.found = ::RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, value.bytes.data(),
                                 &size) == ERROR_SUCCESS;
    // The second call reports the bytes actually written, which can be fewer than the first size.
    value.bytes.resize(size);
    return value;
}

// Reads the bytes as UTF-16 and drops one trailing NUL. For example, "M" stored as the 4 bytes
// 'M',0,0,0 gives L"M\0" and then L"M". An odd last byte is lost by the division.
std::wstring StringOf(const Stored& value) {
    std::wstring text(reinterpret_cast<const wchar_t*>(value.bytes.data()), value.bytes.size() / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

// A key counts as existing when it can be opened for reading.
bool KeyExists(HKEY root, const wchar_t* key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

TEST(RegistryE2E, EveryTypeAndRootRoundTrips) {
    TestKeys keys;
    ScratchDir dir;
    // The script writes a string, binary data and three 32-bit numbers under HCU, then one value
    // under each root, with and without its prefix. It then reads everything back into variables
    // and prints them through code 40.
    dir.Write("reg.ngs", ScriptText("26\tHCU\\Software\\NudgeE2E|Text|\"C:\\Pfad\\M\xC3\xBCller\"|\n"
                                    "26\tSoftware\\NudgeE2E|Bin|A\xC3\xBC" "B|UB\n"
                                    "26\tHCU\\Software\\NudgeE2E|Minus|-1|W\n"
                                    "26\tHCU\\Software\\NudgeE2E|Halb|2.5|W\n"
                                    "26\tHCU\\Software\\NudgeE2E|Dreihalb|3,5|W\n"
                                    "26\tHLM\\Software\\NudgeE2E|Wo|HLM|\n"
                                    "26\tSoftware\\NudgeE2E|Wo2|M|M\n"
                                    "26\tHKU\\.Default\\Software\\NudgeE2E|Wo|HKU|\n"
                                    "26\t.Default\\Software\\NudgeE2E|Wo2|S|S\n"
                                    "26\tHCC\\Software\\NudgeE2E|Wo|HCC|\n"
                                    "26\tSoftware\\NudgeE2E|Wo2|C|C\n"
                                    "26\tHCR\\NudgeE2E.Typ|Wo|HCR|\n"
                                    "26\tNudgeE2E.Typ|Wo2|R|\n"
                                    "26\tHDD\\Software\\NudgeE2E|Wo|HDD|\n"
                                    "13\ta=HCU\\Software\\NudgeE2E|Text|\n"
                                    "13\tb=Software\\NudgeE2E|Bin|U\n"
                                    "13\tc=HCU\\Software\\NudgeE2E|Minus|\n"
                                    "13\td=Software\\NudgeE2E|Halb|u\n"
                                    "13\te=Software\\NudgeE2E|Dreihalb|U\n"
                                    "40\t[a]/[b]/[c]/[d]/[e]\n"
                                    "13\ta=HLM\\Software\\NudgeE2E|Wo|\n"
                                    "13\tb=Software\\NudgeE2E|Wo2|M\n"
                                    "13\tc=HKU\\.Default\\Software\\NudgeE2E|Wo|\n"
                                    "13\td=.Default\\Software\\NudgeE2E|Wo2|S\n"
                                    "13\te=HCC\\Software\\NudgeE2E|Wo|\n"
                                    "13\tf=Software\\NudgeE2E|Wo2|C\n"
                                    "13\tg=HCR\\NudgeE2E.Typ|Wo|\n"
                                    "13\th=NudgeE2E.Typ|Wo2|\n"
                                    "13\ti=HDD\\Software\\NudgeE2E|Wo|\n"
                                    "40\t[a] [b] [c] [d] [e] [f] [g] [h] <[i]>\n"));
    NudgeProcess nudge(dir, "reg.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    // "2.5" and "3,5" read back as 2 and 4, the same numbers the reg query lines below find
    // stored. The HDD value reads back empty.
    EXPECT_EQ(TextsOfCode(nudge.Trace(), 40),
              (std::vector<std::string>{Cp1252("C:\\Pfad\\M\xC3\xBCller/A\xC3\xBC" "B/-1/2/4"),
                                        "HLM M HKU S HCC C HCR R <>"}));

    // Stored as the registry editor shows them: text in UTF-16 with its quotes, binary as the
    // characters' codes, numbers as 32 bits.
    const Stored text = Query(HKEY_CURRENT_USER, L"Software\\NudgeE2E", L"Text");
    EXPECT_EQ(text.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(StringOf(text), L"\"C:\\Pfad\\M\u00FCller\"");
    const Stored binary = Query(HKEY_CURRENT_USER, L"Software\\NudgeE2E", L"Bin");
    EXPECT_EQ(binary.type, static_cast<DWORD>(REG_BINARY));
    // "A", "ü" and "B" become the three bytes 41 FC 42: the ü written as UTF-8 in the script is
    // stored as its single code 0xFC.
    EXPECT_EQ(binary.bytes, (std::vector<BYTE>{0x41, 0xFC, 0x42}));
    const Stored minus = Query(HKEY_CURRENT_USER, L"Software\\NudgeE2E", L"Minus");
    EXPECT_EQ(minus.type, static_cast<DWORD>(REG_DWORD));
    // -1 stored as a 32-bit value is 0xFFFFFFFF, little-endian.
    EXPECT_EQ(minus.bytes, (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(StringOf(Query(HKEY_LOCAL_MACHINE, L"Software\\NudgeE2E", L"Wo2")), L"M");
    EXPECT_EQ(StringOf(Query(HKEY_USERS, L".Default\\Software\\NudgeE2E", L"Wo")), L"HKU");
    EXPECT_EQ(StringOf(Query(HKEY_CURRENT_CONFIG, L"Software\\NudgeE2E", L"Wo2")), L"C");
    EXPECT_EQ(StringOf(Query(HKEY_CLASSES_ROOT, L"NudgeE2E.Typ", L"Wo2")), L"R");
    // The root of the 95 family does not exist here: nothing was written for it anywhere.
    EXPECT_FALSE(KeyExists(HKEY_DYN_DATA, L"Software\\NudgeE2E"));
    // The HCR write used the key "NudgeE2E.Typ", so nothing may appear under HCR's Software path.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Software\\NudgeE2E"));
    // "Wo" was written under HCU by no line, so finding it there would mean the HDD write landed
    // in HCU.
    EXPECT_FALSE(Query(HKEY_CURRENT_USER, L"Software\\NudgeE2E", L"Wo").found);

    // Wine's own registry tool sees the same.
    ASSERT_EQ(RunToEnd("cmd.exe /c reg query HKCU\\Software\\NudgeE2E > \"" + (dir / "reg.txt") + "\""), 0);
    const std::string listed = ReadWholeFile(dir / "reg.txt");
    EXPECT_NE(listed.find("REG_DWORD    0xffffffff"), std::string::npos) << listed;
    EXPECT_NE(listed.find("REG_DWORD    0x2"), std::string::npos) << listed;
    EXPECT_NE(listed.find("REG_DWORD    0x4"), std::string::npos) << listed;
    EXPECT_NE(listed.find("REG_BINARY    41FC42"), std::string::npos) << listed;
}

TEST(RegistryE2E, DeletingAndTheMissingKeyMessage) {
    TestKeys keys;
    ScratchDir dir;
    // With L, "Geht||L" deletes the value Geht and "|||UL" deletes the subkey itself. "HCU\\|||L"
    // names no key, which should raise the error box.
    dir.Write("weg.ngs", ScriptText("26\tHCU\\Software\\NudgeE2E|Bleibt|1|\n"
                                    "26\tHCU\\Software\\NudgeE2E|Geht|2|\n"
                                    "26\tHCU\\Software\\NudgeE2E\\Unterschl\xC3\xBCssel|x|3|\n"
                                    "26\tHCU\\Software\\NudgeE2E|Geht||L\n"
                                    "26\tSoftware\\NudgeE2E\\Unterschl\xC3\xBCssel|||UL\n"
                                    "26\tHCU\\|||L\n"
                                    "19\tnach der Meldung\n"));
    NudgeProcess nudge(dir, "weg.ngs");
    HWND box = robot::WaitForWindow(Cp1252("Fehler - Ung\xC3\xBCltiger L\xC3\xB6schbefehl"), kTimeout, nudge.Id());
    ASSERT_NE(box, nullptr);
    const auto texts = robot::StaticTexts(box);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().rfind(Cp1252("Es wurde kein Schl\xC3\xBCssel zum L\xC3\xB6schen angegeben!"), 0), 0u)
        << texts.back();
    // Ignorieren lets the script go on, so the label after the failed delete is reached.
    ASSERT_TRUE(robot::PressButton(box, "Ignorieren"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), std::vector<std::string>{"nach der Meldung"});

    EXPECT_TRUE(Query(HKEY_CURRENT_USER, L"Software\\NudgeE2E", L"Bleibt").found);
    EXPECT_FALSE(Query(HKEY_CURRENT_USER, L"Software\\NudgeE2E", L"Geht").found);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\NudgeE2E\\Unterschl\u00FCssel"));
    // Deleting the value and the subkey left the parent key and its other value in place.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\NudgeE2E"));
}

// Odd names and data: a path of 300 levels, a value name of 20000 characters, binary data with
// NUL bytes. Nothing crashes, and nothing lands outside the named key.
TEST(RegistryE2E, DeepPathsLongNamesAndNulBytes) {
    TestKeys keys;
    ScratchDir dir;
    std::string deep = "HCU\\Software\\NudgeE2E";
    // 300 levels of "\e" below the test key.
    for (int i = 0; i < 300; ++i) deep += "\\e";
    const std::string longName(20000, 'n');
    std::string script = "26\t" + deep + "|Tief|unten|\n";
    script += "13\ta=" + deep + "|Tief|\n";
    script += "26\tHCU\\Software\\NudgeE2E|" + longName + "|lang|\n";
    script += "13\tb=HCU\\Software\\NudgeE2E|" + longName + "|\n";
    // The explicit length 36 covers the whole literal, including the NUL between a and b, which a
    // plain const char* constructor would cut off.
    script += std::string("26\tHCU\\Software\\NudgeE2E|Nul|a\0b|UB\n", 36);
    script += "13\tc=HCU\\Software\\NudgeE2E|Nul|\n";
    script += "40\t<[a]> <[b]> <[c]>\n";
    dir.Write("tief.ngs", ScriptText(script));
    NudgeProcess nudge(dir, "tief.ngs");
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.ExitCode(), 0u);
    const auto printed = TextsOfCode(nudge.Trace(), 40);
    // Exactly one code-40 line is expected, the one printing <[a]> <[b]> <[c]>.
    ASSERT_EQ(printed.size(), 1u);
    const Stored nul = Query(HKEY_CURRENT_USER, L"Software\\NudgeE2E", L"Nul");
    EXPECT_EQ(nul.bytes, (std::vector<BYTE>{'a', 0, 'b'}));
    // What the deep path and the long name gave is the platform's answer; either it reads back
    // exactly or it was not stored at all.
    const std::string expectedEnd = std::string("<") + std::string("a\0b", 3) + ">";
    // The line ends with "<a\0b>", so the NUL byte survives the read into [c] and the printing.
    EXPECT_EQ(printed[0].substr(printed[0].size() - expectedEnd.size()), expectedEnd);
    EXPECT_TRUE(printed[0].rfind("<unten> ", 0) == 0 || printed[0].rfind("<> ", 0) == 0) << printed[0];
    // Only the test's own keys exist below Software.
    DWORD subkeys = 0;
    HKEY software = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\NudgeE2E", 0, KEY_READ, &software), ERROR_SUCCESS);
    ::RegQueryInfoKeyW(software, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
    ::RegCloseKey(software);
    // At most one subkey, the first "e" of the deep path, may exist below the test key. The long
    // name was written as a value, not as a key.
    EXPECT_LE(subkeys, 1u);
}

} // namespace
} // namespace nudge::e2e
