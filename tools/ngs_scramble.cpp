// ngs_scramble: scrambles the lines of a script's text the way the editor does, so that
// scrambled scripts can be made for tests and deliveries.
//
//   ngs_scramble [--rotate] < plain.ngs > scrambled.ngs
//
// Every line of the script text (up to the first empty line) is scrambled with "@", or with
// "³" when --rotate is given; lines of fewer than three characters stay plain, because the
// runtime reads lines shorter than four characters as they are. Lines already scrambled get the
// new marker. The embedded-file area behind the empty line and the line ends stay as they are.
// It reads and writes through the author tool's script code (`ngs build --scramble` does the
// same for a source).
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "ngs/script_image.h"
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

    nudge::author::ScriptImage image;
    std::string error;
    if (!nudge::author::ReadScriptImage(in, image, error)) {
        std::fprintf(stderr, "ngs_scramble: %s\n", error.c_str());
        return 1;
    }
    for (nudge::author::ScriptLine& line : image.lines) {
        if (line.text.size() >= 3) line.scramble = marker;
    }
    const std::string out = nudge::author::WriteScriptImage(image);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
