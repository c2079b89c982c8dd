#include "platform/win32/win32_media.h"

#include "platform/win32/windows_api.h"

#include <mmsystem.h>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// A text buffer the platform filled, up to its first NUL.
std::string UpToNul(const wchar_t* buffer, size_t capacity) {
    size_t length = 0;
    while (length < capacity && buffer[length] != L'\0') ++length;
    return Narrow(std::wstring_view(buffer, length));
}

} // namespace

MciAnswer Win32Media::SendMciString(const std::string& command) {
    constexpr size_t kCapacity = 200;
    wchar_t answer[kCapacity + 1] = {};
    MciAnswer result;
    result.code = ::mciSendStringW(Widen(command).c_str(), answer, kCapacity, nullptr);
    result.returnText = UpToNul(answer, kCapacity);
    wchar_t error[kCapacity + 1] = {};
    if (::mciGetErrorStringW(result.code, error, kCapacity)) result.errorText = UpToNul(error, kCapacity);
    return result;
}

} // namespace nudge::win32
