// What the system names ask the platform about the machine, the screen and the user's desktop,
// the two common dialogs they open (colour choice, folder browser), and what the settable names
// hand to the desktop (clipboard text, a telephone call). Reached through Host::System().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nudge {

struct ScreenMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    int bitsPerPixel = 0;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// One reading of a joystick: the platform's result code (0 on success, 165 when the id names
// no joystick driver slot) and, on success, the axes and the button bits.
struct JoystickReading {
    unsigned result = 0;
    unsigned x = 0;
    unsigned y = 0;
    unsigned z = 0;
    unsigned buttons = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // The path of the shell's special folder with that number (CSIDL), without a trailing "\\";
    // empty when the number names no folder.
    virtual std::string SpecialFolderPath(int folder) = 0;
    // The platform's colour dialog, starting at `initial` (0x00BBGGRR); the chosen colour, or
    // nullopt when the user cancels. Returns when the dialog has closed.
    virtual std::optional<uint32_t> ChooseColour(uint32_t initial) = 0;
    // The platform's folder browser (file-system folders only, the selection shown as status
    // text), preselecting `initialPath` when it is not empty. The chosen folder's path, or the
    // empty text when the user cancels.
    virtual std::string BrowseForFolder(const std::string& title, const std::string& initialPath) = 0;
    // GetVersion: major version in the low byte, minor in the second, the high bit set on
    // systems outside the NT family.
    virtual uint32_t WindowsVersion() = 0;
    // The text on the clipboard; empty when it holds none.
    virtual std::string ClipboardText() = 0;
    // Empties the clipboard and puts the text on it; false when the clipboard stays held by
    // another program or the text cannot be placed.
    virtual bool SetClipboardText(const std::string& text) = 0;
    // Hands a call to the system's dialing application (tapiRequestMakeCall): 0 on success,
    // otherwise the platform's negative result.
    virtual long RequestCall(const std::string& number, const std::string& application,
                             const std::string& calledParty, const std::string& comment) = 0;
    // The file description in the runtime's version information.
    virtual std::string RuntimeDescription() = 0;
    // True when another instance of the runtime was already running when this one started.
    virtual bool OtherInstanceAtStart() = 0;
    // GetTempPath; empty when the call fails.
    virtual std::string TempPath() = 0;
    // The program that opens the file (FindExecutable); empty when there is none.
    virtual std::string ProgramFor(const std::string& file) = 0;
    // The names of the screen's fonts, in the order the system names count them.
    virtual std::vector<std::string> ScreenFonts() = 0;
    virtual ScreenMetrics Screen() = 0;
    // The mouse cursor on the screen, in pixels; nullopt when it cannot be read.
    virtual std::optional<PixelPoint> CursorPosition() = 0;
    // The colour (0x00BBGGRR) of a screen pixel; nullopt outside the screen.
    virtual std::optional<uint32_t> PixelColour(int x, int y) = 0;
    // How many joystick ids the driver supports (joyGetNumDevs).
    virtual unsigned JoystickSlots() = 0;
    virtual JoystickReading ReadJoystick(unsigned id) = 0;
};

} // namespace nudge
