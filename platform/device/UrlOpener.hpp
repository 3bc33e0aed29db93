#pragma once
// Opens a web page in the user's browser. Fire-and-forget: false only when the request
// could not even be handed over.
#include <string>

namespace zt {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// The store's app-details page: https://HOST/store/apps/details?id=APP_ID, the
// identifier percent-encoded so it stays one query value.
std::string StoreAppDetailsUrl(const std::string& host, const std::string& appId);

// Store settings from ZOOMTAIL_STORE_HOST and ZOOMTAIL_APP_ID, with the defaults below
// when a variable is unset or empty.
struct StoreSettings {
    static constexpr const char* kDefaultHost = "play.google.com";
    static constexpr const char* kDefaultAppId = "com.zoomtail.purrloop";
    std::string host = kDefaultHost;
    std::string appId = kDefaultAppId;
    static StoreSettings FromEnvironment();
};

}  // namespace zt
