// zoomtail-config-server: serves a parameter file to the game's remote
// configuration client, for designers and tests.
//
//   zoomtail-config-server --file params.json [--port N] [--bind 127.0.0.1]
//                          [--allow-remote] [--throttle-once SECONDS] [--read-timeout-ms MS]
//
// Every GET reads the file afresh, so an edit reaches the game at its next
// fetch. One request at a time; a client that stalls is dropped after the read
// timeout. Binds to loopback unless --allow-remote is given.
#include "platform/remote_config/RemoteConfigJson.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr size_t kMaxRequestHead = 16 * 1024;
constexpr size_t kMaxFileBytes = 1024 * 1024;

int g_signalPipe[2] = {-1, -1};

extern "C" void OnSignal(int) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

struct Options {
    std::string file;
    int port = 8787;
    std::string bind = "127.0.0.1";
    bool allowRemote = false;
    long long throttleOnceSeconds = -1;
    int readTimeoutMs = 2000;
};

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: zoomtail-config-server --file params.json [--port N] [--bind ADDRESS]\n"
                 "                              [--allow-remote] [--throttle-once SECONDS] [--read-timeout-ms MS]\n"
                 "Serves the file as the remote parameter set; --port 0 picks a free port.\n");
}

std::optional<long long> ParseNumber(const char* text, long long min, long long max) {
    if (!text || !*text) return std::nullopt;
    long long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        v = v * 10 + (*p - '0');
        if (v > max) return std::nullopt;
    }
    if (v < min) return std::nullopt;
    return v;
}

bool ParseArgs(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--file") {
            const char* v = value();
            if (!v) return false;
            o->file = v;
        } else if (a == "--port") {
            auto v = ParseNumber(value(), 0, 65535);
            if (!v) {
                std::fprintf(stderr, "--port takes a number from 0 to 65535\n");
                return false;
            }
            o->port = static_cast<int>(*v);
        } else if (a == "--bind") {
            const char* v = value();
            if (!v) return false;
            o->bind = v;
        } else if (a == "--allow-remote") {
            o->allowRemote = true;
        } else if (a == "--throttle-once") {
            auto v = ParseNumber(value(), 0, 365LL * 24 * 3600);
            if (!v) {
                std::fprintf(stderr, "--throttle-once takes a number of seconds\n");
                return false;
            }
            o->throttleOnceSeconds = *v;
        } else if (a == "--read-timeout-ms") {
            auto v = ParseNumber(value(), 1, 600000);
            if (!v) {
                std::fprintf(stderr, "--read-timeout-ms takes a number from 1 to 600000\n");
                return false;
            }
            o->readTimeoutMs = static_cast<int>(*v);
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
            return false;
        }
    }
    if (o->file.empty()) {
        std::fprintf(stderr, "--file is required\n");
        return false;
    }
    return true;
}

// Waits for fd or a signal. Returns 1 ready, 0 timed out, -1 signal or error.
int WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline, bool forever = false) {
    for (;;) {
        int timeout = -1;
        if (!forever) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return 0;
            timeout = static_cast<int>(left);
        }
        pollfd fds[2] = {{fd, events, 0}, {g_signalPipe[0], POLLIN, 0}};
        int n = ::poll(fds, 2, timeout);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (fds[1].revents) return -1;
        if (n > 0) return 1;
    }
}

bool SendAll(int fd, const std::string& data, std::chrono::steady_clock::time_point deadline) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(fd, POLLOUT, deadline) != 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::string Response(int status, const char* reason, const std::string& extraHeaders, const std::string& contentType,
                     const std::string& body, bool withBody) {
    std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    r += "Content-Type: " + contentType + "\r\n";
    r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    r += "Cache-Control: no-store\r\nConnection: close\r\n" + extraHeaders + "\r\n";
    if (withBody) r += body;
    return r;
}

bool ReadFile(const std::string& path, std::string* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::string content;
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        content.append(buffer, static_cast<size_t>(in.gcount()));
        if (content.size() > kMaxFileBytes) {
            *error = path + " is larger than " + std::to_string(kMaxFileBytes) + " bytes";
            return false;
        }
    }
    if (in.bad()) {
        *error = "cannot read " + path;
        return false;
    }
    *out = std::move(content);
    return true;
}

class Server {
public:
    explicit Server(Options o) : o_(std::move(o)) {}

