/*
 * Exercises command 26, which writes or deletes registry values, and command 13, which reads one
 * into a variable, through the script runner against a fake registry keyed by root, key and value
 * name. ResolveRegistryRoot picks the root from a four-character key prefix or a root letter and
 * strips the prefix from the key. ReadRegistryValue turns stored bytes into text by their type.
 * The fixture helpers read and write the fake directly, so a test can seed data before a run and
 * check the bytes a run left behind.
 */
#include <gtest/gtest.h>

#include "settings/registry.h"
#include "script_runner.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

TEST(ResolveRegistryRoot, PrefixesAndLetters) {
    struct Case {
        std::string root;
        std::string key;
        RegistryRoot expected;
        std::string keyAfter;
    };
    // A prefix is three letters and a backslash in any case, and it beats the root letter; a root
    // field that is not exactly one known letter falls back to the classes root, and the key is
    // then left as given.
    const Case cases[] = {
        {"", "HLM\\Software\\Test", RegistryRoot::kLocalMachine, "Software\\Test"},
        {"M", "Software\\Test", RegistryRoot::kLocalMachine, "Software\\Test"},
        {"m", "Software\\Test", RegistryRoot::kLocalMachine, "Software\\Test"},
        {"", "hcu\\x", RegistryRoot::kCurrentUser, "x"},
        {"", "HKU\\x", RegistryRoot::kUsers, "x"},
        {"", "HCC\\x", RegistryRoot::kCurrentConfig, "x"},
        {"", "HDD\\x", RegistryRoot::kDynData, "x"},
        {"U", "HCR\\.txt", RegistryRoot::kClassesRoot, ".txt"},  // the prefix wins over the letter
        {"s", "x", RegistryRoot::kUsers, "x"},
        {"c", "x", RegistryRoot::kCurrentConfig, "x"},
        {"D", "x", RegistryRoot::kDynData, "x"},
        {"UM", "x", RegistryRoot::kClassesRoot, "x"},   // two letters are no known letter
        {"", "x", RegistryRoot::kClassesRoot, "x"},
        {"Q", "x", RegistryRoot::kClassesRoot, "x"},
        {"", "HLMX\\y", RegistryRoot::kClassesRoot, "HLMX\\y"},  // only the four characters count
        {"", "HCU\\", RegistryRoot::kCurrentUser, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root + " / " + c.key);
        std::string root = c.root;
        std::string key = c.key;
        EXPECT_EQ(ResolveRegistryRoot(root, key), c.expected);
        EXPECT_EQ(key, c.keyAfter);
    }
}

class RegistryTest : public ScriptTest {
protected:
    // Returns the stored value at root, key and name, or nullptr when the fake holds none.
    const RegistryData* Stored(RegistryRoot root, const std::string& key, const std::string& name) {
        auto it = host.registry.values.find(FakeRegistry::At(root, key, name));
        return it == host.registry.values.end() ? nullptr : &it->second;
    }
    // Writes straight into the fake without going through a script.
    void Store(RegistryRoot root, const std::string& key, const std::string& name, uint32_t type, std::string bytes) {
        host.registry.values[FakeRegistry::At(root, key, name)] = RegistryData{type, std::move(bytes)};
    }
};

TEST_F(RegistryTest, WrittenValuesAndWhatReadsBack) {
    // The options join the root letter U with a type letter: none writes a string, B binary data,
    // W a number; a key written as \Software\Nudge is read back as Software\Nudge, so both name
    // the same key.
    Run({"26\tHCU\\Software\\Nudge|Pfad|\"C:\\Programme\\Mein Prog\"|",
         "26\tSoftware\\Nudge|Bin\xE4r|A\xFC" "B|UB",
         "26\t\\Software\\Nudge|Zahl|2.5|UW",
         "26\tSoftware\\Nudge|Drei|3,5|UWB",  // W wins over B
         "26\tSoftware\\Nudge|Minus|-1|UW",
         "26\tSoftware\\Nudge|Rechnung|2*3+1|UW",
         "13\ta=HCU\\Software\\Nudge|Pfad|",
         "13\tb=Software\\Nudge|Bin\xE4r|u",
         "13\tc=Software\\Nudge|Zahl|U",
         "13\td=\\Software\\Nudge|Drei|U",
         "13\te=Software\\Nudge|Minus|U",
         "13\tf=Software\\Nudge|Rechnung|U",
         "13\tg=Software\\Nudge|fehlt|U",
         "40\t[a]/[b]/[c]/[d]/[e]/[f]/[g]"});
    const RegistryData* path = Stored(RegistryRoot::kCurrentUser, "Software\\Nudge", "Pfad");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->type, reg_type::kString);
    // A string is stored with its terminating zero, 24 characters plus one byte, and the quotes
    // from the script stay in the bytes.
    EXPECT_EQ(path->bytes, std::string("\"C:\\Programme\\Mein Prog\"\0", 25));
    const RegistryData* binary = Stored(RegistryRoot::kCurrentUser, "Software\\Nudge", "Bin\xE4r");
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->type, reg_type::kBinary);
    EXPECT_EQ(binary->bytes, "A\xFC" "B");  // the characters' codes, no terminator
    const RegistryData* two = Stored(RegistryRoot::kCurrentUser, "Software\\Nudge", "Zahl");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->type, reg_type::kDword);
    // W stores a four-byte little-endian number; 2.5 becomes 2 with the fraction dropped, and -1
    // below becomes four FF bytes.
    EXPECT_EQ(two->bytes, std::string("\x02\0\0\0", 4));
    EXPECT_EQ(Stored(RegistryRoot::kCurrentUser, "Software\\Nudge", "Minus")->bytes, "\xFF\xFF\xFF\xFF");
    // Read back, the string comes without its quotes, the formula 2*3+1 written with W reads as 7,
    // and the missing value reads as empty.
    EXPECT_EQ(Printed(), Texts{"C:\\Programme\\Mein Prog/A\xFC" "B/2/4/-1/7/"});
}

