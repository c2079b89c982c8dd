// A picture of the script world: an OLE picture (IPicture) with its type (bitmap, metafile,
// icon, enhanced metafile), its size in twips and its handle. Pictures never change once made,
// so the holders (TempPic, an image control, a window background) share one.
#pragma once

#include "platform/win32/windows_api.h"
#include <ocidl.h>
#include <olectl.h>

#include <memory>
#include <string>

#include "core/dialog_access.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32::dialog {

class Picture {
public:
    explicit Picture(ComPtr<IPicture> picture) : picture_(std::move(picture)) {}

    int Type() const;
    double WidthTwips() const;
    double HeightTwips() const;
    uintptr_t Handle() const;
    PictureInfo Info() const;
    // Draws the picture into `target` of `dc`, stretched to its size.
    void Render(HDC dc, const RECT& target) const;
    // Draws the part (left, top, width, height; millimetres of the picture) into `target`;
    // false when the platform refuses it.
    bool RenderPart(HDC dc, const RECT& target, double left, double top, double width, double height) const;
    // The picture's size in its own pixels: a bitmap's pixels, otherwise its size at the
    // screen's resolution.
    void PixelSize(int& width, int& height) const;
    // A new top-down DIB section of the picture's pixel size holding the picture on white;
    // empty on failure.
    UniqueGdiObject ToBitmap(int& width, int& height) const;

private:
    ComPtr<IPicture> picture_;
};

using SharedPicture = std::shared_ptr<const Picture>;

// Files larger than this are not offered to the picture loader, which may read a stream whole
// into memory: a 2 GB file named X.BMP must fail without taking 2 GB.
inline constexpr unsigned long long kMaxPictureFileBytes = 128ull * 1024 * 1024;

// A picture file (bitmap, run-length bitmap, placeable metafile, enhanced metafile, icon,
// cursor, GIF, JPEG, PNG); nullptr for a missing file, a directory, an empty or oversized file
// and anything the loader does not read.
SharedPicture LoadPictureFile(const std::wstring& path);
// A bitmap picture that owns `bitmap` from now on; nullptr (and the bitmap deleted) on failure.
SharedPicture PictureFromBitmap(UniqueGdiObject bitmap);
// An icon picture; with `own` the picture destroys the icon when it goes.
SharedPicture PictureFromIcon(HICON icon, bool own);
// The runtime's own icon: icon resource 1 of the executable, or the system's application icon
// in a program that has none (the tests).
SharedPicture RuntimeIcon();
// A copy of the bitmap on the clipboard; nullptr when there is none or the clipboard stays
// held by another program for longer than a moment.
SharedPicture ClipboardBitmap();
// The picture on the clipboard as a bitmap the clipboard owns (a metafile or an icon drawn on
// white first), replacing what it held; false when the picture cannot be drawn or the clipboard
// stays held by another program.
bool PutOnClipboard(const Picture& picture);
// A copy of the whole screen.
SharedPicture DesktopPicture();

} // namespace nudge::win32::dialog
