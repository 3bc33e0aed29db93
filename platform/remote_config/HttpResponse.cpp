/*
 * Parses a raw HTTP/1.x response held in one buffer. ParseHttpResponse keeps nothing between calls
 * and starts from the first byte each time, so it can be called again with a longer buffer after
 * Incomplete, with atEof set once the connection has closed. It reads the status line, the headers
 * and then, for status 200, a body that is chunked, has a Content-Length or runs to the end of the
 * connection. The response is written to *out only with Complete, and the error text is set only
 * with Malformed.
 */
#include "platform/remote_config/HttpResponse.hpp"

#include <cctype>
#include <limits>

namespace zt {
namespace {

constexpr size_t kMaxHeadBytes = 16 * 1024;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

HttpParseState Malformed(std::string* error, const char* why) {
    if (error) *error = why;
    return HttpParseState::Malformed;
}

// Refuses a number that does not fit, where ParseRetryAfterSeconds settles for the maximum. The
// test runs before multiplying: if the maximum were 255, 25 followed by 5 would pass as 25 is not
// above 25, and 25 followed by 6 would fail as 25 is above 24.
bool ParseDecimal(std::string_view s, size_t* out) {
    if (s.empty()) return false;
    size_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        size_t d = static_cast<size_t>(c - '0');
        if (v > (std::numeric_limits<size_t>::max() - d) / 10) return false;
        v = v * 10 + d;
    }
    *out = v;
    return true;
}

// Chunked body starting at raw[pos]. Complete when the last chunk and trailers are in.
HttpParseState ParseChunked(std::string_view raw, size_t pos, size_t maxBody, std::string* body, std::string* error) {
    // For 4 CRLF abcd CRLF 0 CRLF CRLF, starting at 0, the size line moves pos to 3, the data to 9
    // and the zero line to 12, where the empty line ends the body.
    body->clear();
    for (;;) {
        size_t lineEnd = raw.find("\r\n", pos);
        if (lineEnd == std::string_view::npos) {
            return raw.size() - pos > 1024 ? Malformed(error, "chunk size line too long") : HttpParseState::Incomplete;
        }
        std::string_view sizeText = raw.substr(pos, lineEnd - pos);
        sizeText = Trim(sizeText.substr(0, sizeText.find(';')));
        // Fifteen hex digits are 60 bits, so neither size nor size + 2 below overflows a 64-bit
        // size_t.
        if (sizeText.empty() || sizeText.size() > 15) return Malformed(error, "bad chunk size");
        size_t size = 0;
        for (char c : sizeText) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return Malformed(error, "bad chunk size");
            size = size * 16 + static_cast<size_t>(d);
        }
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailers end with an empty line.
            for (;;) {
                // Trailer lines are skipped without a check of their content; the loop is left
                // only by returning.
                size_t end = raw.find("\r\n", pos);
                if (end == std::string_view::npos) return HttpParseState::Incomplete;
                if (end == pos) return HttpParseState::Complete;
                pos = end + 2;
            }
        }
        // Checked before the data is in, so an oversized chunk fails early. The first test keeps
        // the subtraction from wrapping: with a limit of 100 and 60 bytes held, 40 more pass and
        // 41 do not.
        if (size > maxBody || body->size() > maxBody - size) return HttpParseState::TooLarge;
        if (raw.size() - pos < size + 2) return HttpParseState::Incomplete;
        body->append(raw.substr(pos, size));
        if (raw.substr(pos + size, 2) != "\r\n") return Malformed(error, "chunk not followed by CRLF");
        pos += size + 2;
    }
}

}  // namespace

const std::string* HttpResponse::Header(std::string_view lowerName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerName) return &value;
    }
    return nullptr;
}

