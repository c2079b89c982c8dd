// Starting programs and opening documents: CreateProcess, ShellExecute and FindExecutable.
#pragma once

#include "core/system_access.h"

namespace nudge::win32 {

class Win32Programs final : public ProgramAccess {
public:
    ProgramStart Start(const std::string& commandLine, int showCommand) override;
    void OpenDocument(const std::string& path, int showCommand) override;
    std::string AssociatedProgram(const std::string& file) override;
};

} // namespace nudge::win32
