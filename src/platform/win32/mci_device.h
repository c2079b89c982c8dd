// An MCI device opened under an alias, owned: the alias is closed when the owner goes.
#pragma once

#include <string>
#include <utility>

namespace nudge::win32 {

class MciDevice {
public:
    MciDevice() = default;
    explicit MciDevice(std::wstring alias) : alias_(std::move(alias)) {}
    ~MciDevice() { Close(); }
    MciDevice(MciDevice&& other) noexcept : alias_(std::exchange(other.alias_, std::wstring())) {}
    MciDevice& operator=(MciDevice&& other) noexcept {
        if (this != &other) {
            Close();
            alias_ = std::exchange(other.alias_, std::wstring());
        }
        return *this;
    }
    MciDevice(const MciDevice&) = delete;
    MciDevice& operator=(const MciDevice&) = delete;

    // The device was closed by a command string: nothing left to close.
    void Forget() { alias_.clear(); }

private:
    void Close();
    std::wstring alias_;
};

} // namespace nudge::win32