HttpParseState ParseHttpResponse(std::string_view raw, bool atEof, size_t maxBodyBytes, HttpResponse* out,
                                 std::string* error) {
    size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        // Bounds the wait for a head that does not end; the check after this block catches an
        // oversized head that arrived complete.
        if (raw.size() > kMaxHeadBytes) return HttpParseState::TooLarge;
        if (atEof) return Malformed(error, raw.empty() ? "empty response" : "connection closed inside the response head");
        return HttpParseState::Incomplete;
    }
    if (headEnd > kMaxHeadBytes) return HttpParseState::TooLarge;

    HttpResponse response;
    std::string_view head = raw.substr(0, headEnd);
    size_t lineEnd = head.find("\r\n");
    // Without headers lineEnd is npos and the whole head is the status line. Twelve characters is
    // the shortest form, as in "HTTP/1.1 200": the minor version sits at 7, the space at 8 and the
    // code at 9 to 11.
    std::string_view statusLine = head.substr(0, lineEnd);
    // HTTP/1.x SP 3DIGIT [SP reason]
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ' ||
        !std::isdigit(static_cast<unsigned char>(statusLine[7])) ||
        (statusLine.size() > 12 && statusLine[12] != ' ')) {
        return Malformed(error, "bad status line");
    }
    for (size_t i = 9; i < 12; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(statusLine[i]))) return Malformed(error, "bad status code");
        response.status = response.status * 10 + (statusLine[i] - '0');
    }

    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos) return Malformed(error, "bad header line");
        std::string_view name = line.substr(0, colon);
        for (char c : name) {
            if (c == ' ' || c == '\t') return Malformed(error, "bad header name");
        }
        response.headers.emplace_back(Lower(name), std::string(Trim(line.substr(colon + 1))));
    }

    size_t bodyStart = headEnd + 4;
    // Complete as soon as the head is in, with no body stored, so the caller need not wait for
    // one.
    if (response.status != 200) {
        *out = std::move(response);
        return HttpParseState::Complete;
    }

    const std::string* te = response.Header("transfer-encoding");
    // Comes before Content-Length, which is not looked at for a chunked response.
    if (te && Lower(*te) != "identity") {
        if (Lower(*te) != "chunked") return Malformed(error, "unsupported transfer coding");
        HttpParseState s = ParseChunked(raw, bodyStart, maxBodyBytes, &response.body, error);
        if (s == HttpParseState::Incomplete && atEof) return Malformed(error, "connection closed inside a chunked body");
        if (s == HttpParseState::Complete) *out = std::move(response);
        return s;
    }

    std::string_view received = raw.substr(bodyStart);
    bool haveLength = false;
    size_t length = 0;
    // Repeated Content-Length headers pass if they agree; differing ones would leave the end of
    // the body unclear.
    for (const auto& [name, value] : response.headers) {
        if (name != "content-length") continue;
        size_t v;
        if (!ParseDecimal(value, &v)) return Malformed(error, "bad Content-Length");
        if (haveLength && v != length) return Malformed(error, "conflicting Content-Length headers");
        haveLength = true;
        length = v;
    }
    if (haveLength) {
        if (length > maxBodyBytes) return HttpParseState::TooLarge;
        if (received.size() < length) {
            return atEof ? Malformed(error, "connection closed before the whole body arrived")
                         : HttpParseState::Incomplete;
        }
        // Bytes past the stated length are left out.
        response.body = std::string(received.substr(0, length));
        *out = std::move(response);
        return HttpParseState::Complete;
    }
    // No length: the body runs to the end of the connection.
    if (received.size() > maxBodyBytes) return HttpParseState::TooLarge;
    // Without a length, the close is the one sign that the body is whole.
    if (!atEof) return HttpParseState::Incomplete;
    response.body = std::string(received);
    *out = std::move(response);
    return HttpParseState::Complete;
}

// Returns false and leaves *seconds untouched for text that is empty or holds anything but digits
// between the blanks; a number too large becomes the maximum.
bool ParseRetryAfterSeconds(std::string_view value, long long* seconds) {
    value = Trim(value);
    if (value.empty()) return false;
    long long v = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        int d = c - '0';
        if (v > (std::numeric_limits<long long>::max() - d) / 10) {
            v = std::numeric_limits<long long>::max();
        } else {
            v = v * 10 + d;
        }
    }
    *seconds = v;
    return true;
}

}  // namespace zt
