// Ownership of the values that automation calls hand around: a BSTR is freed with
// SysFreeString, a VARIANT cleared with VariantClear, and the strings a failing Invoke leaves
// in its EXCEPINFO are freed, each exactly once.
#pragma once

#include <oleauto.h>

#include <string_view>
#include <utility>

namespace nudge::win32 {

class UniqueBstr {
public:
    UniqueBstr() = default;
    // A copy of the UTF-16 text, embedded NUL characters included; empty on lack of memory.
    explicit UniqueBstr(std::wstring_view text)
        : bstr_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~UniqueBstr() { ::SysFreeString(bstr_); }
    UniqueBstr(UniqueBstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
    UniqueBstr& operator=(UniqueBstr&& other) noexcept {
        if (this != &other) {
            ::SysFreeString(bstr_);
            bstr_ = std::exchange(other.bstr_, nullptr);
        }
        return *this;
    }
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;

    BSTR get() const { return bstr_; }
    explicit operator bool() const { return bstr_ != nullptr; }
    // Hands the string to a VARIANT that will own it.
    BSTR release() { return std::exchange(bstr_, nullptr); }

private:
    BSTR bstr_ = nullptr;
};

// The text of a BSTR with its own length, so NUL characters inside survive.
inline std::wstring_view BstrText(BSTR text) { return std::wstring_view(text, ::SysStringLen(text)); }

class UniqueVariant {
public:
    UniqueVariant() { ::VariantInit(&value_); }
    ~UniqueVariant() { ::VariantClear(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;

    VARIANT& get() { return value_; }
    const VARIANT& get() const { return value_; }
    // For calls that fill a VARIANT: whatever it held is cleared first.
    VARIANT* put() {
        ::VariantClear(&value_);
        return &value_;
    }

private:
    VARIANT value_;
};

// An EXCEPINFO for Invoke. The deferred fill-in is never asked for: the runtime shows no
// message for a failing member, so only what the server filled in at once is freed.
class OwnedExcepInfo {
public:
    OwnedExcepInfo() : info_{} {}
    ~OwnedExcepInfo() {
        ::SysFreeString(info_.bstrSource);
        ::SysFreeString(info_.bstrDescription);
        ::SysFreeString(info_.bstrHelpFile);
    }
    OwnedExcepInfo(const OwnedExcepInfo&) = delete;
    OwnedExcepInfo& operator=(const OwnedExcepInfo&) = delete;

    EXCEPINFO* put() { return &info_; }

private:
    EXCEPINFO info_;
};

} // namespace nudge::win32
