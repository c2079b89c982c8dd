// Serial ports (COM1 to COM255) as command 46 uses them: open one, write bytes, read bytes one
// at a time with a short wait. Bytes are the script's Windows-1252 text, one byte a character.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace nudge {

// An open port, held exclusively; destroying it closes the port.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Writes the bytes as they are; write errors are not reported.
    virtual void Write(std::string_view bytes) = 0;
    // The next byte when one arrives within about 10 ms; nothing otherwise.
    virtual std::optional<unsigned char> ReadByte() = 0;
};

class SerialAccess {
public:
    virtual ~SerialAccess() = default;
    // Opens COM`number` (1 to 255) for reading and writing, shared with nobody, and sets its
    // speed to `baudRate` (0 keeps the speed the port has; parity, data and stop bits are never
    // changed). nullptr when the port cannot be opened.
    virtual std::unique_ptr<SerialPort> Open(int number, uint32_t baudRate) = 0;
    // Waits without letting window messages run (the modem escape's pauses).
    virtual void Pause(uint32_t milliseconds) = 0;
};

} // namespace nudge
