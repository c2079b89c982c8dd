// ngs: the author tool for scripts (readable sources, building, checking, packing).
#include <string>
#include <vector>

#include "ngs/commands.h"

int main(int argc, char** argv) {
    return nudge::author::RunNgs(std::vector<std::string>(argv + 1, argv + argc));
}
