/*
 * Wraps OLE IPicture objects and moves pictures between files, GDI bitmaps and icons, the
 * clipboard and the screen. Each way in ends in a shared const Picture that holds a COM IPicture:
 * LoadPictureFile reads through a stream on the file, while PictureFromBitmap and PictureFromIcon
 * build one from a PICTDESC through FromDescription. The picture takes over the GDI handle only
 * when this is requested and creation succeeds. Sizes are reported in twips converted from
 * HIMETRIC, and drawing goes through IPicture::Render with a bottom-up source rectangle. ToBitmap
 * and PutOnClipboard flatten any picture into a bitmap, and types other than bitmaps are rendered
 * onto white.
 */
#include "platform/win32/dialog/picture.h"

#include "platform/win32/clipboard_scope.h"

#include <shlwapi.h>

#include <cmath>
#include <cstdlib>

namespace nudge::win32::dialog {
namespace {

// OLE pictures measure in HIMETRIC (1/100 mm); 2540 of them are 1440 twips.
double HimetricToTwips(OLE_XSIZE_HIMETRIC himetric) { return himetric * 1440.0 / 2540.0; }

// `own` tells OLE whether destroying the picture also destroys the handle in `description`. On
// failure the result is null and the callers keep the handle.
SharedPicture FromDescription(PICTDESC& description, bool own) {
    description.cbSizeofstruct = sizeof(description);
    ComPtr<IPicture> picture;
    if (FAILED(::OleCreatePictureIndirect(&description, IID_IPicture, own ? TRUE : FALSE, picture.put_void()))) {
        return nullptr;
    }
    return std::make_shared<const Picture>(std::move(picture));
}

} // namespace

int Picture::Type() const {
    SHORT type = PICTYPE_NONE;
    // A failed query reports picture_type::kNone rather than an error.
    if (FAILED(picture_->get_Type(&type))) return picture_type::kNone;
    return type;
}

double Picture::WidthTwips() const {
    OLE_XSIZE_HIMETRIC width = 0;
    // 2540 HIMETRIC, one inch, gives 1440 twips; a failed query gives 0.
    return SUCCEEDED(picture_->get_Width(&width)) ? HimetricToTwips(width) : 0;
}

double Picture::HeightTwips() const {
    OLE_YSIZE_HIMETRIC height = 0;
    return SUCCEEDED(picture_->get_Height(&height)) ? HimetricToTwips(height) : 0;
}

uintptr_t Picture::Handle() const {
    OLE_HANDLE handle = 0;
    // A failed query gives 0, which LoadPictureFile treats as a picture that did not load.
    return SUCCEEDED(picture_->get_Handle(&handle)) ? static_cast<uintptr_t>(handle) : 0;
}

PictureInfo Picture::Info() const { return {Type(), WidthTwips(), HeightTwips(), Handle()}; }

void Picture::Render(HDC dc, const RECT& target) const {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    // The source is the full extent, so the whole picture is stretched onto `target` whatever its
    // aspect; failures are not reported.
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    // HIMETRIC runs upwards: the source starts at the bottom edge with a negative height.
    picture_->Render(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, height,
                     width, -height, nullptr);
}

bool Picture::RenderPart(HDC dc, const RECT& target, double left, double top, double width, double height) const {
    OLE_YSIZE_HIMETRIC fullHeight = 0;
    picture_->get_Height(&fullHeight);
    // HIMETRIC is a hundredth of a millimetre and runs upwards from the bottom edge.
    const auto himetric = [](double mm) { return static_cast<LONG>(std::lround(mm * 100.0)); };
    // `top` counts millimetres down from the top edge and is turned bottom-up: in a picture 5000
    // HIMETRIC high, top = 10 mm gives 5000 - 1000 = 4000.
    const LONG bottomUpTop = fullHeight - himetric(top);
    // Unlike Render, this passes a failed render back to the caller.
    return SUCCEEDED(picture_->Render(dc, target.left, target.top, target.right - target.left,
                                      target.bottom - target.top, himetric(left), bottomUpTop, himetric(width),
                                      -himetric(height), nullptr));
}

void Picture::PixelSize(int& width, int& height) const {
    width = 0;
    height = 0;
    // A bitmap reports its true pixel size from the GDI object, and a negative bmHeight from a
    // top-down bitmap is made positive.
    if (Type() == PICTYPE_BITMAP) {
        BITMAP bitmap{};
        if (::GetObjectW(reinterpret_cast<HGDIOBJ>(Handle()), sizeof(bitmap), &bitmap) == sizeof(bitmap)) {
            width = bitmap.bmWidth;
            height = std::abs(bitmap.bmHeight);
            return;
        }
    }
    // Other types, or a failed GetObjectW, convert twips at the screen's DPI, or at 96 without a
    // screen DC; 1440 twips at 96 dpi gives 96 pixels.
    ScreenDc screen;
    const int dotsX = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSX) : 96;
    const int dotsY = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    width = static_cast<int>(std::lround(WidthTwips() * dotsX / 1440.0));
    height = static_cast<int>(std::lround(HeightTwips() * dotsY / 1440.0));
}

