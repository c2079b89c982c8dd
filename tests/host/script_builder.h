// Builds script files the way the editor writes them: Windows-1252 bytes, CR LF line ends, an
// empty line and the embedded files behind the script text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nudge::test {

inline std::string LengthBytes(int32_t length) {
    const auto u = static_cast<uint32_t>(length);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
            static_cast<char>((u >> 24) & 0xFF)};
}

// Lines joined with CR LF; with embedded files, ":" lines are added to the header and the
// files follow the empty line.
inline std::string Script(const std::vector<std::string>& lines,
                          const std::vector<std::pair<std::string, std::string>>& embedded = {}) {
    std::string out;
    for (const auto& [name, bytes] : embedded) out += ":" + name + "\r\n";
    for (const std::string& line : lines) out += line + "\r\n";
    if (!embedded.empty()) {
        out += "\r\n";
        for (const auto& [name, bytes] : embedded) out += LengthBytes(static_cast<int32_t>(bytes.size())) + bytes;
    }
    return out;
}

} // namespace nudge::test
