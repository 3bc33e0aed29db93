#pragma once
// Records the URLs it was asked to open, for tests and headless runs.
#include <string>
#include <vector>

#include "platform/device/UrlOpener.hpp"

namespace zt {

class FakeUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return succeeds;
    }
    std::vector<std::string> opened;
    bool succeeds = true;  // false: as if no browser could be started
};

}  // namespace zt
