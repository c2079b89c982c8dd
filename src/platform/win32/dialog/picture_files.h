// Pictures saved as files, each in its own format: a bitmap as a BMP (24 bits a pixel, rows
// from the bottom up: the plain form every viewer reads), a metafile as a placeable WMF, an
// enhanced metafile as EMF, an icon as ICO (32 bits a pixel with its mask).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/dialog/picture.h"

namespace nudge::win32::dialog {

// The bytes of the picture's file; empty when the platform cannot hand out its content.
std::vector<uint8_t> PictureFileBytes(const Picture& picture);

// The picture's file written to `path` in one step (platform/win32/file_replacement.h); false,
// with an existing file untouched and nothing left behind, when it cannot be.
bool SavePictureFile(const Picture& picture, const std::wstring& path);

} // namespace nudge::win32::dialog
