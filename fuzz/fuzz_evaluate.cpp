// Feeds arbitrary bytes through the expression evaluator and checks what every caller relies on:
// the value is finite and never -0, the same text gives the same value again (with the random
// generator seeded the same), and a colour stays within 0xFFFFFF.
//
// Input layout: byte 0 chooses the settings (low two bits: German, English, or a locale whose
// decimal and thousands separators are bytes 1 and 2) and byte 3 the twips per pixel; the rest
// is the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fake_host.h"
#include "start/interpreter.h"
#include "vars/evaluate.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckValue(double value) {
    Check(std::isfinite(value));
    Check(!(value == 0.0 && std::signbit(value)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nudge::test::FakeHost;
    if (size < 4) return 0;
    static FakeHost host;
    host.twipsPerPixel = data[3];
    nudge::Interpreter rt(host);
    switch (data[0] & 3) {
    case 0: rt.locale = nudge::Locale::German(); break;
    case 1: rt.locale = nudge::Locale::English(); break;
    default:
        rt.locale.decimalSeparator = static_cast<char>(data[1]);
        rt.locale.thousandsSeparator = static_cast<char>(data[2]);
        break;
    }
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    rt.random.Seed(7);
    const double value = nudge::Evaluate(rt, text);
    CheckValue(value);
    rt.random.Seed(7);
    const double again = nudge::Evaluate(rt, text);
    Check(again == value);

    CheckValue(nudge::EvaluateValue(rt, text, 5));
    Check(nudge::ParseColour(rt, text) <= 0xFFFFFFu);
    return 0;
}
