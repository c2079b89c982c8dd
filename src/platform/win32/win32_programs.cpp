#include "platform/win32/win32_programs.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"

namespace nudge::win32 {
namespace {

constexpr size_t kMaxCommandLineChars = 32767;

// A process started by the runtime; the handle comes from CreateProcess itself, so the wait is
// on that very process (a process id could already name another one).
class Win32RunningProgram final : public RunningProgram {
public:
    explicit Win32RunningProgram(HANDLE process) : process_(process) {}
    WaitResult Wait(int milliseconds) override {
        switch (::WaitForSingleObject(process_.get(), static_cast<DWORD>(milliseconds))) {
        case WAIT_OBJECT_0: return WaitResult::kEnded;
        case WAIT_TIMEOUT: return WaitResult::kRunning;
        default: return WaitResult::kFailed;
        }
    }

private:
    UniqueHandle process_;
};

} // namespace

ProgramStart Win32Programs::Start(const std::string& commandLine, int showCommand) {
    ProgramStart start;
    // CreateProcess may write into the command line; it gets a copy of its own.
    std::wstring line = Widen(commandLine);
    // Windows refuses a command line longer than 32767 characters with its terminator; Wine
    // would cut it and start the program with other arguments than the script gave.
    if (line.size() >= kMaxCommandLineChars) {
        start.errorText = SystemErrorText(ERROR_FILENAME_EXCED_RANGE);
        return start;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        const DWORD error = ::GetLastError();
        start.fileNotFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        start.errorText = SystemErrorText(error);
        return start;
    }
    ::CloseHandle(info.hThread);
    start.program = std::make_unique<Win32RunningProgram>(info.hProcess);
    return start;
}

void Win32Programs::OpenDocument(const std::string& path, int showCommand) {
    ::ShellExecuteW(nullptr, nullptr, Widen(path).c_str(), L"", L"", showCommand);
}

std::string Win32Programs::AssociatedProgram(const std::string& file) {
    // A name too long for a path names no file; the shell is not asked about it.
    if (file.empty() || file.size() >= MAX_PATH) return {};
    // FindExecutable writes a path of up to MAX_PATH characters.
    wchar_t found[MAX_PATH + 1] = {};
    const auto result = reinterpret_cast<INT_PTR>(::FindExecutableW(Widen(file).c_str(), L"", found));
    if (result <= 32) return {};
    found[MAX_PATH] = L'\0';
    return Narrow(std::wstring_view(found));
}

} // namespace nudge::win32
