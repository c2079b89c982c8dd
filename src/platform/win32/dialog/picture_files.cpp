#include "platform/win32/dialog/picture_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/win32/file_replacement.h"

namespace nudge::win32::dialog {
namespace {

// File formats are little-endian throughout.
class ByteWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value & 0xFF));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value & 0xFFFF));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(const void* data, size_t size) {
        const auto* first = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), first, first + size);
    }
    std::vector<uint8_t>& Result() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

uint16_t ReadU16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

constexpr size_t kFileHeaderBytes = 14;   // BITMAPFILEHEADER
constexpr size_t kInfoHeaderBytes = 40;   // BITMAPINFOHEADER
constexpr double kHimetricPerTwip = 2540.0 / 1440.0;

void WriteInfoHeader(ByteWriter& out, int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t imageBytes,
                     int32_t pixelsPerMetre) {
    out.U32(kInfoHeaderBytes);
    out.I32(width);
    out.I32(height);
    out.U16(1);  // planes
    out.U16(bitsPerPixel);
    out.U32(BI_RGB);
    out.U32(imageBytes);
    out.I32(pixelsPerMetre);
    out.I32(pixelsPerMetre);
    out.U32(0);  // colours used: none, there is no colour table
    out.U32(0);  // important colours: all
}

// Bytes of one row of a DIB: rows are padded to whole 32-bit words.
size_t RowBytes(int width, int bitsPerPixel) { return ((static_cast<size_t>(width) * bitsPerPixel + 31) / 32) * 4; }

// A bitmap's pixels read through GetDIBits in a form of our choosing, whatever form the bitmap
// has itself (a screen-compatible copy of the desktop, a DIB section, a paletted GIF).
bool ReadPixels(HBITMAP bitmap, int width, int height, bool topDown, int bitsPerPixel, std::vector<uint8_t>& pixels) {
    // Room for the two colours a 1-bit read gets.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = width;
    info.header.biHeight = topDown ? -height : height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    pixels.assign(RowBytes(width, bitsPerPixel) * static_cast<size_t>(height), 0);
    ScreenDc screen;
    return screen && ::GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                 reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
}

std::vector<uint8_t> BitmapFile(const Picture& picture) {
    const auto bitmap = reinterpret_cast<HBITMAP>(picture.Handle());
    BITMAP shape{};
    if (::GetObjectW(bitmap, sizeof(shape), &shape) == 0) return {};
    const int width = shape.bmWidth;
    const int height = std::abs(shape.bmHeight);
    if (width <= 0 || height <= 0) return {};
    // A BMP file states its size in 32 bits.
    const unsigned long long imageBytes = static_cast<unsigned long long>(RowBytes(width, 24)) * height;
    if (imageBytes > 0xFFFFFFFFull - kFileHeaderBytes - kInfoHeaderBytes) return {};
    // Rows from the bottom up (a positive height), the order every reader of BMP files knows.
    std::vector<uint8_t> pixels;
    if (!ReadPixels(bitmap, width, height, false, 24, pixels)) return {};
    // The resolution that gives the picture its size in twips, so a reader shows it as large.
    const double twips = picture.WidthTwips();
    const int32_t pixelsPerMetre = twips > 0 ? static_cast<int32_t>(std::lround(width / (twips / 1440.0 * 0.0254))) : 0;

    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(static_cast<uint32_t>(kFileHeaderBytes + kInfoHeaderBytes + imageBytes));
    out.U32(0);  // two reserved words
    out.U32(static_cast<uint32_t>(kFileHeaderBytes + kInfoHeaderBytes));
    WriteInfoHeader(out, width, height, 24, static_cast<uint32_t>(imageBytes), pixelsPerMetre);
    out.Bytes(pixels.data(), pixels.size());
    return std::move(out.Result());
}

// A placeable metafile: a 22-byte header with a bounding box and how many of its units make an
// inch, which gives readers the picture's size, then the metafile as the system stores it.
std::vector<uint8_t> MetafileFile(const Picture& picture) {
    const auto metafile = reinterpret_cast<HMETAFILE>(picture.Handle());
    const UINT size = ::GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0) return {};
    std::vector<uint8_t> bits(size);
    if (::GetMetaFileBitsEx(metafile, size, bits.data()) != size) return {};

    // The box is the picture's size in hundredths of a millimetre at 2540 to the inch: the
    // coordinates an OLE picture plays a metafile in when it sets no window of its own, and
    // exact to the unit for the size; a metafile that sets its window keeps it. Above 16 bits
    // the box and the inch shrink together.
    const double width = picture.WidthTwips() * kHimetricPerTwip;
    const double height = picture.HeightTwips() * kHimetricPerTwip;
    const double largest = std::max({width, height, 1.0});
    const double scale = largest > 32767 ? 32767 / largest : 1.0;
    const long unitsPerInch = std::max(1L, std::lround(2540 * scale));

    ByteWriter header;
    header.U32(0x9AC6CDD7);  // the key that marks a placeable metafile
    header.U16(0);           // metafile handle: always 0 in a file
    header.I16(0);  // left
    header.I16(0);  // top
    header.I16(static_cast<int16_t>(std::lround(width * scale)));
    header.I16(static_cast<int16_t>(std::lround(height * scale)));
    header.U16(static_cast<uint16_t>(unitsPerInch));
    header.U32(0);  // reserved
    // The check sum: the first ten words XORed together.
    uint16_t checksum = 0;
    for (size_t at = 0; at < 20; at += 2) checksum ^= ReadU16(header.Result(), at);
    header.U16(checksum);
    header.Bytes(bits.data(), bits.size());
    return std::move(header.Result());
}

