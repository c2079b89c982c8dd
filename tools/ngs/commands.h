// The subcommands of the author tool `ngs`. Each returns false with a German message in
// `error` (naming the file, and the line where there is one); nothing is written then.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ngs/script_image.h"

namespace nudge::author {

// ngs text: the readable source of a script, written as DIR/NAME.ngt (DIR: the script's own
// folder unless given) with the embedded files in DIR/NAME_dateien. `source` receives its path.
bool TextCommand(const std::filesystem::path& script, const std::filesystem::path& outDir,
                 std::filesystem::path& source, std::string& error);

// What a script is built from: its text, and the files its embedded-file area is made of.
struct BuildInput {
    ScriptImage image;                          // the area left empty
    std::vector<std::filesystem::path> files;   // each written as its length and bytes...
    std::filesystem::path rawArea;              // ...or this file's bytes unchanged
};

// Reads a source and finds its embedded files; `scramble` scrambles every plain line of three
// characters or more with "@".
bool ReadBuildInput(const std::filesystem::path& source, bool scramble, BuildInput& input, std::string& error);

class OutputFile;
// Writes the script bytes of a build input.
bool WriteBuild(const BuildInput& input, OutputFile& out, std::string& error);

// ngs build: the script of a source.
bool BuildCommand(const std::filesystem::path& source, const std::filesystem::path& script, bool scramble,
                  std::string& error);

// ngs pack: a copy of the runtime with the script (a script or a source) appended.
bool PackCommand(const std::filesystem::path& runtime, const std::filesystem::path& script,
                 const std::filesystem::path& output, std::string& error);

struct Finding;
// ngs check: the findings of a script or a source.
bool CheckCommand(const std::filesystem::path& file, std::vector<Finding>& findings, std::string& error);

// The command line of ngs (arguments after the program name); returns the exit code.
int RunNgs(const std::vector<std::string>& args);

} // namespace nudge::author
