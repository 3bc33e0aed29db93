/*
 * Cuts a line at each comma into trimmed fields; n commas give n + 1 fields, so an empty line
 * gives one empty field.
 */
#include "core/CsvFields.hpp"

namespace zt {

std::vector<std::string> SplitCsvFields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        std::string f = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Trimming \r as well copes with CRLF line ends.
        const size_t b = f.find_first_not_of(" \t\r");
        const size_t e = f.find_last_not_of(" \t\r");
        out.push_back(b == std::string::npos ? std::string() : f.substr(b, e - b + 1));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace zt
