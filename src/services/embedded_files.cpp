/*
 * Unpacks a script's embedded files into temporary files and maps script names to them.
 * MakeTempFileName asks the host file system for temporary names and gives them the embedded
 * name's last three characters as extension. ExtractEmbeddedFiles reads one length-prefixed block
 * per name through ByteReader, stopping at the first failure. MapEmbeddedName looks names up in
 * rt.extractedFiles; entry 0 of the name list is never extracted or matched.
 */
#include "services/embedded_files.h"

#include <vector>

#include "core/runtime.h"
#include "core/text.h"
#include "services/byte_reader.h"

namespace nudge {
namespace {

// Characters that would make the extension name another directory, a drive or a stream.
std::string SafeExtension(const std::string& extension) {
    std::string out = extension;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    return out;
}

bool ReadLength(ByteReader& reader, int32_t& length) {
    unsigned char bytes[4];
    if (reader.Read(reinterpret_cast<char*>(bytes), 4) != 4) return false;
    // Little-endian: bytes 10 00 00 00 give 16. A set top bit gives a negative length, which the
    // caller rejects.
    length = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                  static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

} // namespace

std::string MakeTempFileName(Runtime& rt, const std::string& extension) {
    FileSystem& files = rt.host.Files();
    // Names already taken by another file keep their placeholder until a free one is found, so
    // the system does not hand out the same number again; an existing file is never replaced.
    std::vector<std::string> placeholders;
    std::string result;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = files.NewTempFile();
        if (name.empty()) break;
        if (extension.empty()) {
            result = name;
            break;
        }
        std::string candidate = name;
        const std::string ext = SafeExtension(extension);
        // The last ext.size() characters are replaced: "TMP1A.tmp" with "txt" becomes "TMP1A.txt".
        // An extension longer than the name replaces it from the start.
        candidate.replace(candidate.size() >= ext.size() ? candidate.size() - ext.size() : 0, ext.size(), ext);
        placeholders.push_back(name);
        if (!files.FirstMatch(candidate)) {
            result = candidate;
            break;
        }
    }
    // Every placeholder is removed, including the one whose candidate was taken, since the
    // candidate is a different path.
    for (const std::string& p : placeholders) files.Remove(p);
    return result;
}

void ExtractEmbeddedFiles(Runtime& rt, const std::string& scriptPath, uint64_t areaOffset) {
    const size_t count = rt.header.embeddedNames.size();
    // Each name gets an empty entry first, so when extraction stops early the remaining names map
    // to "".
    rt.extractedFiles.assign(count, std::string());
    if (count <= 1) return;

    FileSystem& files = rt.host.Files();
    std::string error;
    auto input = files.OpenRead(scriptPath, areaOffset, error);
    if (!input) return;
    ByteReader reader(std::move(input), areaOffset);
    std::vector<char> chunk(kExtractChunkSize);

    for (size_t i = 1; i < count; ++i) {
        const std::string& embedded = rt.header.embeddedNames[i];
        // "DATA.BMP" gives "BMP"; a name of three characters or fewer is used whole.
        const std::string ext = embedded.size() > 3 ? embedded.substr(embedded.size() - 3) : embedded;
        const std::string temp = MakeTempFileName(rt, ext);
        rt.extractedFiles[i] = temp;
        int32_t length = 0;
        if (temp.empty() || !ReadLength(reader, length) || length < 0) return;
        auto out = files.OpenNew(temp);
        if (!out) return;
        int64_t remaining = length;
        while (remaining > 0) {
            const size_t want = remaining < static_cast<int64_t>(chunk.size()) ? static_cast<size_t>(remaining) : chunk.size();
            const size_t got = reader.Read(chunk.data(), want);
            if (got == 0) return;  // the area is cut short: keep what was there
            if (!out->Write(std::string_view(chunk.data(), got))) return;
            remaining -= static_cast<int64_t>(got);
        }
        out.reset();
        // Stops once the area is used up, leaving the remaining names empty.
        if (reader.AtEnd()) return;
    }
}

std::string MapEmbeddedName(const Runtime& rt, const std::string& name) {
    const auto& names = rt.header.embeddedNames;
    for (size_t i = 1; i < names.size(); ++i) {
        if (EqualsNoCase(names[i], name)) {
            // A name whose data never came keeps its empty entry.
            return i < rt.extractedFiles.size() ? rt.extractedFiles[i] : std::string();
        }
    }
    return name;
}

} // namespace nudge
