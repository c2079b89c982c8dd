// The run-wide pointer shape of command 37 on real windows. Another process cannot tell which
// cursor a window of ours shows under Wine (GetCursorInfo gives a handle that matches none of
// its own LoadCursor handles), so the shapes are checked here, in the process that sets them.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/forms/form.h"
#include "platform/win32/forms/run_pointer.h"

namespace nudge::win32::forms {
namespace {

// The cursor a window sets for itself when the pointer moves over its client area.
HCURSOR CursorAfterSetCursor(HWND window, HCURSOR before) {
    ::SetCursor(before);
    ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
}

class RunPointerTest : public ::testing::Test {
protected:
    void TearDown() override { SetRunPointer(PointerShape::kDefault); }
};

TEST_F(RunPointerTest, EveryFormAndItsControlsShowTheShape) {
    Form form(::GetModuleHandleW(nullptr), "Zeiger", 4000, 3000, "Zeiger");
    HWND edit = form.Add("Text", ControlKind::TextBox, {100, 100, 3000, 300});
    ASSERT_NE(edit, nullptr);
    const HCURSOR other = ::LoadCursorW(nullptr, IDC_UPARROW);
    struct Case {
        PointerShape shape;
        const wchar_t* cursor;
    };
    const Case cases[] = {
        {PointerShape::kArrow, IDC_ARROW},          {PointerShape::kCrosshair, IDC_CROSS},
        {PointerShape::kIBeam, IDC_IBEAM},          {PointerShape::kIcon, IDC_ARROW},
        {PointerShape::kSize, IDC_SIZEALL},         {PointerShape::kSizeNeSw, IDC_SIZENESW},
        {PointerShape::kSizeNS, IDC_SIZENS},        {PointerShape::kSizeNwSe, IDC_SIZENWSE},
        {PointerShape::kSizeWE, IDC_SIZEWE},        {PointerShape::kHourglass, IDC_WAIT},
        {PointerShape::kNoDrop, IDC_NO},            {PointerShape::kArrowHourglass, IDC_APPSTARTING},
        {PointerShape::kArrowQuestion, IDC_HELP},   {PointerShape::kSizeAll, IDC_SIZEALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        SetRunPointer(c.shape);
        const HCURSOR wanted = ::LoadCursorW(nullptr, c.cursor);
        EXPECT_EQ(CursorAfterSetCursor(form.Handle(), other), wanted);
        // The edit field's own I-beam gives way to the run-wide shape.
        EXPECT_EQ(CursorAfterSetCursor(edit, other), wanted);
    }
    // The up arrow, checked from another starting cursor.
    SetRunPointer(PointerShape::kUpArrow);
    EXPECT_EQ(CursorAfterSetCursor(edit, ::LoadCursorW(nullptr, IDC_ARROW)), other);

    SetRunPointer(PointerShape::kHidden);
    EXPECT_EQ(CursorAfterSetCursor(form.Handle(), other), nullptr);
    EXPECT_EQ(CursorAfterSetCursor(edit, other), nullptr);

    // The default gives each window its own pointer back.
    SetRunPointer(PointerShape::kDefault);
    EXPECT_EQ(CursorAfterSetCursor(form.Handle(), other), ::LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(CursorAfterSetCursor(edit, other), ::LoadCursorW(nullptr, IDC_IBEAM));
}

} // namespace
} // namespace nudge::win32::forms
