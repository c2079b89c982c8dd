// Pictures saved as files in their own format and put on the clipboard: every kind of picture
// the runtime holds (bitmap, device-dependent bitmap, metafile, enhanced metafile, icon) is
// saved, loaded back through the picture loader and compared pixel for pixel; failed saves
// leave an existing file as it was and no temporary file behind.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"
#include <olectl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/dialog/picture.h"
#include "platform/win32/dialog/picture_files.h"
#include "platform/win32/dialog/win32_dialogs.h"
#include "platform/win32/file_replacement.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "remove_tree.h"

namespace nudge::win32::dialog {
namespace {

using test::RemoveTree;

SharedPicture FromDescription(PICTDESC description) {
    description.cbSizeofstruct = sizeof(description);
    ComPtr<IPicture> picture;
    if (FAILED(::OleCreatePictureIndirect(&description, IID_IPicture, TRUE, picture.put_void()))) return nullptr;
    return std::make_shared<const Picture>(std::move(picture));
}

// Distinct colours in every pixel, so a swapped row, a mirrored column or a lost channel shows.
COLORREF Pattern(int x, int y) { return RGB(40 * x + 10, 50 * y + 20, (x * 7 + y * 13) % 256); }

// A 5 x 3 top-down DIB section.
SharedPicture DibPicture() {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueGdiObject bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const COLORREF c = Pattern(x, y);
            pixels[y * 5 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    return PictureFromBitmap(std::move(bitmap));
}

// A 4 x 6 bitmap compatible with the screen, the kind the desktop capture makes.
SharedPicture ScreenBitmapPicture() {
    ScreenDc screen;
    UniqueGdiObject bitmap(::CreateCompatibleBitmap(screen.get(), 4, 6));
    UniqueDc dc(::CreateCompatibleDC(screen.get()));
    {
        SelectedObject selected(dc.get(), bitmap.get());
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 4; ++x) ::SetPixel(dc.get(), x, y, Pattern(x, y));
        }
    }
    return PictureFromBitmap(std::move(bitmap));
}

// Drawing shared by both metafiles: a red box in the left half, a blue one in the right,
// in a logical window of 100 x 50.
void DrawBoxes(HDC dc) {
    UniqueGdiObject red(::CreateSolidBrush(RGB(255, 0, 0)));
    UniqueGdiObject blue(::CreateSolidBrush(RGB(0, 0, 255)));
    const RECT left{0, 0, 50, 50};
    const RECT right{50, 0, 100, 50};
    ::FillRect(dc, &left, static_cast<HBRUSH>(red.get()));
    ::FillRect(dc, &right, static_cast<HBRUSH>(blue.get()));
}

// A metafile 40 x 20 mm that sets its own window, as metafiles of pictures do.
SharedPicture MetafilePicture() {
    HDC recording = ::CreateMetaFileW(nullptr);
    ::SetWindowOrgEx(recording, 0, 0, nullptr);
    ::SetWindowExtEx(recording, 100, 50, nullptr);
    DrawBoxes(recording);
    PICTDESC description{};
    description.picType = PICTYPE_METAFILE;
    description.wmf.hmeta = ::CloseMetaFile(recording);
    description.wmf.xExt = 4000;  // HIMETRIC
    description.wmf.yExt = 2000;
    return FromDescription(description);
}

// A picture read by the platform's loader from bytes in memory.
SharedPicture LoadedFromBytes(const std::vector<uint8_t>& bytes) {
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    {
        LockedGlobal<uint8_t> data(memory.get());
        if (!data) return nullptr;
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    ComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(memory.get(), TRUE, stream.put()))) return nullptr;
    memory.release();  // the stream's now
    ComPtr<IPicture> picture;
    if (FAILED(::OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                picture.put_void()))) {
        return nullptr;
    }
    return std::make_shared<const Picture>(std::move(picture));
}

