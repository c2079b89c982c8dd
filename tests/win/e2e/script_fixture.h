// End-to-end test support: writes scripts the way the editor stores them, starts nudge.exe on
// them in a scratch directory of their own, and reads the statement trace back.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win32/unique_handle.h"

namespace nudge::e2e {

// UTF-8 test source text as Windows-1252 script text, with every LF turned into CR LF.
std::string ScriptText(const std::string& utf8);
// UTF-8 as Windows-1252, nothing else changed.
std::string Cp1252(const std::string& utf8);

// A directory of its own under the temporary directory, with an empty "tmp" folder inside that
// nudge.exe gets as its TEMP; removed with its content at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
    std::string TempPath() const { return path_ + "\\tmp"; }
    void Write(const std::string& name, const std::string& bytes) const;
    // Names in a directory of the scratch dir ("" for the scratch dir itself).
    std::vector<std::string> List(const std::string& sub) const;

private:
    std::string path_;
};

// Every byte of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// nudge.exe beside the test program.
std::string NudgeExe();

struct TraceLine {
    int number;
    int code;
    std::string text;  // unescaped
};

// The texts of the traced statements of one command code.
std::vector<std::string> TextsOfCode(const std::vector<TraceLine>& trace, int code);

class NudgeProcess {
public:
    // Starts nudge.exe (or another runtime, such as a packed application) with `arguments` in
    // `dir`, with its trace and TEMP inside `dir`.
    NudgeProcess(const ScratchDir& dir, const std::string& arguments, const std::string& program = NudgeExe());
    ~NudgeProcess();

    DWORD Id() const { return id_; }
    // Waits for the process to end; false when it is still running after `timeoutMs`.
    bool Wait(DWORD timeoutMs);
    DWORD ExitCode() const;
    std::vector<TraceLine> Trace() const;
    // Texts of the labels (code 19) that ran: scripts mark their way with them.
    std::vector<std::string> Labels() const;
    // Texts of every statement that ran.
    std::vector<std::string> Texts() const;

private:
    const ScratchDir& dir_;
    win32::UniqueHandle process_;
    DWORD id_ = 0;
};

// A program beside the test program (a tool such as ngs_pack.exe).
std::string BesideTests(const std::string& name);
// Runs a command line to its end; its exit code, or -1 when it did not start or end.
int RunToEnd(const std::string& commandLine, DWORD timeoutMs = 30000);
// A file of the source tree (path relative to the repository root).
std::string SourceFile(const std::string& relative);

} // namespace nudge::e2e
