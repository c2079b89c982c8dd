// Feeds arbitrary bytes through the expansion of references, with variables that refer to
// themselves and to each other, and checks that it ends with a bounded text.
//
// Input layout: up to the first NUL byte, the value of variable "V"; the rest is the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/runtime.h"
#include "fake_host.h"
#include "vars/expand_text.h"
#include "vars/variable_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nudge::test::FakeHost;
    static FakeHost host;
    nudge::Runtime rt(host);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    nudge::SetVariable(rt, "V", input.substr(0, cut));
    nudge::SetVariable(rt, "Z", "[Z]");
    nudge::SetVariable(rt, "D", "[D][D]");
    nudge::SetVariable(rt, "I", "1");
    nudge::SetVariable(rt, "N1", "[V]");
    nudge::SetVariable(rt, "R$", "[V]");
    std::string text = cut == std::string::npos ? input : input.substr(cut + 1);
    nudge::ExpandText(rt, text);
    // Each step inserts at most one value, so the text ends within one value of its bound.
    if (text.size() > nudge::kMaxExpandedLength + size + 64) std::abort();
    return 0;
}
