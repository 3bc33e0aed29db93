#pragma once
// Hands a URL to the desktop's opener (xdg-open) as one argument, without a shell, so
// nothing in the URL is ever read as a command.
#include <string>
#include <vector>

#include "platform/device/UrlOpener.hpp"

namespace zt {

class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(const std::string& url) override;
    // The argument vector Open runs: {program, url}.
    std::vector<std::string> Command(const std::string& url) const { return {program_, url}; }

private:
    std::string program_;
};

}  // namespace zt