std::vector<uint8_t> EnhancedMetafileFile(const Picture& picture) {
    const auto metafile = reinterpret_cast<HENHMETAFILE>(picture.Handle());
    const UINT size = ::GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size == 0) return {};
    std::vector<uint8_t> bits(size);
    if (::GetEnhMetaFileBits(metafile, size, bits.data()) != size) return {};
    return bits;
}

// An icon file with one image: its colours at 32 bits a pixel and its 1-bit mask, both from the
// bottom row up, as the icon format stores a DIB of twice the height.
std::vector<uint8_t> IconFile(const Picture& picture) {
    ICONINFO parts{};
    if (!::GetIconInfo(reinterpret_cast<HICON>(picture.Handle()), &parts)) return {};
    // GetIconInfo hands out copies of both bitmaps; the caller deletes them.
    UniqueGdiObject colour(parts.hbmColor);
    UniqueGdiObject mask(parts.hbmMask);
    BITMAP maskShape{};
    if (!mask || ::GetObjectW(mask.get(), sizeof(maskShape), &maskShape) == 0) return {};
    // A black-and-white icon has no colour bitmap: its mask is twice as high, the AND mask
    // above the XOR image.
    const int width = maskShape.bmWidth;
    const int maskRows = std::abs(maskShape.bmHeight);
    const int height = colour ? maskRows : maskRows / 2;
    if (width <= 0 || height <= 0 || width > 256 || height > 256) return {};

    std::vector<uint8_t> maskBits;
    if (!ReadPixels(static_cast<HBITMAP>(mask.get()), width, maskRows, true, 1, maskBits)) return {};
    const size_t maskRowBytes = RowBytes(width, 1);
    const auto maskBit = [&](int x, int y) { return (maskBits[y * maskRowBytes + x / 8] >> (7 - x % 8)) & 1; };

    std::vector<uint8_t> colourBits;
    if (colour) {
        if (!ReadPixels(static_cast<HBITMAP>(colour.get()), width, height, true, 32, colourBits)) return {};
    } else {
        colourBits.assign(static_cast<size_t>(width) * height * 4, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (maskBit(x, height + y)) std::fill_n(&colourBits[(static_cast<size_t>(y) * width + x) * 4], 3, 0xFF);
            }
        }
    }
    // Colours without any alpha take it from the mask, so that readers that go by the alpha
    // channel of a 32-bit icon see the same shape as those that go by the mask.
    bool hasAlpha = false;
    for (size_t i = 3; i < colourBits.size() && !hasAlpha; i += 4) hasAlpha = colourBits[i] != 0;
    if (!hasAlpha) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) colourBits[(static_cast<size_t>(y) * width + x) * 4 + 3] = maskBit(x, y) ? 0 : 0xFF;
        }
    }

    const size_t colourRowBytes = static_cast<size_t>(width) * 4;
    const auto imageBytes = static_cast<uint32_t>(kInfoHeaderBytes + (colourRowBytes + maskRowBytes) * height);
    ByteWriter out;
    out.U16(0);  // reserved
    out.U16(1);  // an icon, not a cursor
    out.U16(1);  // one image
    out.U8(static_cast<uint8_t>(width == 256 ? 0 : width));  // 0 stands for 256
    out.U8(static_cast<uint8_t>(height == 256 ? 0 : height));
    out.U8(0);   // no palette
    out.U8(0);   // reserved
    out.U16(1);  // planes
    out.U16(32);
    out.U32(imageBytes);
    out.U32(6 + 16);  // the image follows the directory and its one entry
    WriteInfoHeader(out, width, height * 2, 32, static_cast<uint32_t>((colourRowBytes + maskRowBytes) * height), 0);
    for (int y = height - 1; y >= 0; --y) out.Bytes(&colourBits[y * colourRowBytes], colourRowBytes);
    for (int y = height - 1; y >= 0; --y) out.Bytes(&maskBits[y * maskRowBytes], maskRowBytes);
    return std::move(out.Result());
}

} // namespace

std::vector<uint8_t> PictureFileBytes(const Picture& picture) {
    if (picture.Handle() == 0) return {};
    switch (picture.Type()) {
    case PICTYPE_BITMAP: return BitmapFile(picture);
    case PICTYPE_METAFILE: return MetafileFile(picture);
    case PICTYPE_ENHMETAFILE: return EnhancedMetafileFile(picture);
    case PICTYPE_ICON: return IconFile(picture);
    default: return {};
    }
}

bool SavePictureFile(const Picture& picture, const std::wstring& path) {
    // The content first: a picture that cannot be read creates no file at all.
    const std::vector<uint8_t> bytes = PictureFileBytes(picture);
    return !bytes.empty() && WriteFileReplacing(path, bytes);
}

} // namespace nudge::win32::dialog
