// The script's variables: one ordered table of (name, value) rows, names trimmed and upper-case.
#pragma once

#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <vector>

namespace nudge {

struct VariableRow {
    std::string name;
    std::string value;
};

// Rows in the order they were added; the first row has an empty name and value. Lookups go
// through an index, but behave like a search from the first row.
class VariableTable {
public:
    VariableTable();

    const std::string* Find(std::string_view upperName) const;
    // Updates the row of that name in place or appends one.
    void Set(std::string_view upperName, std::string value);
    const std::vector<VariableRow>& Rows() const { return rows_; }
    // Replaces all rows (command 55); the rows must hold distinct names.
    void Assign(std::vector<VariableRow> rows);
    // Back to the single empty row.
    void Clear();

private:
    // Heterogeneous lookup, so a name in a string_view needs no copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<VariableRow> rows_;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
};

} // namespace nudge
