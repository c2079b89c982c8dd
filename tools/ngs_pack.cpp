// ngs_pack: makes a finished application out of a script: a copy of the runtime with the
// script, its embedded files and a trailer appended, so that the copy runs the script when it
// is started (also under a ".SCR" name, as a screen saver).
//
//   ngs_pack RUNTIME.EXE SCRIPT.NGS OUTPUT.EXE
//
// Layout of the output: the runtime's bytes; the script text, ending with an empty line; the
// embedded files, each as a 4-byte little-endian length and its bytes, in the order of the
// script's ":" lines; then the trailer: the 4-byte little-endian offset of the script text and
// "NGS". A script that already carries its embedded files behind its text keeps them as they
// are; otherwise each file named by a ":" line is read from the script's directory.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "start/scramble.h"

namespace {

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string LengthBytes(uint32_t n) {
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
            static_cast<char>(n >> 24 & 0xFF)};
}

std::string DirectoryOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "ngs_pack: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ngs_pack RUNTIME.EXE SCRIPT.NGS OUTPUT.EXE\n");
        return 2;
    }
    std::string runtime, script;
    if (!ReadFile(argv[1], runtime)) return Fail(std::string("cannot read ") + argv[1]);
    if (!ReadFile(argv[2], script)) return Fail(std::string("cannot read ") + argv[2]);

    // The script text: its lines up to the first empty line; the embedded area follows it.
    std::string text;
    std::vector<std::string> embeddedNames;
    size_t at = 0;
    bool sawEmptyLine = false;
    while (at < script.size()) {
        size_t end = script.find('\r', at);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(at, end - at);
        at = end < script.size() ? end + 1 : end;
        if (at < script.size() && script[at] == '\n' && end < script.size()) ++at;
        if (line.empty()) {
            sawEmptyLine = true;
            break;
        }
        text += line + "\r\n";
        nudge::UnscrambleLine(line);
        if (line[0] == ':') embeddedNames.push_back(line.substr(1));
    }

    std::string area;
    if (sawEmptyLine && at < script.size()) {
        area = script.substr(at);
    } else {
        for (const std::string& name : embeddedNames) {
            std::string bytes;
            if (!ReadFile(DirectoryOf(argv[2]) + name, bytes) && !ReadFile(name, bytes)) {
                return Fail("cannot read the embedded file " + name);
            }
            area += LengthBytes(static_cast<uint32_t>(bytes.size())) + bytes;
        }
    }

    if (runtime.size() > 0x7FFFFFFF) return Fail("the runtime is too large for the trailer's offset");
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << runtime << text << "\r\n" << area << LengthBytes(static_cast<uint32_t>(runtime.size())) << "NGS";
    if (!out) return Fail(std::string("cannot write ") + argv[3]);
    return 0;
}
