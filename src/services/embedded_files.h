// The files a script carries behind its text, unpacked into temporary files at load time.
#pragma once

#include <cstdint>
#include <string>

namespace nudge {

class Runtime;

// Embedded files are copied in chunks of this size, so a file of any size needs one chunk of
// memory.
inline constexpr size_t kExtractChunkSize = 60000;

// Unpacks the embedded-file area that starts at byte `areaOffset` of the script: for each
// embedded name, a 4-byte little-endian length and that many bytes. Fills rt.extractedFiles.
void ExtractEmbeddedFiles(Runtime& rt, const std::string& scriptPath, uint64_t areaOffset);

// The temporary file of an embedded name (compared ignoring case), or the name unchanged.
std::string MapEmbeddedName(const Runtime& rt, const std::string& name);

// A new temporary file "TMP....tmp"; with an extension, a path that ends in that extension
// instead and does not exist yet. Returns "" when the system gives no temporary file.
std::string MakeTempFileName(Runtime& rt, const std::string& extension);

} // namespace nudge
