// Output that appears whole or not at all: the bytes go into a temporary file beside the target,
// which replaces the target only when everything was written. A failure or an early return
// removes the temporary file, so no half-written script or application is ever left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace nudge::author {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~OutputFile();

    // Opens the temporary file for `target`; false (with a German message) when the target is a
    // directory or its directory cannot be written.
    bool Open(const std::filesystem::path& target, std::string& error);
    bool Write(std::string_view bytes);
    // Copies a whole file in chunks, so files of any size need one chunk of memory.
    bool CopyFrom(const std::filesystem::path& file, std::string& error);
    // Closes the temporary file and moves it over the target.
    bool Commit(std::string& error);

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::ofstream out_;
    bool open_ = false;
};

// Writes a whole file through an OutputFile.
bool WriteWholeFile(const std::filesystem::path& target, std::string_view bytes, std::string& error);

// Reads a whole file; false with a German message.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

// A path from UTF-8 text (script names are converted to UTF-8 before they become file names).
std::filesystem::path PathFromUtf8(std::string_view utf8);
// The path as UTF-8, for messages.
std::string PathText(const std::filesystem::path& path);

} // namespace nudge::author
