// ngs_scramble: scrambles the lines of a script's text the way the editor does, so that
// scrambled scripts can be made for tests and deliveries.
//
//   ngs_scramble [--rotate] < plain.ngs > scrambled.ngs
//
// Every line of the script text (up to the first empty line) is scrambled with "@", or with
// "³" when --rotate is given; lines of fewer than three characters stay plain, because the
// runtime reads lines shorter than four characters as they are. The embedded-file area behind
// the empty line is copied unchanged. Bytes are Windows-1252, lines end in CR LF or CR.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "start/scramble.h"

int main(int argc, char** argv) {
    char marker = nudge::scramble::kReflectMarker;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rotate") == 0) {
            marker = nudge::scramble::kRotateMarker;
        } else {
            std::fprintf(stderr, "usage: ngs_scramble [--rotate] < plain.ngs > scrambled.ngs\n");
            return 2;
        }
    }
    std::freopen(nullptr, "rb", stdin);
    std::freopen(nullptr, "wb", stdout);
    const std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());

    std::string out;
    size_t at = 0;
    while (at < in.size()) {
        size_t end = in.find('\r', at);
        if (end == std::string::npos) end = in.size();
        const std::string line = in.substr(at, end - at);
        size_t next = end;
        if (next < in.size()) ++next;
        if (next < in.size() && in[next] == '\n') ++next;
        const std::string lineEnd = in.substr(end, next - end);
        at = next;
        if (line.empty()) {  // the script text ends here; the rest is copied as it is
            out += lineEnd + in.substr(at);
            break;
        }
        out += (line.size() < 3 ? line : nudge::ScrambleLine(line, marker)) + lineEnd;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
