#pragma once
// A streaming reader for the simulator's comma-separated run files: a header row naming the
// columns, then one record per line. A run's sample file can hold hundreds of thousands of
// rows, so rows are read one at a time instead of being kept. A field may be double-quoted to
// hold commas ("" inside quotes is one quote); '\r' line ends are accepted; blank lines are
// skipped. Every error names its place as file:line or file:line:column (1-based).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::sim {

class CsvLines {
public:
    // Reads the whole file and its header; false with *error when it cannot be read or has
    // no header.
    bool Open(const std::string& path, std::string* error);
    // Opens text already in memory; `source` names it in errors.
    bool OpenText(std::string source, std::string text, std::string* error);

    // The index of the column named `name` (exact, blanks aside).
    std::optional<size_t> Column(std::string_view name) const;
    // False with *error naming the first of `names` the header lacks.
    bool RequireColumns(const std::vector<std::string_view>& names, std::string* error) const;

    // Moves to the next record. False at the end, or with *error set when the record is
    // malformed (an open quote, or not as many fields as the header has).
    bool Next(std::string* error);

    int Line() const { return line_; }
    const std::string& Source() const { return source_; }
    // The current record's field; empty for an index past its end.
    const std::string& Field(size_t index) const;
    // "file:line:column" of the current record's field.
    std::string Where(size_t index) const;

    // The field as a number of type T, whole and finite; otherwise false with *error naming
    // the field's place and its column.
    bool Int(size_t index, long long& out, std::string* error) const;
    bool Real(size_t index, double& out, std::string* error) const;

private:
    bool SplitLine(std::string_view line, std::vector<std::string>& cells, std::vector<size_t>& starts,
                   std::string* error) const;
    std::string Fail(size_t index, const std::string& why) const;

    std::string source_;
    std::string text_;
    size_t pos_ = 0;
    int line_ = 0;
    int nextLine_ = 1;
    std::vector<std::string> header_;
    std::vector<std::string> cells_;
    std::vector<size_t> starts_;
};

}  // namespace zt::sim
