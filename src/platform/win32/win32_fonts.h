// The font table on Win32: CreateScalableFontResourceW, AddFontResourceW, RemoveFontResourceW,
// and WM_FONTCHANGE broadcast with SendMessageTimeoutW.
#pragma once

#include "core/font_access.h"

namespace nudge::win32 {

class Win32Fonts final : public FontAccess {
public:
    bool AddFont(const std::string& resourcePath, const std::string& fontPath) override;
    bool RemoveFont(const std::string& resourcePath) override;
    void AnnounceFontChange() override;
};

} // namespace nudge::win32
