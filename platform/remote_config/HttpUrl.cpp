/*
 * Splits an http URL into host, port and request target, and joins host and port again for the
 * Host header. The character and scheme checks come first; then the authority is cut off at the
 * first '/', '?' or '#' and split into host and port, and what follows it becomes the target.
 * Every refusal stores its reason through Refuse and returns nullopt, so a caller never receives a
 * partly filled HttpUrl.
 */
#include "platform/remote_config/HttpUrl.hpp"

#include <cctype>

namespace zt {
namespace {

bool Refuse(std::string* error, std::string why) {
    // A null error pointer is allowed; the reason is then dropped.
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

std::string HttpUrl::HostHeader() const {
    // After parsing, a host holds a colon only if it came in brackets, since the plain form is cut
    // at its first colon. Host ::1 with port 8080 gives [::1]:8080.
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != "80") h += ":" + port;
    return h;
}

std::optional<HttpUrl> ParseHttpUrl(std::string_view url, std::string* error) {
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F) {
            Refuse(error, "the URL contains a space, control or non-ASCII character");
            return std::nullopt;
        }
    }
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        Refuse(error, "the URL has no scheme (expected http://host:port/path)");
        return std::nullopt;
    }
    std::string scheme(url.substr(0, schemeEnd));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http") {
        Refuse(error, "unsupported scheme \"" + scheme + "\" (only http is supported)");
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // Only the authority is searched, so an '@' in the path or query is accepted.
    if (authority.find('@') != std::string_view::npos) {
        Refuse(error, "user info in the URL is not supported");
        return std::nullopt;
    }

    HttpUrl out;
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            Refuse(error, "unterminated IPv6 address in the URL");
            return std::nullopt;
        }
        out.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                Refuse(error, "unexpected text after the IPv6 address");
                return std::nullopt;
            }
            portText = after.substr(1);
            if (portText.empty()) {
                Refuse(error, "empty port in the URL");
                return std::nullopt;
            }
        }
    } else {
        // An unbracketed ::1 is cut at its first colon, which leaves an empty host for the check
        // below to refuse.
        size_t colon = authority.find(':');
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) {
                Refuse(error, "empty port in the URL");
                return std::nullopt;
            }
        }
    }
    if (out.host.empty()) {
        Refuse(error, "the URL has no host");
        return std::nullopt;
    }
    if (!portText.empty()) {
        // Five digits at most keep the sum below within 99999, so it cannot overflow an int before
        // the range check.
        if (portText.size() > 5) {
            Refuse(error, "bad port in the URL");
            return std::nullopt;
        }
        int port = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') {
                Refuse(error, "bad port in the URL");
                return std::nullopt;
            }
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) {
            Refuse(error, "port out of range in the URL");
            return std::nullopt;
        }
        // Writing the number back drops leading zeros: "0080" becomes "80", which HostHeader's
        // text comparison then recognises as the default port.
        out.port = std::to_string(port);
    }
    // The fragment never goes to the server.
    std::string_view target = tail.substr(0, tail.find('#'));
    // The request line needs a path, so "?a=1" becomes "/?a=1" and an empty target becomes "/".
    if (!target.empty() && target.front() == '/') {
        out.target.assign(target.data(), target.size());
    } else {
        out.target.assign(1, '/');
        out.target.append(target.data(), target.size());
    }
    return out;
}

}  // namespace zt
