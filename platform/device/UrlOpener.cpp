/*
 * Builds the store page's address and reads its settings from the environment.
 */
#include "platform/device/UrlOpener.hpp"

#include <cstdlib>

namespace zt {

std::string StoreAppDetailsUrl(const std::string& host, const std::string& appId) {
    static const char* kHex = "0123456789ABCDEF";
    std::string id;
    for (const char ch : appId) {
        // Unsigned, so a byte above 127 shifts to a digit index of 0 to 15 rather than a negative
        // one: byte 0xC3 becomes %C3.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            id += static_cast<char>(c);
        } else {
            id += '%';
            id += kHex[c >> 4];
            id += kHex[c & 15];
        }
    }
    // Only the identifier is encoded; the host goes in unchanged.
    return "https://" + host + "/store/apps/details?id=" + id;
}

StoreSettings StoreSettings::FromEnvironment() {
    StoreSettings s;
    if (const char* h = std::getenv("ZOOMTAIL_STORE_HOST"); h && *h) s.host = h;
    if (const char* id = std::getenv("ZOOMTAIL_APP_ID"); id && *id) s.appId = id;
    return s;
}

}  // namespace zt
