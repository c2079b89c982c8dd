/*
 * Reads and writes script variables by name in the runtime's table, offering each write to the
 * settable system names first. The slot variants cache a row index together with the table's
 * generation, so repeated writes or additions to one name skip the name lookup until the table
 * changes. AddToRow does the number work for both add paths.
 */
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

void SetVariableInSlot(Runtime& rt, const std::string& upperName, VariableSlot& slot, std::string& value) {
    CheckValueLength(rt, value.size());
    if (rt.names.OfferToSettable(rt, upperName, value)) return;
    VariableTable& table = rt.variables;
    // A slot is filled again when the table's generation has changed since it was filled, or when
    // it found no row the last time.
    if (slot.generation != table.Generation() || slot.row == SIZE_MAX) {
        slot.generation = table.Generation();
        slot.row = table.RowOf(upperName);
        // A name not yet in the table is appended, and the slot takes the new row.
        if (slot.row == SIZE_MAX) {
            table.Set(upperName, std::move(value));
            slot.row = table.RowOf(upperName);
            return;
        }
    }
    std::string& target = table.ValueAt(slot.row);
    // Assigning into existing capacity reuses the row's buffer; otherwise the value's buffer is
    // moved in and the caller's value is left moved-from.
    if (target.capacity() >= value.size()) {
        target.assign(value);
    } else {
        target = std::move(value);
    }
}

void SetVariable(Runtime& rt, std::string_view name, double value) {
    SetVariable(rt, name, WriteDouble(value, rt.locale));
}

namespace {

float AddToRow(Runtime& rt, size_t row, float amount) {
    std::string& value = rt.variables.ValueAt(row);
    double number = 0;
    if (!ParseLocaleNumber(value, rt.locale, number)) throw ScriptError{"Typen unvertr\xE4glich"};
    const double sum = number + amount;
    WriteDoubleTo(sum, rt.locale, value);
    // A whole number below 10^15 is written exactly, so reading it back gives it unchanged.
    if (IsWholeBelow1e15(sum)) return static_cast<float>(sum);
    // Any other sum may be written rounded, so the text is read back and the result matches what
    // is stored.
    double stored = 0;
    ParseLocaleNumber(value, rt.locale, stored);
    return static_cast<float>(stored);
}

} // namespace

float AddToVariable(Runtime& rt, std::string_view name, float amount) {
    const size_t row = rt.variables.RowOf(UpperCase(name));
    if (row == SIZE_MAX) return 0;
    return AddToRow(rt, row, amount);
}

float AddToVariableInSlot(Runtime& rt, const std::string& upperName, VariableSlot& slot, float amount) {
    VariableTable& table = rt.variables;
    if (slot.generation != table.Generation() || slot.row == SIZE_MAX) {
        slot.generation = table.Generation();
        slot.row = table.RowOf(upperName);
        // Unlike a write, adding to a name that has no row creates nothing and gives 0.
        if (slot.row == SIZE_MAX) return 0;
    }
    return AddToRow(rt, slot.row, amount);
}

} // namespace nudge
