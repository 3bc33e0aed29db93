/*
 * Splits comma-separated text into records and turns their fields into checked numbers. Opening a
 * file loads all its text, skips a byte order mark and reads the first record as the header; each
 * later Next replaces the current record in cells_ and starts_. Field, Where, Int and Real look at
 * that record only, so they belong between one Next and the following one. Column lookups use the
 * header, which stays until another text is opened.
 */
#include "app/tools/sim/CsvLines.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zt::sim {

namespace {

// Returns a view into the caller's text without copying it. A '\r' is dropped only at the back,
// where a Windows line end leaves it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool Blank(std::string_view line) { return Trim(line).empty(); }

}  // namespace

// Reads in binary mode, leaving line ends for the parser to handle. If the file can't be read, the
// reader keeps whatever it had open before.
bool CsvLines::Open(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    return OpenText(path, std::move(text), error);
}

bool CsvLines::OpenText(std::string source, std::string text, std::string* error) {
    source_ = std::move(source);
    text_ = std::move(text);
    pos_ = 0;
    line_ = 0;
    nextLine_ = 1;
    // Must be empty before Next reads the header row: an empty header_ turns off the field count
    // check, which would otherwise compare the new header with the old one.
    header_.clear();
    // A UTF-8 byte order mark would otherwise become part of the first column's name.
    if (text_.size() >= 3 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    std::string why;
    // Next returns false both for a bad record and at the end; an empty message means the end, so
    // here there was no header row.
    if (!Next(&why)) {
        if (error) *error = why.empty() ? source_ + ": empty file, the header row is missing" : why;
        return false;
    }
    for (auto& cell : cells_) header_.push_back(std::string(Trim(cell)));
    return true;
}

// Searches from the left, so the first of two columns with the same name wins.
std::optional<size_t> CsvLines::Column(std::string_view name) const {
    for (size_t i = 0; i < header_.size(); ++i)
        if (header_[i] == name) return i;
    return std::nullopt;
}

bool CsvLines::RequireColumns(const std::vector<std::string_view>& names, std::string* error) const {
    for (const auto name : names) {
        if (!Column(name)) {
            if (error) *error = source_ + ":1: the header has no column \"" + std::string(name) + "\"";
            return false;
        }
    }
    return true;
}

// Clears *error first, so that after a false return an empty message means the end and a filled
// one a malformed record.
bool CsvLines::Next(std::string* error) {
    if (error) error->clear();
    while (pos_ < text_.size()) {
        size_t end = text_.find('\n', pos_);
        // A last line without a line end runs to the end of the text; pos_ then lands past it and
        // the next call stops.
        if (end == std::string::npos) end = text_.size();
        const std::string_view line(text_.data() + pos_, end - pos_);
        pos_ = end + 1;
        line_ = nextLine_++;
        if (Blank(line)) continue;
        if (!SplitLine(line, cells_, starts_, error)) return false;
        if (!header_.empty() && cells_.size() != header_.size()) {
            if (error)
                *error = source_ + ":" + std::to_string(line_) + ": " + std::to_string(cells_.size()) +
                         " fields, the header has " + std::to_string(header_.size());
            return false;
        }
        return true;
    }
    // Past the end no old record is left behind: Field gives empty strings and Where column 1.
    cells_.clear();
    starts_.clear();
    return false;
}

// Works on a single line, so a quoted field can't contain a line break. The starts are byte
// columns counted from 1, taken before any blanks that lead the field.
bool CsvLines::SplitLine(std::string_view line, std::vector<std::string>& cells, std::vector<size_t>& starts,
                         std::string* error) const {
    // Left in place, the '\r' would count as text after a closing quote in the last field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    cells.clear();
    starts.clear();
    size_t i = 0;
    while (true) {
        starts.push_back(i + 1);
        std::string cell;
        size_t j = i;
        while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
        // Blanks before an opening quote are dropped, but an unquoted field is cut from i and
        // keeps its own.
        if (j < line.size() && line[j] == '"') {
            ++j;
            bool closed = false;
            while (j < line.size()) {
                if (line[j] == '"') {
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        cell += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                cell += line[j++];
            }
            if (!closed) {
                if (error)
                    *error = source_ + ":" + std::to_string(line_) + ":" + std::to_string(starts.back()) +
                             ": a quote is not closed";
                return false;
            }
            while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
            // Only blanks may stand between the closing quote and the comma: "a"x fails at column
            // 4.
            if (j < line.size() && line[j] != ',') {
                if (error)
                    *error = source_ + ":" + std::to_string(line_) + ":" + std::to_string(j + 1) +
                             ": text after a closing quote";
                return false;
            }
        } else {
            const size_t comma = line.find(',', i);
            j = comma == std::string_view::npos ? line.size() : comma;
            cell.assign(line.substr(i, j - i));
        }
        cells.push_back(std::move(cell));
        if (j >= line.size()) break;
        i = j + 1;  // past the comma
        if (i == line.size()) {  // a trailing comma ends with an empty field
            starts.push_back(i + 1);
            cells.emplace_back();
            break;
        }
    }
    return true;
}

const std::string& CsvLines::Field(size_t index) const {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::string kEmpty;
    return index < cells_.size() ? cells_[index] : kEmpty;
}

std::string CsvLines::Where(size_t index) const {
    const size_t column = index < starts_.size() ? starts_[index] : 1;
    return source_ + ":" + std::to_string(line_) + ":" + std::to_string(column);
}

std::string CsvLines::Fail(size_t index, const std::string& why) const {
    const std::string name = index < header_.size() ? header_[index] : std::to_string(index + 1);
    return Where(index) + ": \"" + name + "\" " + why;
}

// The number must fill the trimmed cell: 12.5 stops at the point and is refused. On failure out
// keeps its value.
bool CsvLines::Int(size_t index, long long& out, std::string* error) const {
    const std::string_view cell = Trim(Field(index));
    long long value = 0;
    const auto r = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || r.ec != std::errc{} || r.ptr != cell.data() + cell.size()) {
        if (error)
            *error = Fail(index, cell.empty()                            ? "is empty"
                                 : r.ec == std::errc::result_out_of_range ? "is out of range"
                                                                          : "is not a whole number");
        return false;
    }
    out = value;
    return true;
}

// The parser accepts words such as inf and nan, so the result must also be finite. A value too
// large for a double is reported as not a number.
bool CsvLines::Real(size_t index, double& out, std::string* error) const {
    const std::string_view cell = Trim(Field(index));
    double value = 0;
    const auto r = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || r.ec != std::errc{} || r.ptr != cell.data() + cell.size() || !std::isfinite(value)) {
        if (error) *error = Fail(index, cell.empty() ? "is empty" : "is not a number");
        return false;
    }
    out = value;
    return true;
}

}  // namespace zt::sim
