// dde_peer.exe run beside the end-to-end tests: as a client of nudge.exe's server, or as a
// server that nudge.exe's client commands talk to, with its output in a file of the scratch
// directory.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/wide.h"

namespace nudge::e2e {

using Lines = std::vector<std::string>;
inline constexpr DWORD kTimeout = 20000;

template <class Test>
inline bool Eventually(Test test, DWORD timeoutMs = kTimeout) {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    do {
        if (test()) return true;
        ::Sleep(50);
    } while (::GetTickCount64() < until);
    return test();
}

// Lines of a UTF-8 text file, CR LF or LF.
inline Lines FileLines(const std::string& path) {
    Lines lines;
    const std::string all = ReadWholeFile(path);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// dde_peer.exe with its standard output in a file of the scratch directory; started, not
// waited for. Arguments are UTF-8.
class Peer {
public:
    Peer(const ScratchDir& dir, const std::vector<std::string>& args) : output_(dir / Name()) {
        std::wstring commandLine = L"\"" + win32::Widen(BesideTests("dde_peer.exe")) + L"\"";
        for (const std::string& arg : args) commandLine += L" \"" + win32::Widen(Cp1252(arg)) + L"\"";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        win32::UniqueFile out(::CreateFileW(win32::Widen(output_).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                            CREATE_ALWAYS, 0, nullptr));
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = out.get();
        si.hStdError = out.get();
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              win32::Widen(dir.Path()).c_str(), &si, &pi)) {
            ADD_FAILURE() << "dde_peer.exe did not start";
            return;
        }
        ::CloseHandle(pi.hThread);
        process_.reset(pi.hProcess);
    }
    ~Peer() {
        if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.get(), 99);
            ::WaitForSingleObject(process_.get(), 5000);
        }
    }
    bool Wait(DWORD timeoutMs) {
        return process_ && ::WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
    }
    // The lines written so far (UTF-8).
    Lines Output() const { return FileLines(output_); }

private:
    static std::string Name() {
        static int count = 0;
        return "peer" + std::to_string(++count) + ".txt";
    }
    std::string output_;
    win32::UniqueHandle process_;
};

// A client run to its end; its lines.
inline Lines Client(const ScratchDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), "client");
    Peer peer(dir, args);
    EXPECT_TRUE(peer.Wait(30000));
    return peer.Output();
}

// Runs the client every 100 ms until it connects (the server registers once nudge.exe has
// started its run), 10 s at most; its lines.
inline Lines ClientOnceServing(const ScratchDir& dir, const std::vector<std::string>& args) {
    Lines lines;
    for (int tries = 0; tries < 100; ++tries) {
        lines = Client(dir, args);
        if (lines.empty() || lines[0].rfind("connect failed", 0) != 0) return lines;
        ::Sleep(100);
    }
    return lines;
}

inline bool Contains(const Lines& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) return true;
    }
    return false;
}

} // namespace nudge::e2e
