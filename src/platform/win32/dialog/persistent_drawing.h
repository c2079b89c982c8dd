// The persistent drawing of a dialog window: a 32-bit DIB section selected into a memory DC
// that holds the background and everything drawn on the window. WM_PAINT copies it to the
// screen, so drawings survive being covered. It only grows: a window that becomes smaller and
// large again finds its old drawing where it was.
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>

#include "platform/win32/unique_handle.h"

namespace nudge::win32::dialog {

class PersistentDrawing {
public:
    // Makes the drawing at least `width` x `height`, keeping its contents; new parts are filled
    // with `background`. False when the platform refuses the memory.
    bool Reserve(int width, int height, COLORREF background);
    HDC Dc() const { return dc_.get(); }
    // The font text is drawn with (owned by the caller, kept selected across growing).
    void SetFont(HGDIOBJ font);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Fill(const RECT& area, COLORREF colour);
    // 0x00BBGGRR of a point, or -1 outside the drawing.
    int64_t Pixel(int x, int y) const;
    // A new bitmap (DIB section) with a copy of the top-left `width` x `height` pixels.
    UniqueGdiObject Copy(int width, int height) const;

private:
    // Declared before the DC so that the DC goes first and the bitmap is no longer selected
    // when it is deleted.
    UniqueGdiObject bitmap_;
    UniqueDc dc_;
    const uint32_t* bits_ = nullptr;
    HGDIOBJ font_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A top-down 32-bit DIB section of that size; `bits` receives its pixels.
UniqueGdiObject MakeDibSection(int width, int height, void** bits);

} // namespace nudge::win32::dialog
