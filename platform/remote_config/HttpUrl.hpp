#pragma once
// The one URL form the remote configuration client speaks: http://host[:port][/path][?query].
// Anything else is refused with a reason, so a wrong setting shows up in the log
// instead of as a silent failure.
#include <optional>
#include <string>
#include <string_view>

namespace zt {

struct HttpUrl {
    std::string host;        // without brackets for an IPv6 literal
    std::string port = "80";
    std::string target = "/";  // path and query, as sent in the request line

    // host[:port] as the Host header wants it (IPv6 literal in brackets).
    std::string HostHeader() const;
};

// Refuses other schemes (https included: there is no TLS here), user info,
// empty hosts, bad ports, and any space, control or non-ASCII character - the
// URL goes into a request line, so it must not be able to add headers.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url, std::string* error);

}  // namespace zt
