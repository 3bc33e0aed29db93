#pragma once
// The desktop's attribution service: one line per revenue record appended to a file in the
// data folder, "source,amount,currency", the amount with every digit a double keeps.
#include <string>

#include "platform/attribution/AttributionService.hpp"

namespace zt {

class FileAttribution final : public AttributionService {
public:
    explicit FileAttribution(std::string path) : path_(std::move(path)) {}
    void TrackAdRevenue(const std::string& source, double amount, const std::string& currency) override;
    const std::string& path() const { return path_; }
    bool Failed() const { return failed_; }  // the last append could not be written

private:
    std::string path_;
    bool failed_ = false;
};

}  // namespace zt
