// The script's variables: one ordered table of (name, value) rows, names trimmed and upper-case.
#pragma once

#include <cstdint>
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
    // The row of a name, or SIZE_MAX; with ValueAt, a caller that looks the same name up again
    // and again keeps the row and skips the hashing, as long as Generation() stays the same.
    size_t RowOf(std::string_view upperName) const;
    const std::string& ValueAt(size_t row) const { return rows_[row].value; }
    std::string& ValueAt(size_t row) { return rows_[row].value; }
    // Changes whenever rows are replaced or removed (rows are otherwise only appended, so a
    // row number stays valid); never 0.
    uint64_t Generation() const { return generation_; }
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
    uint64_t generation_ = 0;
};

// Where a variable whose name is written literally was last found in the table.
struct VariableSlot {
    uint64_t generation = 0;
    size_t row = SIZE_MAX;
};

} // namespace nudge
