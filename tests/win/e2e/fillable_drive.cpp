#include "e2e/fillable_drive.h"

#include <windows.h>

#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"

namespace nudge::e2e {
namespace {

using win32::Widen;

bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Runs full_drive.sh with `arguments` and returns the status it writes ("ok ..." or
// "fail ..."). Wine starts a Linux program from CreateProcess but cannot wait for it, so the
// status file is waited for instead; "" when none came within 20 seconds.
std::string RunHelper(const std::string& arguments) {
    static int runs = 0;
    const std::string unixStatus =
        "/tmp/nudge-full-drive-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++runs) + ".status";
    std::string status = "Z:" + unixStatus;
    for (char& c : status) {
        if (c == '/') c = '\\';
    }
    const std::string script = std::string(NUDGE_SOURCE_DIR) + "/tests/win/e2e/full_drive.sh";
    std::wstring line = Widen("/bin/sh " + script + " " + arguments + " " + unixStatus);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        return "fail /bin/sh could not be started from Wine";
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    for (int waited = 0; waited < 20000; waited += 100) {
        std::string text = ReadWholeFile(status);
        if (!text.empty()) {
            ::DeleteFileW(Widen(status).c_str());
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            return text;
        }
        ::Sleep(100);
    }
    return "";
}

} // namespace

FillableDrive::FillableDrive(const std::string& size) {
    if (!UnderWine()) {
        unavailable_ = "a drive that can be filled is made with a Linux tmpfs, and this is not Wine";
        return;
    }
    const DWORD taken = ::GetLogicalDrives();
    for (char letter = 'R'; letter <= 'Y'; ++letter) {
        if (taken & (1u << (letter - 'A'))) continue;
        const std::string status = RunHelper(std::string("mount ") + letter + " " + size);
        if (status.rfind("ok ", 0) == 0) {
            letter_ = letter;
            mountDir_ = status.substr(3);
            return;
        }
        unavailable_ = status.empty() ? "full_drive.sh gave no answer" : status.substr(status.find(' ') + 1);
        // Another letter only helps when this one was the trouble.
        if (status.find("drive letter") == std::string::npos) return;
    }
}

FillableDrive::~FillableDrive() {
    if (letter_ != 0) RunHelper(std::string("unmount ") + letter_ + " " + mountDir_);
}

bool FillableDrive::FillUp() const {
    win32::UniqueFile file(::CreateFileW(Widen(Root() + "fuellung.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    const std::vector<char> block(4096, 'F');
    bool full = false;
    // Whole blocks first, then smaller writes for whatever room a block did not fit into.
    for (DWORD size : {4096u, 512u, 1u}) {
        for (int i = 0; i < 1 << 20; ++i) {
            DWORD written = 0;
            if (!::WriteFile(file.get(), block.data(), size, &written, nullptr) || written < size) {
                full = true;
                break;
            }
        }
    }
    return full;
}

} // namespace nudge::e2e