TEST_F(RegistryTest, ReadingStoredTypes) {
    const std::string key = "Software\\Anders";
    Store(RegistryRoot::kLocalMachine, key, "", reg_type::kString, std::string("Standard\0", 9));
    Store(RegistryRoot::kLocalMachine, key, "Erweitert", reg_type::kExpandString, std::string("%TEMP%\\x\0", 9));
    // A multi-string loses only its final zero and keeps the zero between its strings.
    Store(RegistryRoot::kLocalMachine, key, "Mehrere", reg_type::kMultiString, std::string("a\0b\0\0", 5));
    Store(RegistryRoot::kLocalMachine, key, "Ohne Null", reg_type::kString, "roh");
    Store(RegistryRoot::kLocalMachine, key, "Nullen", reg_type::kBinary, std::string("a\0b\0", 4));
    // Two bytes 05 01 read little-endian give 5 + 1 * 256 = 261, the missing high bytes counting
    // as zero.
    Store(RegistryRoot::kLocalMachine, key, "Kurz", reg_type::kDword, std::string("\x05\x01", 2));
    Store(RegistryRoot::kLocalMachine, key, "Gross", reg_type::kDword, std::string("\xFF\xFF\xFF\x7F", 4));
    // 999 characters plus the terminator make exactly 1000 bytes and fit; one more character makes
    // 1001 bytes and the read yields empty, as does the 1001-byte binary value.
    Store(RegistryRoot::kLocalMachine, key, "Passt", reg_type::kString, std::string(999, 'x') + '\0');
    Store(RegistryRoot::kLocalMachine, key, "Zu lang", reg_type::kString, std::string(1000, 'x') + '\0');
    Store(RegistryRoot::kLocalMachine, key, "Bin lang", reg_type::kBinary, std::string(1001, 'y'));
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"", "Standard"},
        {"Erweitert", "%TEMP%\\x"},
        {"Mehrere", std::string("a\0b\0", 4)},
        {"Ohne Null", "roh"},                  // only a terminating zero is dropped
        {"Nullen", std::string("a\0b\0", 4)},  // binary data keeps every byte
        {"Kurz", "261"},
        {"Gross", "2147483647"},
        {"Passt", std::string(999, 'x')},
        {"Zu lang", ""},                       // beyond the 1000-byte buffer
        {"Bin lang", ""},
        {"gibt es nicht", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRegistryValue(rt, RegistryRoot::kLocalMachine, key, c.name), c.expected);
    }
    // The variable is set also when the value is empty.
    rt.variables.Set("V", "alt");
    // The earlier content alt is overwritten by the empty read, so the output is <>.
    Run({"13\tv=HLM\\Software\\Anders|Zu lang|", "40\t<[v]>"});
    EXPECT_EQ(Printed(), Texts{"<>"});
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
    Store(RegistryRoot::kCurrentUser, "Software\\Weg", "Wert", reg_type::kString, std::string("1\0", 2));
    Store(RegistryRoot::kCurrentUser, "Software\\Weg", "Bleibt", reg_type::kString, std::string("2\0", 2));
    Store(RegistryRoot::kClassesRoot, ".weg", "", reg_type::kString, std::string("x\0", 2));
    Store(RegistryRoot::kCurrentUser, "Software\\Klein", "", reg_type::kString, std::string("y\0", 2));
    // L with a value name removes only that value; with an empty name the whole key goes through
    // the fake's key deletion, taking its values along.
    Run({"26\tHCU\\Software\\Weg|Wert||L",
         "26\t.weg|||L",                  // L alone: the root letter L is unknown, so HKEY_CLASSES_ROOT
         "26\tSoftware\\Klein|||Ul",      // lower-case l writes instead of deleting
         "26\tHCU\\Software\\Gross|Neu|x|l"});
    EXPECT_EQ(Stored(RegistryRoot::kCurrentUser, "Software\\Weg", "Wert"), nullptr);
    EXPECT_NE(Stored(RegistryRoot::kCurrentUser, "Software\\Weg", "Bleibt"), nullptr);
    EXPECT_EQ(host.registry.deletedKeys, Texts{".weg"});
    EXPECT_EQ(Stored(RegistryRoot::kClassesRoot, ".weg", ""), nullptr);
    EXPECT_NE(Stored(RegistryRoot::kCurrentUser, "Software\\Klein", ""), nullptr);
    // Lower-case l on a key that did not exist creates it with the new value.
    EXPECT_NE(Stored(RegistryRoot::kCurrentUser, "Software\\Gross", "Neu"), nullptr);
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(RegistryTest, DeleteWithoutKeyShowsTheMessageAndDeletesNothing) {
    Store(RegistryRoot::kCurrentUser, "", "Wert", reg_type::kString, std::string("1\0", 2));
    host.answers = {mb::kAnswerIgnore, mb::kAnswerRetry, mb::kAnswerIgnore};
    EXPECT_TRUE(Run({"26\tHCU\\|Wert||L", "26\t|||ML", "26\t\\|||UL", "25\tNein", "26\tHCU\\|||L", "40\tweiter"}));
    ASSERT_EQ(host.shown.size(), 3u);  // none while messages are switched off
    for (const auto& shown : host.shown) {
        EXPECT_EQ(shown.text, "Es wurde kein Schl\xFC" "ssel zum L\xF6schen angegeben!\r\n");
        EXPECT_EQ(shown.caption, "Fehler - Ung\xFCltiger L\xF6schbefehl");
        EXPECT_EQ(shown.style, mb::kAbortRetryIgnore | mb::kIconExclamation);
    }
    // An empty key, whether after a prefix, after a backslash or given alone, is refused before
    // any registry call, so the fake's call count stays at zero.
    EXPECT_EQ(host.registry.calls, 0);
    EXPECT_EQ(Printed(), Texts{"weiter"});

    // Abort ends the program.
    host.shown.clear();
    host.answers = {mb::kAnswerAbort};
    // Abort makes Run return true and the last statement prints nothing, so the output still holds
    // only the earlier weiter.
    EXPECT_TRUE(Run({"26\tHCU\\|||L", "40\tnicht mehr"}));
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

// HKEY_DYN_DATA does not exist on the NT family: the root holds nothing and takes nothing, and
// the platform is never asked, so nothing lands anywhere else.
TEST_F(RegistryTest, DynamicDataRootIsNeverTouched) {
    // Every form names the dynamic data root, by prefix or by the D letter, for writing, deleting
    // a value, deleting the key and reading.
    Run({"26\tHDD\\Config Manager|Wert|1|",
         "26\tConfig Manager|Zahl|1|DW",
         "26\tHDD\\Config Manager|Wert||L",
         "26\tHDD\\Config Manager|||L",
         "13\ta=HDD\\Config Manager|Wert|",
         "13\tb=Config Manager|Zahl|D",
         "40\t<[a][b]>"});
    EXPECT_EQ(host.registry.calls, 0);
    EXPECT_TRUE(host.registry.values.empty());
    EXPECT_EQ(Printed(), Texts{"<>"});
}

TEST_F(RegistryTest, NumberThatDoesNotFitWritesNothing) {
    // 3000000000 exceeds the largest signed 32-bit value, 2147483647, which is still written; the
    // script goes on after the failed write.
    Run({"26\tSoftware\\N|Gross|3000000000|UW", "26\tSoftware\\N|Grenze|2147483647|UW", "40\tweiter"});
    EXPECT_EQ(Stored(RegistryRoot::kCurrentUser, "Software\\N", "Gross"), nullptr);
    EXPECT_NE(Stored(RegistryRoot::kCurrentUser, "Software\\N", "Grenze"), nullptr);
    EXPECT_EQ(Printed(), Texts{"weiter"});
}

} // namespace
} // namespace nudge::test
