#pragma once
// The authored tables are plain comma-separated lines: no quoting, fields trimmed.
#include <charconv>
#include <string>
#include <vector>

namespace zt {

std::vector<std::string> SplitCsvFields(const std::string& line);

// The whole field must be the number.
template <typename T>
bool ParseCsvNumber(const std::string& s, T& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

}  // namespace zt
