/*
 * Provides the support behind the end-to-end tests: it turns UTF-8 test text into stored script
 * bytes, keeps a scratch directory per test, starts nudge.exe inside it and parses the trace file
 * back into TraceLine records. A ScratchDir is made first and written to, then NudgeProcess starts
 * the program with that directory as its working directory and points NUDGE_TRACE, TEMP and TMP
 * into it. NudgeProcess keeps only a reference to the ScratchDir, so the directory must outlive
 * it. Trace, Labels and Texts reread the trace file on every call, so they reflect how far the run
 * has got.
 */
#include "e2e/script_fixture.h"

#include <gtest/gtest.h>

#include "platform/win32/wide.h"
#include "platform/win32/win32_files.h"
#include "remove_tree.h"

namespace nudge::e2e {
namespace {

using win32::Narrow;
using win32::Widen;

// A backslash before r, n or t becomes CR, LF or TAB, and before any other character yields that
// character alone, so "a\\tb" gives "a", TAB, "b". A backslash as the last character is kept as
// is.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

// The current environment with some variables replaced, as a CreateProcess block.
std::wstring EnvironmentWith(const std::map<std::wstring, std::wstring>& overrides) {
    std::wstring block;
    wchar_t* env = ::GetEnvironmentStringsW();
    for (const wchar_t* p = env; *p != L'\0'; p += wcslen(p) + 1) {
        std::wstring entry = p;
        // The search for '=' starts at index 1 so that entries whose name itself begins with '='
        // keep their whole name as the key.
        const std::wstring key = entry.substr(0, entry.find(L'=', 1));
        bool replaced = false;
        // Names are compared without regard to case, as Windows treats them, and a matched entry
        // is dropped here so that it appears only once, with its new value, from the appended
        // overrides.
        for (const auto& [name, value] : overrides) replaced |= _wcsicmp(name.c_str(), key.c_str()) == 0;
        if (!replaced) block += entry + L'\0';
    }
    ::FreeEnvironmentStringsW(env);
    for (const auto& [name, value] : overrides) block += name + L"=" + value + L'\0';
    // The extra NUL closes the block with the double terminator that CreateProcess expects.
    block += L'\0';
    return block;
}

} // namespace

std::string Cp1252(const std::string& utf8) {
    // The first call only measures the UTF-16 length, and the second fills the buffer. Empty input
    // gives n of 0 and an empty result.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return Narrow(wide);
}

std::string ScriptText(const std::string& utf8) {
    std::string out;
    for (char c : Cp1252(utf8)) {
        // An input that already holds CR LF becomes CR CR LF.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

ScratchDir::ScratchDir() {
    win32::Win32Files files;
    // The new temporary file is deleted at once, and only its name is reused, with ".e2e" added,
    // as the directory's path.
    const std::string temp = files.NewTempFile();
    files.Remove(temp);
    path_ = temp + ".e2e";
    ::CreateDirectoryW(Widen(path_).c_str(), nullptr);
    ::CreateDirectoryW(Widen(TempPath()).c_str(), nullptr);
}

ScratchDir::~ScratchDir() { test::RemoveTree(path_); }

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
    win32::Win32Files files;
    auto out = files.OpenNew(*this / name);
    // An ASSERT failure leaves only this function, so the calling test carries on after the
    // recorded failure.
    ASSERT_TRUE(out) << name;
    ASSERT_TRUE(out->Write(bytes));
}

std::vector<std::string> ScratchDir::List(const std::string& sub) const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    const std::string dir = sub.empty() ? path_ : *this / sub;
    HANDLE find = ::FindFirstFileW(Widen(dir + "\\*").c_str(), &data);
    // A missing directory yields an empty list.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Narrow(data.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

NudgeProcess::NudgeProcess(const ScratchDir& dir, const std::string& arguments, const std::string& program)
    : dir_(dir) {
    // The program path is quoted so that spaces in it survive, while the arguments are passed on
    // unchanged.
    std::wstring commandLine = L"\"" + Widen(program) + L"\" " + Widen(arguments);
    std::wstring env = EnvironmentWith({{L"NUDGE_TRACE", Widen(dir / "trace.txt")},
                                        {L"TEMP", Widen(dir.TempPath())},
                                        {L"TMP", Widen(dir.TempPath())}});
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The environment block is wide, which requires CREATE_UNICODE_ENVIRONMENT. The working
    // directory is the scratch dir, so relative script names resolve there.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                          env.data(), Widen(dir.Path()).c_str(), &si, &pi)) {
        ADD_FAILURE() << "nudge.exe did not start: " << win32::SystemErrorText(::GetLastError());
        // On failure process_ stays empty, so Wait returns false, ExitCode returns 0xFFFFFFFF and
        // Id returns 0.
        return;
    }
    ::CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    id_ = pi.dwProcessId;
}

NudgeProcess::~NudgeProcess() {
    // The zero timeout only polls the process. A process that is still running is killed with code
    // 99, and the destructor then waits up to five seconds for it to end.
    if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.get(), 99);
        ::WaitForSingleObject(process_.get(), 5000);
    }
}

