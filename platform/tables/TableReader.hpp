#pragma once
// The reader for every authored table (lap rows, backgrounds, terms, unlock rows, ...).
//
// A table is comma-separated text whose first row names the columns, so tables are read
// by column name and a designer may reorder columns or add new ones. A field may be
// double-quoted to hold commas ("" inside quotes is one quote). One row per line; blank
// lines and lines starting with '#' are skipped; a leading byte order mark and '\r'
// line ends are accepted. Every error names its place as file:line:column (1-based,
// columns counted in bytes), so an authoring slip is found at once.
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace zt {

class TableReader;

// `s` without leading and trailing spaces, tabs and line ends.
std::string_view TrimView(std::string_view s);

class TableRow {
public:
    int Line() const { return line_; }
    // Why the row could not be read ("file:line:column: why"), empty when it was.
    const std::string& Error() const { return error_; }

    bool Has(std::string_view column) const;
    // The cell as written (quotes removed); empty when the table has no such column.
    const std::string& Text(std::string_view column) const;
    // The cell without surrounding blanks.
    std::string Trimmed(std::string_view column) const;
    // "file:line:column" of the cell (of the row's start for an unknown column).
    std::string Where(std::string_view column) const;
    // "file:line:column: why" for that cell.
    std::string ErrorAt(std::string_view column, const std::string& why) const;

    // The whole cell, blanks aside, must be a number of type T that fits; otherwise
    // false with *error naming the cell.
    template <typename T>
    bool Number(std::string_view column, T& out, std::string* error) const {
        return ParseCell(Trimmed(column), Has(column), column, Where(column), out, error);
    }

    // Cells by position, for a table whose columns are fixed by their order.
    size_t Size() const { return cells_.size(); }
    const std::string& Cell(size_t index) const;
    // "file:line:column" of the cell at `index`.
    std::string WhereCell(size_t index) const;
    // Number for the cell at `index`; `label` names it in the error.
    template <typename T>
    bool NumberAt(size_t index, std::string_view label, T& out, std::string* error) const {
        return ParseCell(std::string(TrimView(Cell(index))), index < cells_.size(), label, WhereCell(index), out, error);
    }

    // A Number that may not be below zero (rewards, distances).
    template <typename T>
    bool NonNegative(std::string_view column, T& out, std::string* error) const {
        T value{};
        if (!Number(column, value, error)) return false;
        if (value < T{}) {
            if (error) *error = ErrorAt(column, "\"" + std::string(column) + "\" may not be negative");
            return false;
        }
        out = value;
        return true;
    }

private:
    template <typename T>
    static bool ParseCell(const std::string& cell, bool present, std::string_view label, const std::string& where,
                          T& out, std::string* error) {
        static_assert(std::is_arithmetic_v<T>);
        T value{};
        const auto r = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        if (cell.empty() || r.ec != std::errc{} || r.ptr != cell.data() + cell.size()) {
            if (error) {
                const char* what = !present                               ? "is missing"
                                   : r.ec == std::errc::result_out_of_range ? "is out of range"
                                   : std::is_integral_v<T>                 ? "is not a whole number"
                                                                           : "is not a number";
                *error = where + ": \"" + std::string(label) + "\" " + what;
            }
            return false;
        }
        if constexpr (std::is_floating_point_v<T>) {
            // "nan" and "inf" parse as numbers, but no authored quantity is one.
            if (!std::isfinite(value)) {
                if (error) *error = where + ": \"" + std::string(label) + "\" is not a finite number";
                return false;
            }
        }
        out = value;
        return true;
    }

    friend class TableReader;
    const TableReader* table_ = nullptr;
    int line_ = 0;
    std::vector<std::string> cells_;
    std::vector<size_t> starts_;  // 1-based byte column of each cell
    std::string error_;
};

class TableReader {
public:
    // `text` is the table's contents; `source` names it in errors (normally its path).
    TableReader(std::string source, std::string_view text);
    // Reads a whole file; false with *error when it cannot be read.
    static bool ReadFile(const std::string& path, std::string& text, std::string* error);

    // Copies would leave their rows pointing at the original.
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    const std::string& Source() const { return source_; }
    // How many columns the header names, and its line.
    size_t HeaderSize() const { return header_.size(); }
    int HeaderLine() const { return headerLine_; }
    // Why the header could not be read (none, or malformed); empty when it was.
    const std::string& Error() const { return error_; }

    // The column's index by its header name (blanks and letter case ignored); the first
    // of equal names wins.
    std::optional<size_t> Column(std::string_view name) const;
    // False with *error naming the first missing column (or the header's own error).
    bool RequireColumns(std::initializer_list<std::string_view> names, std::string* error) const;

    // The data rows in file order, malformed ones included (see TableRow::Error).
    const std::vector<TableRow>& Rows() const { return rows_; }

    std::string At(int line, size_t column) const;

private:
    std::string source_;
    std::string error_;
    int headerLine_ = 0;
    std::vector<std::string> header_;  // lower-case, trimmed
    std::vector<TableRow> rows_;
};

}  // namespace zt
