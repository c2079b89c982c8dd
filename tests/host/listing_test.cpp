// Which entries the file commands get from a directory listing.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "files/listing.h"

namespace nudge::test {
namespace {

// Hidden, system and directory entries each need their own bit in the mask: a hidden system file
// is listed under kHiddenSystem but not under kHidden, and a hidden directory is not listed under
// attr::kDirectory alone.
TEST(ListingTest, MaskAdmitsHiddenSystemAndDirectoriesOnlyWhenAsked) {
    struct Case {
        uint32_t attributes;
        uint32_t mask;
        bool listed;
    };
    const Case cases[] = {
        {0, listmask::kFiles, true},
        {attr::kReadOnly | attr::kArchive, listmask::kFiles, true},
        {attr::kHidden, listmask::kFiles, false},
        {attr::kHidden, listmask::kHidden, true},
        {attr::kSystem, listmask::kHidden, false},
        {attr::kHidden | attr::kSystem, listmask::kHidden, false},
        {attr::kHidden | attr::kSystem, listmask::kHiddenSystem, true},
        {attr::kDirectory, listmask::kHiddenSystem, false},
        {attr::kDirectory | attr::kHidden, attr::kDirectory, false},
        {attr::kDirectory | attr::kHidden, listmask::kEverything, true},
        {0x80 | 0x2000, listmask::kFiles, true},  // "normal" and "not indexed" never matter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListedUnderMask(c.attributes, c.mask), c.listed) << c.attributes << " under " << c.mask;
    }
}

// Names starting with "." are left out of all three lists. ListCopyableFiles drops directories and
// system files, and takes hidden files only when its last argument is true; ListSubdirectories
// drops the hidden GEHEIM. ListAllEntries keeps hidden and system entries, and the expectation has
// them in name order.
TEST(ListingTest, CopyListAndSubdirectoriesLeaveOutWhatTheyMust) {
    FakeFiles files;
    files.Put("C:\\Q\\A.TXT", "a");
    files.Put("C:\\Q\\.PROFILE", "p");
    files.Put("C:\\Q\\VERSTECKT.TXT", "h");
    files.Describe("C:\\Q\\VERSTECKT.TXT", attr::kHidden, "", 0);
    files.Put("C:\\Q\\SYSTEM.TXT", "s");
    files.Describe("C:\\Q\\SYSTEM.TXT", attr::kSystem, "", 0);
    files.PutDirectory("C:\\Q\\SUB");
    files.PutDirectory("C:\\Q\\.GIT");
    files.PutDirectory("C:\\Q\\GEHEIM");
    files.Describe("C:\\Q\\GEHEIM", attr::kHidden, "", 0);

    auto names = [](const std::vector<DirectoryEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name);
        return out;
    };
    EXPECT_EQ(names(ListCopyableFiles(files, "C:\\Q", "", false)), (std::vector<std::string>{"A.TXT"}));
    // The two calls differ in trailing backslash, pattern and hidden flag; since every plain file
    // here ends in .TXT, only the flag changes the result.
    EXPECT_EQ(names(ListCopyableFiles(files, "C:\\Q\\", "*.TXT", true)),
              (std::vector<std::string>{"A.TXT", "VERSTECKT.TXT"}));
    EXPECT_EQ(ListSubdirectories(files, "C:\\Q"), (std::vector<std::string>{"SUB"}));
    EXPECT_EQ(names(ListAllEntries(files, "C:\\Q")),
              (std::vector<std::string>{"A.TXT", "GEHEIM", "SUB", "SYSTEM.TXT", "VERSTECKT.TXT"}));
}

} // namespace
} // namespace nudge::test