bool NudgeProcess::Wait(DWORD timeoutMs) {
    return process_ && ::WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD NudgeProcess::ExitCode() const {
    DWORD code = 0xFFFFFFFF;
    if (process_) ::GetExitCodeProcess(process_.get(), &code);
    return code;
}

std::string ReadWholeFile(const std::string& path) {
    win32::Win32Files files;
    std::string error;
    std::string all;
    auto in = files.OpenRead(path, 0, error);
    if (!in) return all;
    char buffer[65536];
    while (size_t n = in->Read(buffer, sizeof buffer)) all.append(buffer, n);
    return all;
}

std::vector<TraceLine> NudgeProcess::Trace() const {
    std::vector<TraceLine> lines;
    const std::string all = ReadWholeFile(dir_ / "trace.txt");
    size_t at = 0;
    while (at < all.size()) {
        // The text is split into lines at CR LF, and the last line may lack one. After that line,
        // at becomes size plus 2, which ends the loop.
        size_t end = all.find("\r\n", at);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(at, end - at);
        at = end + 2;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        // Each line is number, TAB, code, TAB, escaped text, so "3\t19\tvor" gives {3, 19, "vor"}.
        // Lines with fewer than two tabs are skipped.
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        lines.push_back({std::stoi(line.substr(0, tab1)), std::stoi(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                         Unescape(line.substr(tab2 + 1))});
    }
    return lines;
}

std::vector<std::string> TextsOfCode(const std::vector<TraceLine>& trace, int code) {
    std::vector<std::string> texts;
    for (const TraceLine& line : trace) {
        if (line.code == code) texts.push_back(line.text);
    }
    return texts;
}

std::vector<std::string> NudgeProcess::Labels() const { return TextsOfCode(Trace(), 19); }

std::vector<std::string> NudgeProcess::Texts() const {
    std::vector<std::string> texts;
    for (const TraceLine& line : Trace()) texts.push_back(line.text);
    return texts;
}

std::string NudgeExe() { return BesideTests("nudge.exe"); }

std::string BesideTests(const std::string& name) {
    win32::Win32Files files;
    return files.ProgramDir() + "\\" + name;
}

int RunToEnd(const std::string& commandLine, DWORD timeoutMs) {
    std::wstring line = Widen(commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    ::CloseHandle(pi.hThread);
    win32::UniqueHandle process(pi.hProcess);
    // A process that has not ended within the timeout is killed and reported as -1, like one that
    // never started.
    if (::WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 99);
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

std::string SourceFile(const std::string& relative) {
    // The tree is reached through Wine's drive Z:, the root of the Linux file system.
    std::string path = std::string("Z:") + NUDGE_SOURCE_DIR + "/" + relative;
    // With NUDGE_SOURCE_DIR "/src" and relative "tests/a.ngs", the result is "Z:\src\tests\a.ngs".
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

} // namespace nudge::e2e
