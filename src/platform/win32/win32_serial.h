// Serial ports on Win32: "\\.\COMn" opened with CreateFileW for reading and writing, shared
// with nobody; only the speed of the port's DCB is changed; reads wait at most 10 ms a byte.
#pragma once

#include "core/serial_access.h"

namespace nudge::win32 {

class Win32Serial final : public SerialAccess {
public:
    std::unique_ptr<SerialPort> Open(int number, uint32_t baudRate) override;
    void Pause(uint32_t milliseconds) override;
};

} // namespace nudge::win32
