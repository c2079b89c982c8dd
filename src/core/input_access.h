// Keyboard and mouse input as if the user gave it: keys, the cursor, button presses, the
// window under a point, and the shape of the pointer over the runtime's windows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/system_access.h"  // WindowId
#include "core/system_info.h"    // PixelPoint

namespace nudge {

// Flags of a mouse input event; the platform's values (MOUSEEVENTF_...), because the rules
// combine them as the platform does.
namespace mouse_input {
inline constexpr unsigned kLeftDown = 0x0002;
inline constexpr unsigned kLeftUp = 0x0004;
inline constexpr unsigned kRightDown = 0x0008;
inline constexpr unsigned kRightUp = 0x0010;
inline constexpr unsigned kMiddleDown = 0x0020;
inline constexpr unsigned kMiddleUp = 0x0040;
inline constexpr unsigned kAbsolute = 0x8000;
} // namespace mouse_input

// One key going down or up.
struct KeyEvent {
    enum class Kind : uint8_t {
        kVirtualKey,    // `code` is a virtual-key code (VK_...)
        kCharacter,     // `code` is a UTF-16 character typed as itself, whatever the layout
        kCharacterKey,  // `code` is a UTF-16 character pressed as the key that types it, so
                        // that held Shift, Ctrl or Alt combine with it
    };
    Kind kind = Kind::kVirtualKey;
    uint16_t code = 0;
    bool up = false;
    bool operator==(const KeyEvent& other) const {
        return kind == other.kind && code == other.code && up == other.up;
    }
};

// Shapes of the mouse pointer over the runtime's windows, in the order of the option letters
// A to Q of command 37.
enum class PointerShape {
    kDefault,       // each window's own pointer
    kArrow,
    kCrosshair,
    kIBeam,
    kIcon,
    kSize,
    kSizeNeSw,
    kSizeNS,
    kSizeNwSe,
    kSizeWE,
    kUpArrow,
    kHourglass,
    kNoDrop,
    kHidden,        // no pointer at all
    kArrowHourglass,
    kArrowQuestion,
    kSizeAll,
};

class InputAccess {
public:
    virtual ~InputAccess() = default;
    // Gives the key events to the system in one piece, so no other input comes between them;
    // the number of events it took (0 when something blocks input, such as a window of a
    // program with higher rights).
    virtual unsigned SendKeys(const std::vector<KeyEvent>& events) = 0;
    // Returns once the keys just sent have been taken by the program of the active window:
    // for the runtime's own windows when no input is queued any more, for another program
    // when it waits for input again; a few seconds at most.
    virtual void WaitUntilKeysTaken() = 0;
    // The pointer shape shown over every window of the runtime from now on.
    virtual void SetPointerShape(PointerShape shape) = 0;
    virtual PointerShape CurrentPointerShape() = 0;
    // A screen point in pixels relative to the window's client area; nullopt when the window is
    // gone.
    virtual std::optional<PixelPoint> ClientPoint(WindowId window, int x, int y) = 0;
    // Moves the mouse cursor to a screen position in pixels.
    virtual bool MoveCursor(int x, int y) = 0;
    // The window (child windows included) under a screen point in pixels; 0 when none.
    virtual WindowId WindowAtPoint(int x, int y) = 0;
    // Posts a message to a window without waiting for it.
    virtual void PostWindowMessage(WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
    // One mouse input event with these flags and coordinates (mouse_event).
    virtual void SendMouseEvent(unsigned flags, int x, int y) = 0;
    // The default beep.
    virtual void Beep() = 0;
};

// While a dialog asks the user something, every window shows its own pointer (whatever shape
// the script set); the script's shape comes back when the scope ends.
class DefaultPointerScope {
public:
    explicit DefaultPointerScope(InputAccess& input) : input_(input), saved_(input.CurrentPointerShape()) {
        if (saved_ != PointerShape::kDefault) input_.SetPointerShape(PointerShape::kDefault);
    }
    ~DefaultPointerScope() {
        if (saved_ != PointerShape::kDefault) input_.SetPointerShape(saved_);
    }
    DefaultPointerScope(const DefaultPointerScope&) = delete;
    DefaultPointerScope& operator=(const DefaultPointerScope&) = delete;

private:
    InputAccess& input_;
    PointerShape saved_;
};

} // namespace nudge