    // Returns false when a signal asked us to stop.
    bool Serve(int client) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o_.readTimeoutMs);
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (head.size() > kMaxRequestHead) {
                Send(client, Response(431, "Request Header Fields Too Large", "", "text/plain", "request too large\n", true), "-", 431);
                return true;
            }
            int w = WaitFor(client, POLLIN, deadline);
            if (w < 0) return !Stopping();
            if (w == 0) {
                std::fprintf(stderr, "client stalled; dropped after %d ms\n", o_.readTimeoutMs);
                return true;
            }
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n == 0) return true;  // gave up before finishing the request
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                return true;
            }
            head.append(buffer, static_cast<size_t>(n));
        }

        std::string_view line(head.data(), head.find("\r\n"));
        size_t sp1 = line.find(' ');
        size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        if (sp2 == std::string_view::npos || line.substr(sp2 + 1).substr(0, 7) != "HTTP/1.") {
            Send(client, Response(400, "Bad Request", "", "text/plain", "bad request\n", true), "-", 400);
            return true;
        }
        std::string method(line.substr(0, sp1));
        std::string target(line.substr(sp1 + 1, sp2 - sp1 - 1));
        std::string what = method + " " + target;
        bool head_only = method == "HEAD";
        if (method != "GET" && !head_only) {
            Send(client, Response(405, "Method Not Allowed", "Allow: GET, HEAD\r\n", "text/plain", "GET only\n", true), what, 405);
            return true;
        }
        if (o_.throttleOnceSeconds >= 0 && !throttled_) {
            throttled_ = true;
            Send(client,
                 Response(429, "Too Many Requests", "Retry-After: " + std::to_string(o_.throttleOnceSeconds) + "\r\n",
                          "text/plain", "throttled\n", !head_only), what, 429);
            return true;
        }
        std::string body, error;
        if (!ReadFile(o_.file, &body, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            Send(client, Response(500, "Internal Server Error", "", "text/plain", "cannot read the parameter file\n",
                                  !head_only), what, 500);
            return true;
        }
        // Served as written (so broken files can be tested too), but the designer hears about it.
        zt::RemoteConfigJsonResult check = zt::ParseRemoteConfigJson(body);
        if (!check.ok) {
            std::fprintf(stderr, "warning: %s is not a valid parameter set: %s\n", o_.file.c_str(), check.error.c_str());
        }
        for (const auto& why : check.ignored) {
            std::fprintf(stderr, "warning: %s: the game will ignore %s\n", o_.file.c_str(), why.c_str());
        }
        Send(client, Response(200, "OK", "", "application/json", body, !head_only), what, 200);
        return true;
    }

    bool Stopping() const {
        pollfd p{g_signalPipe[0], POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

private:
    void Send(int client, const std::string& response, const std::string& what, int status) {
        // The write gets its own budget, so a slow reader cannot hang us either.
        auto writeDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o_.readTimeoutMs);
        bool ok = SendAll(client, response, writeDeadline);
        std::fprintf(stderr, "%s -> %d%s\n", what.c_str(), status, ok ? "" : " (client did not take the answer)");
        ::shutdown(client, SHUT_WR);
    }

    Options o_;
    bool throttled_ = false;
};

bool IsLoopback(const std::string& address, sockaddr_storage* out, socklen_t* len, int port) {
    std::memset(out, 0, sizeof *out);
    in_addr v4;
    in6_addr v6;
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        auto* sa = reinterpret_cast<sockaddr_in*>(out);
        sa->sin_family = AF_INET;
        sa->sin_port = htons(static_cast<uint16_t>(port));
        sa->sin_addr = v4;
        *len = sizeof *sa;
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        auto* sa = reinterpret_cast<sockaddr_in6*>(out);
        sa->sin6_family = AF_INET6;
        sa->sin6_port = htons(static_cast<uint16_t>(port));
        sa->sin6_addr = v6;
        *len = sizeof *sa;
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    }
    *len = 0;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            Usage(stdout);
            return 0;
        }
    }
    Options options;
    if (!ParseArgs(argc, argv, &options)) {
        Usage(stderr);
        return 2;
    }

    sockaddr_storage address;
    socklen_t addressLen = 0;
    bool loopback = IsLoopback(options.bind, &address, &addressLen, options.port);
    if (addressLen == 0) {
        std::fprintf(stderr, "--bind takes a numeric IPv4 or IPv6 address, not \"%s\"\n", options.bind.c_str());
        return 2;
    }
    if (!loopback && !options.allowRemote) {
        std::fprintf(stderr, "refusing to listen on %s: not a loopback address (add --allow-remote to mean it)\n",
                     options.bind.c_str());
        return 2;
    }

    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("pipe2");
        return 1;
    }
    struct sigaction sa{};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    int listener = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) {
        std::perror("socket");
        return 1;
    }
    int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), addressLen) != 0) {
        std::fprintf(stderr, "cannot bind %s:%d: %s\n", options.bind.c_str(), options.port, std::strerror(errno));
        return 1;
    }
    if (::listen(listener, 16) != 0) {
        std::perror("listen");
        return 1;
    }
    sockaddr_storage bound{};
    socklen_t boundLen = sizeof bound;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &boundLen);
    int port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                           : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    std::string host = address.ss_family == AF_INET6 ? "[" + options.bind + "]" : options.bind;
    std::printf("listening on http://%s:%d/\n", host.c_str(), port);
    std::fflush(stdout);

    Server server(options);
    for (;;) {
        if (WaitFor(listener, POLLIN, {}, true) < 0) break;
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) continue;  // the peer gave up before we got to it
        bool keepGoing = server.Serve(client);
        ::close(client);
        if (!keepGoing) break;
    }
    ::close(listener);
    std::fprintf(stderr, "stopped\n");
    return 0;
}
