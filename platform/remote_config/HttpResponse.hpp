#pragma once
// Incremental reading of an HTTP/1.x response as it arrives: tells whether the
// bytes so far make a complete response, with Content-Length, chunked
// transfer coding, or a body that runs to the end of the connection.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt {

struct HttpResponse {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased, values trimmed
    std::string body;

    // First header of that (lower-case) name, or nullptr.
    const std::string* Header(std::string_view lowerName) const;
};

enum class HttpParseState {
    Incomplete,  // need more bytes
    Complete,    // *out is filled
    Malformed,   // *error says why
    TooLarge,    // the head or the body is over its limit
};

// raw: every byte received so far. atEof: the peer closed the connection.
// A non-200 response is complete as soon as its head is, since its body is never used.
HttpParseState ParseHttpResponse(std::string_view raw, bool atEof, size_t maxBodyBytes, HttpResponse* out,
                                 std::string* error);

// Delta-seconds form of Retry-After ("120"); false for anything else (the date
// form included). Saturates instead of overflowing.
bool ParseRetryAfterSeconds(std::string_view value, long long* seconds);

}  // namespace zt