UniqueGdiObject Picture::ToBitmap(int& width, int& height) const {
    PixelSize(width, height);
    // An empty or unmeasurable picture gives no bitmap, and width and height keep what PixelSize
    // measured.
    if (width <= 0 || height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueGdiObject bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueDc dc(::CreateCompatibleDC(nullptr));
    if (!bitmap || !dc) return {};
    {
        SelectedObject selected(dc.get(), bitmap.get());
        RECT all{0, 0, width, height};
        // Icons and metafiles leave parts unpainted: those are white, as on paper.
        ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        Render(dc.get(), all);
        ::GdiFlush();
    }
    return bitmap;
}

SharedPicture LoadPictureFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Missing or inaccessible paths give null, and so do directories, before any stream is opened.
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return nullptr;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return nullptr;
    const unsigned long long size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // Empty files and files over kMaxPictureFileBytes are refused; the checked size is then passed
    // to OleLoadPicture as the stream length.
    if (size == 0 || size > kMaxPictureFileBytes) return nullptr;
    // The loader reads from a stream on the file, not from a copy of the whole file in memory.
    ComPtr<IStream> stream;
    // Deny-write sharing keeps other writers out while the picture loads.
    if (FAILED(::SHCreateStreamOnFileW(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, stream.put()))) {
        return nullptr;
    }
    ComPtr<IPicture> picture;
    if (FAILED(::OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.put_void())) ||
        !picture) {
        return nullptr;
    }
    auto result = std::make_shared<const Picture>(std::move(picture));
    // A picture that loaded but has no handle counts as a failure.
    if (result->Handle() == 0) return nullptr;
    return result;
}

SharedPicture PictureFromBitmap(UniqueGdiObject bitmap) {
    if (!bitmap) return nullptr;
    PICTDESC description{};
    description.picType = PICTYPE_BITMAP;
    description.bmp.hbitmap = static_cast<HBITMAP>(bitmap.get());
    SharedPicture picture = FromDescription(description, true);
    if (picture) bitmap.release();  // the picture owns it now
    return picture;
}

SharedPicture PictureFromIcon(HICON icon, bool own) {
    if (icon == nullptr) return nullptr;
    PICTDESC description{};
    description.picType = PICTYPE_ICON;
    description.icon.hicon = icon;
    SharedPicture picture = FromDescription(description, own);
    // When ownership was offered but no picture was made, the icon is destroyed here so it does
    // not leak.
    if (!picture && own) ::DestroyIcon(icon);
    return picture;
}

SharedPicture RuntimeIcon() {
    // Shared icons stay loaded for the life of the process; the picture must not destroy them.
    auto icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0,
                                                LR_DEFAULTSIZE | LR_SHARED));
    // Falls back to the system's standard application icon when the executable has no icon under
    // resource id 1.
    if (icon == nullptr) icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    return PictureFromIcon(icon, false);
}

SharedPicture ClipboardBitmap() {
    ClipboardScope clipboard;
    if (!clipboard || !::IsClipboardFormatAvailable(CF_BITMAP)) return nullptr;
    // The clipboard keeps its bitmap; the picture gets a copy of its own.
    auto held = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    if (held == nullptr) return nullptr;
    UniqueGdiObject copy(::CopyImage(held, IMAGE_BITMAP, 0, 0, 0));
    // A failed CopyImage gives null, and PictureFromBitmap returns null for it.
    return PictureFromBitmap(std::move(copy));
}

bool PutOnClipboard(const Picture& picture) {
    // A device-dependent copy, the form CF_BITMAP stands for; the clipboard deletes it when
    // something else replaces it.
    UniqueGdiObject bitmap;
    if (picture.Type() == PICTYPE_BITMAP) {
        // A bitmap is copied as it is; other types are first rendered onto white by ToBitmap, and
        // that DIB section is then copied into the clipboard's form.
        bitmap.reset(::CopyImage(reinterpret_cast<HANDLE>(picture.Handle()), IMAGE_BITMAP, 0, 0, 0));
    } else {
        int width = 0;
        int height = 0;
        const UniqueGdiObject drawn = picture.ToBitmap(width, height);
        if (drawn) bitmap.reset(::CopyImage(drawn.get(), IMAGE_BITMAP, 0, 0, 0));
    }
    if (!bitmap) return false;
    ClipboardScope clipboard;
    // Nothing is placed unless the clipboard opens and empties. On any failure `bitmap` still owns
    // the copy and deletes it.
    if (!clipboard || !::EmptyClipboard()) return false;
    if (::SetClipboardData(CF_BITMAP, bitmap.get()) == nullptr) return false;
    bitmap.release();  // the clipboard's now
    return true;
}

SharedPicture DesktopPicture() {
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    ScreenDc screen;
    // Only the primary screen is captured, at the size given by SM_CXSCREEN and SM_CYSCREEN.
    if (!screen || width <= 0 || height <= 0) return nullptr;
    UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
    UniqueDc memory(::CreateCompatibleDC(screen.get()));
    if (!bitmap || !memory) return nullptr;
    {
        SelectedObject selected(memory.get(), bitmap.get());
        // If the screen copy fails the result is null, and the bitmap and memory DC are still
        // released by their owners.
        if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY)) return nullptr;
    }
    return PictureFromBitmap(std::move(bitmap));
}

} // namespace nudge::win32::dialog
