/*
 * Opens a numbered COM port for exclusive reading and writing, optionally sets its speed, and
 * wraps the handle in a port object that writes runs of bytes and reads one byte at a time.
 */
#include "platform/win32/win32_serial.h"

#include "platform/win32/windows_api.h"

#include <string>

#include "platform/win32/unique_handle.h"

namespace nudge::win32 {
namespace {

class Win32SerialPort final : public SerialPort {
public:
    explicit Win32SerialPort(UniqueFile handle) : handle_(std::move(handle)) {}

    void Write(std::string_view bytes) override {
        // The number of bytes written and any failure are not passed back to the caller.
        DWORD written = 0;
        ::WriteFile(handle_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }

    std::optional<unsigned char> ReadByte() override {
        unsigned char byte = 0;
        DWORD read = 0;
        // A timeout succeeds with zero bytes read, so read != 1 covers silence as well as a
        // failure.
        if (!::ReadFile(handle_.get(), &byte, 1, &read, nullptr) || read != 1) return std::nullopt;
        return byte;
    }

private:
    UniqueFile handle_;
};

} // namespace

std::unique_ptr<SerialPort> Win32Serial::Open(int number, uint32_t baudRate) {
    // The device namespace reaches every port: a plain "COM10" and above name no device.
    const std::wstring name = L"\\\\.\\COM" + std::to_wstring(number);
    UniqueFile handle(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!handle) return nullptr;
    // A rate of 0 keeps every setting the port already has.
    if (baudRate != 0) {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (::GetCommState(handle.get(), &dcb)) {
            dcb.BaudRate = baudRate;
            ::SetCommState(handle.get(), &dcb);
        }
    }
    // A one-byte read returns after at most 10 ms when nothing arrives.
    COMMTIMEOUTS timeouts{};
    // With a one-byte read the total limit is 1 byte × 10 ms plus a zero constant, giving the 10
    // ms wait.
    timeouts.ReadIntervalTimeout = 10;
    timeouts.ReadTotalTimeoutMultiplier = 10;
    ::SetCommTimeouts(handle.get(), &timeouts);
    return std::make_unique<Win32SerialPort>(std::move(handle));
}

// Blocks the calling thread for the whole time.
void Win32Serial::Pause(uint32_t milliseconds) { ::Sleep(milliseconds); }

} // namespace nudge::win32
