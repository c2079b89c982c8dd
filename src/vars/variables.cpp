#include "vars/variables.h"

#include <cmath>

#include "core/runtime.h"
#include "core/text.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"

namespace nudge {

std::string GetVariable(Runtime& rt, std::string_view name) {
    const std::string* value = rt.variables.Find(UpperCase(name));
    return value ? *value : std::string();
}

void SetVariable(Runtime& rt, std::string_view name, std::string value) {
    CheckValueLength(rt, value.size());
    const std::string upper = UpperCase(Trim(name));
    if (rt.names.OfferToSettable(rt, upper, value)) return;
    rt.variables.Set(upper, std::move(value));
}

void SetVariable(Runtime& rt, std::string_view name, double value) {
    SetVariable(rt, name, WriteDouble(value, rt.locale));
}

float AddToVariable(Runtime& rt, std::string_view name, float amount) {
    const std::string upper = UpperCase(name);
    const std::string* value = rt.variables.Find(upper);
    if (value == nullptr) return 0;
    double number = 0;
    if (!ParseLocaleNumber(*value, rt.locale, number)) throw ScriptError{"Typen unvertr\xE4glich"};
    const std::string sum = WriteDouble(number + amount, rt.locale);
    rt.variables.Set(upper, sum);
    double stored = 0;
    ParseLocaleNumber(sum, rt.locale, stored);
    return static_cast<float>(stored);
}

} // namespace nudge
