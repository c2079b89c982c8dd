/*
 * Keeps the variables as rows of name and value in the order they were added, with a map from
 * upper-case name to row index for lookups. Find, Set and Assign keep that map in step with the
 * rows, and Clear leaves a single row with an empty name. The free functions upper-case names,
 * offer each write to the settable system names before storing it, and add numbers to stored text.
 */
#include "vars/variable_table.h"

#include <cmath>

#include "core/runtime.h"
#include "core/text.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"

namespace nudge {

VariableTable::VariableTable() { Clear(); }

const std::string* VariableTable::Find(std::string_view upperName) const {
    // The first row (empty name) is found like any other, as a search from the top would.
    auto it = index_.find(upperName);
    return it == index_.end() ? nullptr : &rows_[it->second].value;
}

void VariableTable::Set(std::string_view upperName, std::string value) {
    if (auto it = index_.find(upperName); it != index_.end()) {
        rows_[it->second].value = std::move(value);
        return;
    }
    // The map gets the row count before the push, which is then the new row's position: with 3
    // rows the new one is row 3.
    index_.emplace(std::string(upperName), rows_.size());
    rows_.push_back({std::string(upperName), std::move(value)});
}

void VariableTable::Assign(std::vector<VariableRow> rows) {
    rows_ = std::move(rows);
    index_.clear();
    // try_emplace keeps the first row of a repeated name, so Find returns the earlier row.
    for (size_t i = 0; i < rows_.size(); ++i) index_.try_emplace(rows_[i].name, i);
}

void VariableTable::Clear() { Assign({VariableRow{}}); }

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
    // The result is read back from the written text, so the returned single matches what the
    // variable now holds.
    ParseLocaleNumber(sum, rt.locale, stored);
    return static_cast<float>(stored);
}

} // namespace nudge
