// zoomtail-config-server: serves a parameter file to the game's remote
// configuration client, for designers and tests.
//
//   zoomtail-config-server --file params.json [--port N] [--bind 127.0.0.1]
//                          [--allow-remote] [--throttle-once SECONDS] [--read-timeout-ms MS]
//
// Every GET reads the file afresh, so an edit reaches the game at its next
// fetch. A client that stalls is dropped after the read timeout. Binds to
// loopback unless --allow-remote is given.
#include "platform/remote_config/RemoteConfigJson.hpp"

#include <CLI/CLI.hpp>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr size_t kMaxFileBytes = 1024 * 1024;

struct Options {
    std::string file;
    int port = 8787;
    std::string bind = "127.0.0.1";
    bool allowRemote = false;
    long long throttleOnceSeconds = -1;
    int readTimeoutMs = 2000;
};

// The address family when `address` is a numeric IPv4 or IPv6 address (0 otherwise), and
// whether it is a loopback one.
int AddressFamily(const std::string& address, bool* loopback) {
    in_addr v4;
    in6_addr v6;
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        *loopback = (ntohl(v4.s_addr) >> 24) == 127;
        return AF_INET;
    }
    if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        *loopback = IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
        return AF_INET6;
    }
    *loopback = false;
    return 0;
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

void Serve(const Options& o, std::atomic<bool>& throttled, const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    if (o.throttleOnceSeconds >= 0 && !throttled.exchange(true)) {
        res.status = 429;
        res.set_header("Retry-After", std::to_string(o.throttleOnceSeconds));
        res.set_content("throttled\n", "text/plain");
        return;
    }
    std::string body, error;
    if (!ReadFile(o.file, &body, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        res.status = 500;
        res.set_content("cannot read the parameter file\n", "text/plain");
        return;
    }
    // Served as written (so broken files can be tested too), but the designer hears about it.
    const zt::RemoteConfigJsonResult check = zt::ParseRemoteConfigJson(body);
    if (!check.ok)
        std::fprintf(stderr, "warning: %s is not a valid parameter set: %s\n", o.file.c_str(), check.error.c_str());
    for (const auto& why : check.ignored)
        std::fprintf(stderr, "warning: %s: the game will ignore %s\n", o.file.c_str(), why.c_str());
    res.status = 200;
    res.set_content(body, "application/json");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app("Serves the file as the remote parameter set; --port 0 picks a free port.",
                 "zoomtail-config-server");
    app.add_option("--file", o.file, "the parameter file (a JSON object of integers)")->required();
    app.add_option("--port", o.port, "port to listen on")->check(CLI::Range(0, 65535));
    app.add_option("--bind", o.bind, "numeric address to listen on");
    app.add_flag("--allow-remote", o.allowRemote, "allow an address other than loopback");
    app.add_option("--throttle-once", o.throttleOnceSeconds, "answer the first request with 429 and this Retry-After")
        ->check(CLI::Range(0LL, 365LL * 24 * 3600));
    app.add_option("--read-timeout-ms", o.readTimeoutMs, "drop a client that stalls for this long")
        ->check(CLI::Range(1, 600000));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    bool loopback = false;
    const int family = AddressFamily(o.bind, &loopback);
    if (family == 0) {
        std::fprintf(stderr, "--bind takes a numeric IPv4 or IPv6 address, not \"%s\"\n", o.bind.c_str());
        return 2;
    }
    if (!loopback && !o.allowRemote) {
        std::fprintf(stderr, "refusing to listen on %s: not a loopback address (add --allow-remote to mean it)\n",
                     o.bind.c_str());
        return 2;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other
    // thread (the server's workers included) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    const time_t seconds = o.readTimeoutMs / 1000;
    const time_t micros = static_cast<time_t>(o.readTimeoutMs % 1000) * 1000;
    server.set_read_timeout(seconds, micros);
    server.set_write_timeout(seconds, micros);
    server.set_keep_alive_max_count(1);
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
    });
    std::atomic<bool> throttled{false};
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) { Serve(o, throttled, req, res); });
    const auto notAllowed = [](const httplib::Request&, httplib::Response& res) {
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
        res.set_content("GET only\n", "text/plain");
    };
    server.Post(".*", notAllowed);
    server.Put(".*", notAllowed);
    server.Patch(".*", notAllowed);
    server.Delete(".*", notAllowed);

    int port = o.port;
    if (port == 0) {
        port = server.bind_to_any_port(o.bind);
    } else if (!server.bind_to_port(o.bind, port)) {
        port = -1;
    }
    if (port < 0) {
        std::fprintf(stderr, "cannot bind %s:%d\n", o.bind.c_str(), o.port);
        return 1;
    }
    const std::string host = family == AF_INET6 ? "[" + o.bind + "]" : o.bind;
    std::printf("listening on http://%s:%d/\n", host.c_str(), port);
    std::fflush(stdout);

    std::atomic<bool> signalled{false};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.stop();
    });
    const bool served = server.listen_after_bind();
    // A listen that ended by itself still lets the signal thread finish.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::fprintf(stderr, "stopped\n");
    return served ? 0 : 1;
}
