/*
 * Parses comma-separated text once, in the constructor, then answers lookups by column name or
 * position from the stored rows. The first line that is neither blank nor a comment becomes the
 * header, and an error in it ends the parse with no rows. A bad data line costs only itself: its
 * row is kept with an error and no cells, and reading goes on. Rows point back to their reader for
 * column names and places, so the reader must outlive them and any copies of them.
 */
#include "platform/tables/TableReader.hpp"

#include <fstream>
#include <sstream>

namespace zt {
namespace {

// Text and Cell return references, so their empty answer needs storage that outlives the call.
const std::string kEmpty;

// Folds ASCII letters only. Bytes of accented UTF-8 letters pass unchanged, so names differing in
// the case of such letters stay different.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Splits one line into cells and their 1-based start columns. On a malformed line returns
// false with the column at fault and why.
bool SplitLine(std::string_view line, size_t firstColumn, std::vector<std::string>& cells, std::vector<size_t>& starts,
               size_t& badColumn, std::string& why) {
    // The constructor reuses both vectors for each line. After a failure they hold a partial line,
    // with starts one longer than cells, so they may be used only when this returns true.
    cells.clear();
    starts.clear();
    size_t i = 0;
    // Each pass reads one cell and leaves i on the comma after it or at the end. The line a,"b,c",
    // gives the cells a and b,c and an empty one, starting at columns 1, 3 and 9.
    for (;;) {
        std::string cell;
        starts.push_back(firstColumn + i);
        // A quote opens a quoted field only as the cell's very first byte. After a leading space
        // it is ordinary text, and commas behind it still split.
        if (i < line.size() && line[i] == '"') {
            const size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c != '"') {
                    cell += c;
                } else if (i < line.size() && line[i] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            // The line was cut at its newline before it came here, so a quoted field cannot run on
            // to the next line. The error points at the opening quote.
            if (!closed) {
                badColumn = firstColumn + open;
                why = "unterminated quoted field";
                return false;
            }
            // Even a blank is refused here: "a" ,b fails at column 4.
            if (i < line.size() && line[i] != ',') {
                badColumn = firstColumn + i;
                why = "text after a closing quote";
                return false;
            }
        } else {
            size_t end = line.find(',', i);
            if (end == std::string_view::npos) end = line.size();
            cell.assign(line.substr(i, end - i));
            i = end;
        }
        cells.push_back(std::move(cell));
        if (i >= line.size()) return true;
        ++i;  // the comma; a trailing comma leaves one more empty cell
    }
}

}  // namespace

// Also false for every column of a malformed row, since such a row has no cells.
bool TableRow::Has(std::string_view column) const {
    const auto c = table_ ? table_->Column(column) : std::nullopt;
    return c && *c < cells_.size();
}

const std::string& TableRow::Text(std::string_view column) const {
    const auto c = table_ ? table_->Column(column) : std::nullopt;
    return c && *c < cells_.size() ? cells_[*c] : kEmpty;
}

const std::string& TableRow::Cell(size_t index) const { return index < cells_.size() ? cells_[index] : kEmpty; }

std::string TableRow::WhereCell(size_t index) const {
    const size_t at = index < starts_.size() ? starts_[index] : 1;
    return table_ ? table_->At(line_, at) : std::to_string(line_) + ":" + std::to_string(at);
}

// The result points into the caller's characters and is valid only as long as they are; Trimmed
// makes a copy for that reason.
std::string_view TrimView(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string TableRow::Trimmed(std::string_view column) const { return std::string(TrimView(Text(column))); }

std::string TableRow::Where(std::string_view column) const {
    const auto c = table_ ? table_->Column(column) : std::nullopt;
    const size_t at = c && *c < starts_.size() ? starts_[*c] : 1;
    return table_ ? table_->At(line_, at) : std::to_string(line_) + ":" + std::to_string(at);
}

std::string TableRow::ErrorAt(std::string_view column, const std::string& why) const {
    return Where(column) + ": " + why;
}

TableReader::TableReader(std::string source, std::string_view text) : source_(std::move(source)) {
    // Left in place, the mark would become part of the first column's name and lookups of it would
    // fail.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> cells;
    std::vector<size_t> starts;
    int lineNo = 0;
    size_t pos = 0;
    bool haveHeader = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before any line is skipped, so blank and comment lines keep later line numbers
        // true to the file.
        ++lineNo;
        // Otherwise a quoted last cell would fail with text after its closing quote.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank test comes first because front() needs a non-empty line. Only a '#' in the
        // first column marks a comment.
        if (TrimView(line).empty() || line.front() == '#') continue;

        size_t badColumn = 0;
        std::string why;
        const bool split = SplitLine(line, 1, cells, starts, badColumn, why);
        if (!haveHeader) {
            haveHeader = true;
            headerLine_ = lineNo;
            if (!split) {
                error_ = At(lineNo, badColumn) + ": header: " + why;
                return;
            }
            for (const auto& name : cells) header_.push_back(Lower(TrimView(name)));
            continue;
        }
        TableRow row;
        // The address stays good because the reader can be neither copied nor moved.
        row.table_ = this;
        row.line_ = lineNo;
        if (!split) {
            row.error_ = At(lineNo, badColumn) + ": " + why;
        } else if (cells.size() != header_.size()) {
            // Points at the first surplus cell, or just past the line's end when cells are
            // lacking. Under three columns, a,b,c,d is reported at column 7 and a,b at column 4.
            const size_t at = cells.size() > header_.size() ? starts[header_.size()] : line.size() + 1;
            row.error_ = At(lineNo, at) + ": expected " + std::to_string(header_.size()) + " fields, found " +
                         std::to_string(cells.size());
        } else {
            row.cells_ = cells;
            row.starts_ = starts;
        }
        rows_.push_back(std::move(row));
    }
    if (!haveHeader) error_ = source_ + ": no header row";
}

// Leaves text untouched on failure. Binary mode keeps the bytes as stored, which the byte columns
// in errors rely on.
bool TableReader::ReadFile(const std::string& path, std::string& text, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    // An empty file sets the fail state of ss, not of in, so it counts as read and gives empty
    // text.
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    text = ss.str();
    return true;
}

std::optional<size_t> TableReader::Column(std::string_view name) const {
    const std::string key = Lower(TrimView(name));
    for (size_t i = 0; i < header_.size(); ++i)
        if (header_[i] == key) return i;
    return std::nullopt;
}

bool TableReader::RequireColumns(std::initializer_list<std::string_view> names, std::string* error) const {
    // Tested first because a failed header has no names, and the first required column would be
    // blamed instead of the real cause.
    if (!error_.empty()) {
        if (error) *error = error_;
        return false;
    }
    for (std::string_view name : names) {
        if (!Column(name)) {
            if (error) *error = At(headerLine_, 1) + ": no \"" + std::string(name) + "\" column";
            return false;
        }
    }
    return true;
}

std::string TableReader::At(int line, size_t column) const {
    return source_ + ":" + std::to_string(line) + ":" + std::to_string(column);
}

}  // namespace zt
