/*
 * Opens the file afresh for each record, appends one comma-separated line and remembers whether
 * that worked until the next call.
 */
#include "platform/attribution/FileAttribution.hpp"

#include <cstdio>
#include <fstream>

namespace zt {

void FileAttribution::TrackAdRevenue(const std::string& source, double amount, const std::string& currency) {
    char number[64];
    std::snprintf(number, sizeof number, "%.17g", amount);
    std::ofstream out(path_, std::ios::app);
    out << source << ',' << number << ',' << currency << '\n';
    failed_ = !out.flush();
}

}  // namespace zt
