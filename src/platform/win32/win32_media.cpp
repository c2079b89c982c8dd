#include "platform/win32/win32_media.h"

#include "platform/win32/windows_api.h"

#include <mmsystem.h>

#include <cwctype>
#include <vector>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// A text buffer the platform filled, up to its first NUL.
std::string UpToNul(const wchar_t* buffer, size_t capacity) {
    size_t length = 0;
    while (length < capacity && buffer[length] != L'\0') ++length;
    return Narrow(std::wstring_view(buffer, length));
}

// The words of a command string, lower case; a quoted part ("open \"C:\\a b.avi\" ...") is one
// word.
std::vector<std::wstring> Words(const std::wstring& command) {
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false;
    for (wchar_t c : command) {
        if (c == L'"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == L' ' || c == L'\t')) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
            continue;
        }
        word.push_back(static_cast<wchar_t>(::towlower(c)));
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

} // namespace

MciAnswer Win32Media::SendMciString(const std::string& command) {
    constexpr size_t kCapacity = 200;
    wchar_t answer[kCapacity + 1] = {};
    MciAnswer result;
    const std::wstring wide = Widen(command);
    result.code = ::mciSendStringW(wide.c_str(), answer, kCapacity, nullptr);
    if (result.code == 0) Track(wide);
    result.returnText = UpToNul(answer, kCapacity);
    wchar_t error[kCapacity + 1] = {};
    if (::mciGetErrorStringW(result.code, error, kCapacity)) result.errorText = UpToNul(error, kCapacity);
    return result;
}

void Win32Media::Track(const std::wstring& command) {
    const std::vector<std::wstring> words = Words(command);
    if (words.size() >= 2 && words[0] == L"close") {
        if (auto it = devices_.find(words[1]); it != devices_.end()) {
            it->second.Forget();
            devices_.erase(it);
        }
        return;
    }
    if (words.size() < 4 || words[0] != L"open") return;
    for (size_t i = 2; i + 1 < words.size(); ++i) {
        if (words[i] == L"alias") {
            // An entry left from a device closed some other way must not close the new one.
            MciDevice& device = devices_[words[i + 1]];
            device.Forget();
            device = MciDevice(words[i + 1]);
            return;
        }
    }
}

bool Win32Media::PlayWave(const std::string& file, unsigned flags) {
    // SND_NODEFAULT: a file the player cannot read stays silent instead of sounding the
    // system's default sound.
    const DWORD asked = (flags & (SND_ASYNC | SND_LOOP)) | SND_FILENAME | SND_NODEFAULT;
    return ::PlaySoundW(Widen(file).c_str(), nullptr, asked) != FALSE;
}

void Win32Media::StopWave() { ::PlaySoundW(nullptr, nullptr, SND_SYNC); }

void Win32Media::SignalSound(unsigned type) { ::MessageBeep(type); }

} // namespace nudge::win32
