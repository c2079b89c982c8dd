// ngs_pack: the old name of `ngs pack`, kept for scripts and tests that call it.
//
//   ngs_pack RUNTIME.EXE SCRIPT.NGS OUTPUT.EXE
#include <string>
#include <vector>

#include "ngs/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args{"pack"};
    args.insert(args.end(), argv + 1, argv + argc);
    return nudge::author::RunNgs(args);
}
