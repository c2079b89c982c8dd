// The machine, the screen and the desktop as the system names ask for them.
#pragma once

#include <windows.h>

#include "core/system_info.h"
#include "platform/win32/unique_handle.h"

namespace nudge::win32 {

// The screen's size in pixels, its twips per pixel (from its dots per inch, 96 when they cannot
// be read) and its bits per pixel.
ScreenMetrics ReadScreenMetrics();

class Win32System final : public SystemInfo {
public:
    // Takes the runtime's instance marker; call once, at start-up.
    Win32System();

    std::string SpecialFolderPath(int folder) override;
    std::optional<uint32_t> ChooseColour(uint32_t initial) override;
    std::string BrowseForFolder(const std::string& title, const std::string& initialPath) override;
    uint32_t WindowsVersion() override { return ::GetVersion(); }
    std::string ClipboardText() override;
    bool SetClipboardText(const std::string& text) override;
    long RequestCall(const std::string& number, const std::string& application, const std::string& calledParty,
                     const std::string& comment) override;
    std::string RuntimeDescription() override;
    bool OtherInstanceAtStart() override { return otherInstance_; }
    std::string TempPath() override;
    std::string ProgramFor(const std::string& file) override;
    std::vector<std::string> ScreenFonts() override;
    ScreenMetrics Screen() override;
    std::optional<PixelPoint> CursorPosition() override;
    std::optional<uint32_t> PixelColour(int x, int y) override;
    unsigned JoystickSlots() override;
    JoystickReading ReadJoystick(unsigned id) override;

private:
    UniqueHandle instanceMarker_;
    bool otherInstance_ = false;
    COLORREF customColours_[16];
};

} // namespace nudge::win32