// An enhanced metafile framed 30 x 15 mm, as the loader makes it from a file. (Made directly
// with OleCreatePictureIndirect, Wine gives it no size.)
SharedPicture EnhancedMetafilePicture() {
    const RECT frame{0, 0, 3000, 1500};  // HIMETRIC
    HDC recording = ::CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    ::SetMapMode(recording, MM_ANISOTROPIC);
    ::SetWindowExtEx(recording, 100, 50, nullptr);
    DrawBoxes(recording);
    HENHMETAFILE metafile = ::CloseEnhMetaFile(recording);
    std::vector<uint8_t> bytes(::GetEnhMetaFileBits(metafile, 0, nullptr));
    ::GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    ::DeleteEnhMetaFile(metafile);
    return LoadedFromBytes(bytes);
}

// A 16 x 16 icon: the pattern, with a transparent 4 x 4 corner at the top left.
SharedPicture IconPicture() {
    ScreenDc screen;
    UniqueGdiObject colour(::CreateCompatibleBitmap(screen.get(), 16, 16));
    UniqueGdiObject mask(::CreateBitmap(16, 16, 1, 1, nullptr));
    UniqueDc dc(::CreateCompatibleDC(screen.get()));
    {
        SelectedObject selected(dc.get(), colour.get());
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) ::SetPixel(dc.get(), x, y, x < 4 && y < 4 ? RGB(0, 0, 0) : Pattern(x % 6, y % 5));
        }
    }
    {
        SelectedObject selected(dc.get(), mask.get());
        const RECT all{0, 0, 16, 16};
        const RECT corner{0, 0, 4, 4};
        ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::FillRect(dc.get(), &corner, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ICONINFO parts{TRUE, 0, 0, static_cast<HBITMAP>(mask.get()), static_cast<HBITMAP>(colour.get())};
    return PictureFromIcon(::CreateIconIndirect(&parts), true);
}

// The picture drawn on white at its own pixel size, as 0x00RRGGBB values, top row first.
std::vector<uint32_t> DrawnPixels(const Picture& picture, int& width, int& height) {
    UniqueGdiObject bitmap = picture.ToBitmap(width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
    if (!bitmap) return {};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    ScreenDc screen;
    ::GetDIBits(screen.get(), static_cast<HBITMAP>(bitmap.get()), 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

std::string ReadBytes(const std::string& path) {
    UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    std::string bytes(::GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    if (!bytes.empty()) ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

class PictureSavingTest : public ::testing::Test {
protected:
    std::string dir;
    Win32Dialogs dialogs{::GetModuleHandleW(nullptr)};

    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        dir = Narrow(temp) + "nudge_picture_saving";
        RemoveTree(dir);
        ::CreateDirectoryW(Widen(dir).c_str(), nullptr);
    }
    void TearDown() override { RemoveTree(dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "\\" + name;
        UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        return path;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        UniqueFind find(::FindFirstFileW(Widen(dir + "\\*").c_str(), &data));
        if (!find) return names;
        do {
            const std::string name = Narrow(data.cFileName);
            if (name != "." && name != "..") names.push_back(name);
        } while (::FindNextFileW(find.get(), &data));
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct Kind {
    const char* name;
    std::function<SharedPicture()> make;
    std::string magic;     // the file's first bytes
    size_t magicAt;        // where they stand
};

const Kind kKinds[] = {
    {"dib.bmp", DibPicture, "BM", 0},
    {"bildschirm.bmp", ScreenBitmapPicture, "BM", 0},
    {"bild.wmf", MetafilePicture, "\xD7\xCD\xC6\x9A", 0},
    {"bild.emf", EnhancedMetafilePicture, " EMF", 40},
    {"bild.ico", IconPicture, std::string("\0\0\1\0\1\0", 6), 0},
};

TEST_F(PictureSavingTest, EachKindIsSavedInItsFormatAndLoadsBackAlike) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const SharedPicture original = kind.make();
        ASSERT_TRUE(original);
        const std::string path = dir + "\\" + kind.name;
        // Saved over an older file of that name, which it replaces.
        Write(kind.name, "alt");
        ASSERT_TRUE(SavePictureFile(*original, Widen(path)));
        const std::string bytes = ReadBytes(path);
        ASSERT_GT(bytes.size(), kind.magicAt + kind.magic.size());
        EXPECT_EQ(bytes.substr(kind.magicAt, kind.magic.size()), kind.magic);

        dialogs.ClearTempPic();
        ASSERT_TRUE(dialogs.LoadPictureFileToTemp(Narrow(Widen(path))));
        const SharedPicture loaded = dialogs.TempPic();
        EXPECT_EQ(loaded->Type(), original->Type());
        EXPECT_NEAR(loaded->WidthTwips(), original->WidthTwips(), 1);
        EXPECT_NEAR(loaded->HeightTwips(), original->HeightTwips(), 1);
        int width = 0, height = 0, loadedWidth = 0, loadedHeight = 0;
        const std::vector<uint32_t> expected = DrawnPixels(*original, width, height);
        const std::vector<uint32_t> actual = DrawnPixels(*loaded, loadedWidth, loadedHeight);
        ASSERT_EQ(loadedWidth, width);
        ASSERT_EQ(loadedHeight, height);
        // Something was drawn: equal blank pictures would prove nothing.
        ASSERT_NE(std::count(expected.begin(), expected.end(), 0xFFFFFFu), static_cast<long>(expected.size()));
        EXPECT_EQ(actual, expected);
        // What the loader made of the file saves as the same file again.
        const std::string again = dir + "\\nochmal";
        ASSERT_TRUE(SavePictureFile(*loaded, Widen(again)));
        EXPECT_TRUE(ReadBytes(again) == bytes);
        ::DeleteFileW(Widen(again).c_str());
    }
    // Only the saved files: no temporary file stays beside them.
    EXPECT_EQ(Names(), (std::vector<std::string>{"bild.emf", "bild.ico", "bild.wmf", "bildschirm.bmp", "dib.bmp"}));
}

TEST_F(PictureSavingTest, BitmapFileIsAPlainBottomUpBmp) {
    const SharedPicture picture = DibPicture();
    const std::string bytes = [&] {
        const std::vector<uint8_t> raw = PictureFileBytes(*picture);
        return std::string(raw.begin(), raw.end());
    }();
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                     static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
    };
    const size_t row = 16;  // 5 pixels of 3 bytes, padded to 4
    ASSERT_EQ(bytes.size(), 54 + row * 3);
    EXPECT_EQ(u32(2), bytes.size());  // the file's size
    EXPECT_EQ(u32(10), 54u);          // where the pixels start
    EXPECT_EQ(u32(18), 5u);
    EXPECT_EQ(u32(22), 3u);  // positive: bottom row first
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);
    // The first pixel of the file is the bottom left one, blue green red.
    const COLORREF bottomLeft = Pattern(0, 2);
    EXPECT_EQ(static_cast<uint8_t>(bytes[54]), GetBValue(bottomLeft));
    EXPECT_EQ(static_cast<uint8_t>(bytes[55]), GetGValue(bottomLeft));
    EXPECT_EQ(static_cast<uint8_t>(bytes[56]), GetRValue(bottomLeft));
}

TEST_F(PictureSavingTest, FailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
    const SharedPicture picture = DibPicture();
    const std::string old = Write("alt.bmp", "altes Bild");
    ::CreateDirectoryW(Widen(dir + "\\ordner.bmp").c_str(), nullptr);
    const std::string readOnly = Write("schreibgeschuetzt.bmp", "geschuetzt");
    ::SetFileAttributesW(Widen(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
    const std::vector<std::string> before = Names();
    const std::string targets[] = {
        "",
        dir + "\\ordner.bmp",
        dir + "\\ordner.bmp\\",
        dir + "\\fehlt\\bild.bmp",
        readOnly,
        "CON",
        dir + "\\con.bmp",
        dir + "\\NUL",
        dir + "\\lpt1.txt",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(SavePictureFile(*picture, Widen(target)));
    }
    // The old file is open for reading without the right to delete it: the rename over it
    // fails, after the temporary file was written in full.
    {
        UniqueFile open(
            ::CreateFileW(Widen(old).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(open);
        EXPECT_FALSE(SavePictureFile(*picture, Widen(old)));
    }
    EXPECT_EQ(ReadBytes(old), "altes Bild");
    EXPECT_EQ(ReadBytes(readOnly), "geschuetzt");
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(::GetFileAttributesW(Widen(dir + "\\fehlt").c_str()), INVALID_FILE_ATTRIBUTES);

    // An empty TempPic saves nothing.
    dialogs.ClearTempPic();
    EXPECT_FALSE(dialogs.SaveTempToFile(dir + "\\leer.bmp"));
    EXPECT_FALSE(dialogs.SaveTempToClipboard());
    EXPECT_EQ(Names(), before);
}

TEST(DeviceNames, AreKnownWithExtensionAndFolder) {
    for (const wchar_t* name : {L"CON", L"con", L"C:\\x\\con.bmp", L"nul", L"PRN.txt", L"aux", L"COM1", L"lpt9.bmp",
                                L"CONOUT$", L"c:/x/Con .bmp"}) {
        EXPECT_TRUE(IsDeviceName(name)) << Narrow(name);
    }
    for (const wchar_t* name : {L"CONTO.bmp", L"bild.con", L"C:\\con\\bild.bmp", L"COM0", L"LPT10", L"com", L"x"}) {
        EXPECT_FALSE(IsDeviceName(name)) << Narrow(name);
    }
}

// The clipboard's bitmap as pixels, through the same copy the runtime's loader takes.
std::vector<uint32_t> ClipboardPixels(int& width, int& height) {
    const SharedPicture held = ClipboardBitmap();
    if (!held) return {};
    return DrawnPixels(*held, width, height);
}

TEST_F(PictureSavingTest, EveryKindGoesOnTheClipboardAsABitmap) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const SharedPicture original = kind.make();
        ASSERT_TRUE(PutOnClipboard(*original));
        ASSERT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
        int width = 0, height = 0, heldWidth = 0, heldHeight = 0;
        const std::vector<uint32_t> expected = DrawnPixels(*original, width, height);
        const std::vector<uint32_t> actual = ClipboardPixels(heldWidth, heldHeight);
        ASSERT_EQ(heldWidth, width);
        ASSERT_EQ(heldHeight, height);
        EXPECT_EQ(actual, expected);
    }
}

// Another thread holds the clipboard open for `holdMs`, then lets it go.
class ClipboardHolder {
public:
    explicit ClipboardHolder(DWORD holdMs) : opened_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread_ = std::thread([this, holdMs] {
            // A window of its own: the clipboard is held by a window, as other programs do.
            UniqueWindow window(
                ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
            const bool open = ::OpenClipboard(window.get()) != FALSE;
            held = open;
            ::SetEvent(opened_.get());
            if (!open) return;
            ::Sleep(holdMs);
            ::CloseClipboard();
        });
        ::WaitForSingleObject(opened_.get(), INFINITE);
    }
    ~ClipboardHolder() { thread_.join(); }

    bool held = false;  // whether the thread got the clipboard

private:
    UniqueHandle opened_;
    std::thread thread_;
};

TEST_F(PictureSavingTest, ClipboardHeldByAnotherIsWaitedForAMoment) {
    const SharedPicture picture = DibPicture();
    {
        // Held far longer than the runtime waits: the picture does not go on the clipboard, and
        // what was there stays.
        ASSERT_TRUE(PutOnClipboard(*IconPicture()));
        ClipboardHolder holder(700);
        ASSERT_TRUE(holder.held);
        EXPECT_FALSE(PutOnClipboard(*picture));
    }
    int width = 0, height = 0;
    ClipboardPixels(width, height);
    EXPECT_EQ(width, 16);
    {
        // Let go within the wait.
        ClipboardHolder holder(30);
        EXPECT_TRUE(PutOnClipboard(*picture));
    }
    ClipboardPixels(width, height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
}

} // namespace
} // namespace nudge::win32::dialog
