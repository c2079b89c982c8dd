// Entries of lists and combo boxes on Win32 (Win32Dialogs): filling, removing, the current
// entry and the selection, read back with the controls' own messages.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/wide.h"

namespace nudge::win32::dialog {
namespace {

using Texts = std::vector<std::string>;

// Each test gets a fresh window holding one list and one combo box; the fill test below shows the
// list starts without WS_VISIBLE. TearDown unloads everything the dialogs object made, so no
// window or control carries over into the next test.
class ListEntriesTest : public ::testing::Test {
protected:
    Win32Dialogs dialogs{::GetModuleHandleW(nullptr)};
    DialogWindowId window = 0;
    DialogControlId list = 0;
    DialogControlId combo = 0;

    void SetUp() override {
        window = dialogs.CreateWindow();
        list = dialogs.CreateTemplate(window, DialogControlKind::List);
        combo = dialogs.CreateTemplate(window, DialogControlKind::Combo);
        ASSERT_NE(list, 0u);
        ASSERT_NE(combo, 0u);
    }
    void TearDown() override { dialogs.UnloadAll(); }

    HWND H(DialogControlId control) { return dialogs.ControlHandle(control); }
    // The texts as the control itself gives them.
    Texts Read(DialogControlId control) {
        // Only the list counts as a list here: any other control, the combo box included, is read
        // with the CB_ messages.
        const bool isList = control == list;
        HWND handle = H(control);
        Texts out;
        const LRESULT count = ::SendMessageW(handle, isList ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // Each text is read into 256 wide characters; the texts in these tests stay far below
            // that.
            wchar_t buffer[256] = {};
            ::SendMessageW(handle, isList ? LB_GETTEXT : CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
            out.push_back(Narrow(buffer));
        }
        return out;
    }
    std::vector<int> Selected() {
        std::vector<int> out;
        const LRESULT count = ::SendMessageW(H(list), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // LB_GETSEL answers LB_ERR, which is negative, for an index it does not know, so only
            // a positive answer counts as selected.
            if (::SendMessageW(H(list), LB_GETSEL, i, 0) > 0) out.push_back(static_cast<int>(i));
        }
        return out;
    }
    bool Insert(DialogControlId control, const Texts& texts, const std::vector<int>& indexes) {
        return dialogs.InsertEntries(control, texts, indexes);
    }
};

TEST_F(ListEntriesTest, InsertionsGoToTheirIndexesInOrder) {
    for (DialogControlId control : {list, combo}) {
        SCOPED_TRACE(control == list ? "list" : "combo");
        // An index of -1 appends, so this starts the control as "b", "d".
        ASSERT_TRUE(Insert(control, {"b", "d"}, {-1, -1}));
        // Each index counts the entries as they stand when it is inserted; beyond them appends.
        ASSERT_TRUE(Insert(control, {"a", "c", "e", "Gr\xFCn", ""}, {0, 2, 4, 99, -1}));
        // Traced: "a" at 0 gives a b d; "c" at 2 gives a b c d; "e" at 4, equal to the count,
        // gives a b c d e; "Grün" at 99 and the empty text at -1 both append.
        EXPECT_EQ(Read(control), (Texts{"a", "b", "c", "d", "e", "Gr\xFCn", ""}));
        // Entries, read through the dialogs object, must agree with what the control itself holds.
        EXPECT_EQ(dialogs.Entries(control), Read(control));
        dialogs.RemoveEntry(control, 0);
        dialogs.RemoveEntry(control, 6);   // no such entry
        // After index 0 goes, six entries remain (0 to 5), so index 6 and -1 both change nothing.
        dialogs.RemoveEntry(control, -1);
        EXPECT_EQ(Read(control), (Texts{"b", "c", "d", "e", "Gr\xFCn", ""}));
        dialogs.ClearEntries(control);
        EXPECT_TRUE(Read(control).empty());
        // Inserting no texts still counts as success.
        EXPECT_TRUE(Insert(control, {}, {}));
    }
    // Neither a list nor a combo box: nothing inserted.
    const DialogControlId button = dialogs.CreateTemplate(window, DialogControlKind::Button);
    EXPECT_FALSE(Insert(button, {"x"}, {-1}));
}

TEST_F(ListEntriesTest, FillingLeavesAHiddenListHiddenAndAShownOneShown) {
    std::vector<int> appended(500, -1);
    Texts texts;
    for (int i = 0; i < 500; ++i) texts.push_back("Eintrag " + std::to_string(i));
    // The first fill goes into the list while both it and its window are still hidden.
    ASSERT_TRUE(Insert(list, texts, appended));
    // Filling does not show a hidden list.
    EXPECT_EQ(::GetWindowLongPtrW(H(list), GWL_STYLE) & WS_VISIBLE, 0);
    dialogs.Show(window);
    dialogs.SetVisible(list, true);
    // The same 500 texts again, now into a shown list: it must stay shown, and the count grows to
    // 1000.
    ASSERT_TRUE(Insert(list, texts, appended));
    EXPECT_NE(::GetWindowLongPtrW(H(list), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(dialogs.EntryCount(list), 1000);
    // Painting is on again after the fill: the list draws its entries (a text row is not all
    // background). Left off, the list stays blank.
    ::UpdateWindow(H(list));
    HDC dc = ::GetDC(H(list));
    // The pixel at 1,1 is taken as the background; the text of the first row is looked for in the
    // area 38 x 11 pixels beside it.
    const COLORREF back = ::GetPixel(dc, 1, 1);
    bool drawn = false;
    for (int x = 2; x < 40 && !drawn; ++x) {
        for (int y = 1; y < 12 && !drawn; ++y) drawn = ::GetPixel(dc, x, y) != back;
    }
    ::ReleaseDC(H(list), dc);
    EXPECT_TRUE(drawn);
}

TEST_F(ListEntriesTest, SelectionAndCurrentEntryOfAList) {
    ASSERT_TRUE(Insert(list, {"a", "b", "c", "d"}, {-1, -1, -1, -1}));
    dialogs.SetEntrySelected(list, 1, true);
    dialogs.SetEntrySelected(list, 3, true);
    // Making entry 3 current must keep both selections and move the caret to 3.
    dialogs.SetCurrentEntry(list, 3);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(dialogs.SelectedEntry(list), 3);
    EXPECT_EQ(::SendMessageW(H(list), LB_GETCARETINDEX, 0, 0), 3);
    dialogs.SetEntrySelected(list, 3, false);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    // Clearing deselects every entry, and SelectedEntry then answers -1.
    dialogs.ClearSelection(list);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(dialogs.SelectedEntry(list), -1);
    // None current: nothing selected.
    dialogs.SetEntrySelected(list, 0, true);
    dialogs.SetCurrentEntry(list, -1);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(dialogs.SelectedEntry(list), -1);
    // An index beyond the entries changes nothing.
    dialogs.SetEntrySelected(list, 2, true);
    dialogs.SetCurrentEntry(list, 2);
    // With four entries, 4 is beyond the last one, so entry 2 stays current.
    dialogs.SetCurrentEntry(list, 4);
    EXPECT_EQ(dialogs.SelectedEntry(list), 2);
}

TEST_F(ListEntriesTest, ClearingTheSelectionReachesEntriesBeyond65535) {
    // 70000 entries, so the second selection at 69000 lies above 65535.
    const int count = 70000;
    Texts texts(count, "x");
    ASSERT_TRUE(Insert(list, texts, std::vector<int>(count, -1)));
    ASSERT_EQ(dialogs.EntryCount(list), count);
    dialogs.SetEntrySelected(list, 10, true);
    dialogs.SetEntrySelected(list, 69000, true);
    dialogs.ClearSelection(list);
    // LB_GETSELCOUNT counts every selected entry, so 0 proves the entry at 69000 was cleared too.
    EXPECT_EQ(::SendMessageW(H(list), LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ListEntriesTest, CurrentEntryOfAComboBox) {
    ASSERT_TRUE(Insert(combo, {"Rot", "Gr\xFCn", "Blau"}, {-1, -1, -1}));
    // For a combo box the current entry is its CB_GETCURSEL selection, and its text becomes the
    // control's Text.
    dialogs.SetCurrentEntry(combo, 1);
    EXPECT_EQ(::SendMessageW(H(combo), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(dialogs.Text(combo), "Gr\xFCn");
    // Selecting entries is for lists only.
    dialogs.SetEntrySelected(combo, 2, true);
    dialogs.ClearSelection(combo);
    // Neither call touched the combo box: entry 1 is still current.
    EXPECT_EQ(dialogs.SelectedEntry(combo), 1);
    dialogs.SetCurrentEntry(combo, -1);
    // -1 leaves the combo box with no current entry at all.
    EXPECT_EQ(::SendMessageW(H(combo), CB_GETCURSEL, 0, 0), CB_ERR);
}

} // namespace
} // namespace nudge::win32::dialog
