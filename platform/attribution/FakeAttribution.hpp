/*
 * Each call appends a copy of its three arguments to a public vector, in call order, so a test can
 * read back exactly what was reported.
 */
#pragma once
// Attribution for tests: keeps every record.
#include <string>
#include <vector>

#include "platform/attribution/AttributionService.hpp"

namespace zt {

class FakeAttribution final : public AttributionService {
public:
    struct Record {
        std::string source;
        double amount;
        std::string currency;
    };
    void TrackAdRevenue(const std::string& source, double amount, const std::string& currency) override {
        records.push_back({source, amount, currency});
    }
    std::vector<Record> records;
};

}  // namespace zt
