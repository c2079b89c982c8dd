/*
 * Grows and reads the offscreen drawing. Reserve makes a larger top-down 32-bit DIB section with
 * MakeDibSection and selects it into a new memory DC. It paints the background there, copies the
 * old contents over and selects the stored font again, then swaps the new DC and bitmap in. Fill,
 * Pixel and Copy all work on the current DC or its pixel pointer, so until Reserve has succeeded
 * once they do nothing, return -1 or return an empty bitmap.
 */
#include "platform/win32/dialog/persistent_drawing.h"

#include <algorithm>

namespace nudge::win32::dialog {

UniqueGdiObject MakeDibSection(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* ignored = nullptr;
    return UniqueGdiObject(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits != nullptr ? bits : &ignored, nullptr, 0));
}

bool PersistentDrawing::Reserve(int width, int height, COLORREF background) {
    // Zero or negative sizes become 1 so that a DIB section can always be requested; Reserve(0, 0,
    // c) on a new drawing makes a 1x1 bitmap.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Already large enough on both sides, so nothing is reallocated and asking for a smaller size
    // never discards pixels.
    if (dc_ && width <= width_ && height <= height_) return true;
    // Each side keeps the larger of the old and new sizes: a 300x100 drawing asked for 200x400
    // becomes 300x400.
    width = std::max(width, width_);
    height = std::max(height, height_);
    void* bits = nullptr;
    UniqueGdiObject bitmap = MakeDibSection(width, height, &bits);
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    if (!bitmap || !dc) return false;
    ::SelectObject(dc.get(), bitmap.get());  // stays selected for the drawing's life
    RECT all{0, 0, width, height};
    UniqueGdiObject brush(::CreateSolidBrush(background));
    ::FillRect(dc.get(), &all, static_cast<HBRUSH>(brush.get()));
    // The old contents land at the top left over the freshly filled background, so only the newly
    // added strips show `background`.
    if (dc_) ::BitBlt(dc.get(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
    // The font is selected into the new DC, because the one selected into the old DC goes away
    // with that DC.
    if (font_ != nullptr) ::SelectObject(dc.get(), font_);
    ::SetBkMode(dc.get(), TRANSPARENT);
    dc_ = std::move(dc);  // the old DC goes before the old bitmap
    bitmap_ = std::move(bitmap);
    bits_ = static_cast<const uint32_t*>(bits);
    width_ = width;
    height_ = height;
    return true;
}

void PersistentDrawing::SetFont(HGDIOBJ font) {
    font_ = font;
    if (dc_ && font_ != nullptr) ::SelectObject(dc_.get(), font_);
}

void PersistentDrawing::Fill(const RECT& area, COLORREF colour) {
    if (!dc_) return;
    UniqueGdiObject brush(::CreateSolidBrush(colour));
    ::FillRect(dc_.get(), &area, static_cast<HBRUSH>(brush.get()));
}

int64_t PersistentDrawing::Pixel(int x, int y) const {
    // A drawing that was never reserved has a null bits_, so it also answers -1.
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    ::GdiFlush();  // GDI may still hold drawing operations in its batch
    // The index is row-major with rows width_ pixels wide and row 0 at the top, as in the top-down
    // DIB; (2, 3) in a 10-wide drawing is element 32.
    const uint32_t pixel = bits_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    // The DIB stores blue, green, red from the low byte; COLORREF is red in the low byte.
    return static_cast<int64_t>(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
}

UniqueGdiObject PersistentDrawing::Copy(int width, int height) const {
    // The request is clamped to the drawing's own size, so the copy never reads past it; asking
    // for 500x50 on a 300x100 drawing gives 300x50.
    width = std::clamp(width, 1, std::max(width_, 1));
    height = std::clamp(height, 1, std::max(height_, 1));
    UniqueGdiObject bitmap = MakeDibSection(width, height, nullptr);
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    // Before any Reserve there is nothing to copy, so the result is empty.
    if (!bitmap || !dc || !dc_) return {};
    SelectedObject selected(dc.get(), bitmap.get());
    ::BitBlt(dc.get(), 0, 0, width, height, dc_.get(), 0, 0, SRCCOPY);
    return bitmap;
}

} // namespace nudge::win32::dialog
