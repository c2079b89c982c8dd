/*
 * Keeps variable rows in a vector with a hash index from name to row. Set updates a row in place
 * or appends one, while Assign and Clear rebuild the index and bump the generation.
 */
#include "core/variable_table.h"

namespace nudge {

// Clear goes through Assign, so the generation starts at 1.
VariableTable::VariableTable() { Clear(); }

const std::string* VariableTable::Find(std::string_view upperName) const {
    // The first row (empty name) is found like any other, as a search from the top would.
    const size_t row = RowOf(upperName);
    return row == SIZE_MAX ? nullptr : &rows_[row].value;
}

size_t VariableTable::RowOf(std::string_view upperName) const {
    auto it = index_.find(upperName);
    return it == index_.end() ? SIZE_MAX : it->second;
}

void VariableTable::Set(std::string_view upperName, std::string value) {
    if (auto it = index_.find(upperName); it != index_.end()) {
        rows_[it->second].value = std::move(value);
        return;
    }
    index_.emplace(std::string(upperName), rows_.size());
    rows_.push_back({std::string(upperName), std::move(value)});
}

void VariableTable::Assign(std::vector<VariableRow> rows) {
    rows_ = std::move(rows);
    ++generation_;
    index_.clear();
    // try_emplace keeps the first row of a repeated name, as a search from the top would.
    for (size_t i = 0; i < rows_.size(); ++i) index_.try_emplace(rows_[i].name, i);
}

void VariableTable::Clear() { Assign({VariableRow{}}); }

} // namespace nudge
