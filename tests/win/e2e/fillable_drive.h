// A drive of its own for the end-to-end tests, small enough to fill up: a tmpfs that the Linux
// helper full_drive.sh mounts and links into the Wine prefix under a free drive letter, removed
// again at the end. Mounting needs the superuser (or sudo without a password); where that is not
// permitted, or the tests do not run under Wine, the drive is unavailable and says why.
#pragma once

#include <string>

namespace nudge::e2e {

class FillableDrive {
public:
    // `size` as the tmpfs takes it ("1m").
    explicit FillableDrive(const std::string& size);
    ~FillableDrive();
    FillableDrive(const FillableDrive&) = delete;
    FillableDrive& operator=(const FillableDrive&) = delete;

    // Empty when the drive is there; otherwise the reason it is not.
    const std::string& Unavailable() const { return unavailable_; }
    // "R:\" and so on.
    std::string Root() const { return std::string(1, letter_) + ":\\"; }
    // Writes a filler file until the drive takes no more bytes; false when it never filled.
    bool FillUp() const;

private:
    char letter_ = 0;
    std::string mountDir_;
    std::string unavailable_;
};

} // namespace nudge::e2e
