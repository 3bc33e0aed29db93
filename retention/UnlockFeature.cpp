#include "retention/UnlockFeature.hpp"

#include "core/CsvFields.hpp"

#include <sstream>

namespace zt {

bool LoadUnlockFeatures(const std::string& csvText, std::vector<UnlockFeature>& out, std::string* error) {
    std::istringstream in(csvText);
    std::string line;
    int lineNo = 0;
    std::vector<UnlockFeature> rows;
    auto fail = [&](const std::string& why) {
        if (error) *error = "unlock table line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1 || line.empty() || line[0] == '#') continue;
        auto f = SplitCsvFields(line);
        int32_t v[7];
        if (f.size() != 7) return fail("expected 7 columns");
        for (size_t i = 0; i < 7; ++i)
            if (!ParseCsvNumber(f[i], v[i])) return fail("column " + std::to_string(i + 1) + " is not a whole number");
        if (v[0] != static_cast<int32_t>(rows.size()))
            return fail("flow " + std::to_string(v[0]) + " out of order, expected " + std::to_string(rows.size()));
        rows.push_back(UnlockFeature{v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    if (rows.empty()) {
        if (error) *error = "unlock table has no rows";
        return false;
    }
    out = std::move(rows);
    return true;
}

}  // namespace zt
