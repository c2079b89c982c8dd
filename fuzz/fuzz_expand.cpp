// Feeds arbitrary bytes through the expansion of references, with variables that refer to
// themselves and to each other, and checks that it ends with a text within the longest value.
//
// Input layout: up to the first NUL byte, the value of variable "V"; the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fake_host.h"
#include "start/interpreter.h"
#include "vars/expand_text.h"
#include "vars/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nudge::test::FakeHost;
    static FakeHost host;
    nudge::Interpreter rt(host);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    nudge::SetVariable(rt, "V", input.substr(0, cut));
    nudge::SetVariable(rt, "Z", "[Z]");
    nudge::SetVariable(rt, "D", "[D][D]");
    nudge::SetVariable(rt, "I", "1");
    nudge::SetVariable(rt, "N1", "[V]");
    nudge::SetVariable(rt, "R$", "[V]");
    // A small longest value, so that runaway inputs end quickly.
    rt.maxValueLength = 1 << 20;
    std::string text = cut == std::string::npos ? input : input.substr(cut + 1);
    try {
        nudge::ExpandText(rt, text);
    } catch (const nudge::ScriptError&) {
        // The text would have passed the longest value: the expansion stopped in time.
    }
    if (text.size() > rt.maxValueLength) std::abort();
    return 0;
}
