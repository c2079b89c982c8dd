// A test without a printer: a printer that does not exist becomes the user's default.
#pragma once

#include <windows.h>

#include <string>

namespace nudge::e2e {

// Makes a printer that does not exist the user's default printer for its lifetime; the runtime
// then finds no printer to print on. The earlier default comes back at the end.
class MissingDefaultPrinter {
public:
    MissingDefaultPrinter() {
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        wchar_t value[512] = {};
        DWORD size = sizeof value;
        had_ = ::RegQueryValueExW(key_, L"Device", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) ==
               ERROR_SUCCESS;
        if (had_) earlier_ = value;
        Set(L"Gibtsnicht,winspool,Ne00:");
    }
    ~MissingDefaultPrinter() {
        if (had_) {
            Set(earlier_);
        } else {
            ::RegDeleteValueW(key_, L"Device");
        }
        ::RegCloseKey(key_);
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
    void Set(const std::wstring& device) {
        ::RegSetValueExW(key_, L"Device", 0, REG_SZ, reinterpret_cast<const BYTE*>(device.c_str()),
                         static_cast<DWORD>((device.size() + 1) * sizeof(wchar_t)));
    }
    HKEY key_ = nullptr;
    bool had_ = false;
    std::wstring earlier_;
};

} // namespace nudge::e2e
