#include "platform/remote_config/HttpRemoteConfigService.hpp"

#include "platform/remote_config/HttpResponse.hpp"
#include "platform/remote_config/HttpUrl.hpp"
#include "platform/remote_config/RemoteConfigJson.hpp"
#include "platform/remote_config/RemoteConfigState.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace zt {

int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

using SteadyClock = std::chrono::steady_clock;

struct WorkerResult {
    enum class Kind { Ok, ServerThrottled, RefusedThrottled, Failed } kind = Kind::Failed;
    std::map<std::string, int64_t> values;
    std::vector<std::string> ignored;
    long long retryAfterSeconds = -1;  // -1: missing or not in seconds
    std::string message;               // failure reason, for the log
};

WorkerResult Failed(std::string why) {
    WorkerResult r;
    r.kind = WorkerResult::Kind::Failed;
    r.message = std::move(why);
    return r;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

int64_t SaturatingAddSecondsToMs(int64_t nowMs, int64_t seconds) {
    int64_t ms;
    if (__builtin_mul_overflow(seconds, int64_t{1000}, &ms)) return std::numeric_limits<int64_t>::max();
    int64_t end;
    if (__builtin_add_overflow(nowMs, ms, &end)) return std::numeric_limits<int64_t>::max();
    return end;
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

}  // namespace

struct HttpRemoteConfigService::Core {
    Poster post;
    HttpRemoteConfigOptions options;
    RemoteConfigState state;
    std::map<uint64_t, FetchCallback> pending;
    uint64_t nextId = 1;
    std::optional<HttpUrl> url;
    std::string urlError;

    void Log(const std::string& line) const {
        if (options.log) {
            options.log(line);
        } else {
            std::fprintf(stderr, "[remote_config] %s\n", line.c_str());
        }
    }
    int64_t Now() const { return options.nowMs ? options.nowMs() : SystemClockMs(); }

    // Main thread: apply one fetch's result, then run its completion.
    void Deliver(uint64_t id, WorkerResult result) {
        FetchCallback callback;
        if (auto it = pending.find(id); it != pending.end()) {
            callback = std::move(it->second);
            pending.erase(it);
        }
        FetchOutcome outcome = FetchOutcome::Failure;
        switch (result.kind) {
            case WorkerResult::Kind::Ok: {
                std::vector<std::string> unknown;
                state.OnFetchSucceeded(result.values, Now(), &unknown);
                for (const auto& why : result.ignored) Log("Remote config parameter ignored: " + why);
                for (const auto& name : unknown) Log("Remote config parameter ignored: " + name + ": not a known parameter");
                outcome = FetchOutcome::Success;
                break;
            }
            case WorkerResult::Kind::ServerThrottled: {
                int64_t seconds = result.retryAfterSeconds < 0
                                      ? options.defaultRetryAfterSeconds
                                      : std::min<int64_t>(result.retryAfterSeconds, options.maxRetryAfterSeconds);
                seconds = std::max<int64_t>(seconds, 0);
                state.OnFetchThrottled(SaturatingAddSecondsToMs(Now(), seconds));
                Log("Remote config fetch throttled by the server for " + std::to_string(seconds) + " s");
                outcome = FetchOutcome::Throttled;
                break;
            }
            case WorkerResult::Kind::RefusedThrottled:
                state.OnFetchThrottled(0);
                outcome = FetchOutcome::Throttled;
                break;
            case WorkerResult::Kind::Failed:
                state.OnFetchFailed();
                Log("Remote config fetch failed: " + result.message);
                outcome = FetchOutcome::Failure;
                break;
        }
        if (callback) callback(outcome);
    }

    static void PostResult(const Poster& post, std::weak_ptr<Core> weak, uint64_t id, WorkerResult result) {
        post([weak = std::move(weak), id, result = std::move(result)]() mutable {
            if (auto core = weak.lock()) core->Deliver(id, std::move(result));
        });
    }
};

struct HttpRemoteConfigService::Worker {
    HttpUrl url;
    int timeoutMs;
    size_t maxBodyBytes;
    Poster post;
    std::weak_ptr<Core> core;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<uint64_t> jobs;
    bool stop = false;
    int wakeRead = -1;   // becomes readable at shutdown, so no socket wait outlives the service
    int wakeWrite = -1;
    std::thread thread;

    Worker(HttpUrl u, const HttpRemoteConfigOptions& options, Poster p, std::weak_ptr<Core> c)
        : url(std::move(u)),
          timeoutMs(std::max(options.timeoutMs, 1)),
          maxBodyBytes(options.maxBodyBytes),
          post(std::move(p)),
          core(std::move(c)) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = fds[0];
            wakeWrite = fds[1];
        }
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (wakeWrite >= 0) {
            char byte = 1;
            [[maybe_unused]] ssize_t n = ::write(wakeWrite, &byte, 1);
        }
        thread.join();
        if (wakeRead >= 0) ::close(wakeRead);
        if (wakeWrite >= 0) ::close(wakeWrite);
    }

    void Enqueue(uint64_t id) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(id);
        }
        wake.notify_one();
    }

    void Run() {
        for (;;) {
            uint64_t id;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stop || !jobs.empty(); });
                if (stop) return;
                id = jobs.front();
                jobs.pop_front();
            }
            WorkerResult result = Request();
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) return;
            }
            Core::PostResult(post, core, id, std::move(result));
        }
    }

    enum class Wait { Ready, Timeout, Shutdown, Error };

    Wait WaitFor(int fd, short events, SteadyClock::time_point deadline) {
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
            if (left <= 0) return Wait::Timeout;
            pollfd fds[2] = {{fd, events, 0}, {wakeRead, POLLIN, 0}};
            int n = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60000)));
            if (n < 0) {
                if (errno == EINTR) continue;
                return Wait::Error;
            }
            if (n == 0) continue;  // the loop re-checks the deadline
            if (fds[1].revents) return Wait::Shutdown;
            if (fds[0].revents) return Wait::Ready;
        }
    }

    std::string Where() const { return url.HostHeader(); }

    WorkerResult Request() {
        const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);

        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int gai = ::getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found);
        if (gai != 0) return Failed("cannot resolve " + url.host + ": " + ::gai_strerror(gai));
        std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

        Fd sock;
        std::string connectError = "no address";
        for (addrinfo* a = addresses.get(); a && sock.get() < 0; a = a->ai_next) {
            Fd s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
            if (s.get() < 0) {
                connectError = ErrnoText(errno);
                continue;
            }
            if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0) {
                if (errno != EINPROGRESS) {
                    connectError = ErrnoText(errno);
                    continue;
                }
                Wait w = WaitFor(s.get(), POLLOUT, deadline);
                if (w == Wait::Shutdown) return Failed("shutting down");
                if (w == Wait::Timeout) return Failed("timed out connecting to " + Where());
                int err = 0;
                socklen_t len = sizeof err;
                if (w == Wait::Error || ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
                if (err != 0) {
                    connectError = ErrnoText(err);
                    continue;
                }
            }
            sock.Reset(s.Release());
        }
        if (sock.get() < 0) return Failed("cannot connect to " + Where() + ": " + connectError);

        const std::string request = "GET " + url.target + " HTTP/1.1\r\nHost: " + url.HostHeader() +
                                    "\r\nAccept: application/json\r\nUser-Agent: zoomtail\r\nConnection: close\r\n\r\n";
        size_t sent = 0;
        while (sent < request.size()) {
            ssize_t n = ::send(sock.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                Wait w = WaitFor(sock.get(), POLLOUT, deadline);
                if (w == Wait::Shutdown) return Failed("shutting down");
                if (w == Wait::Timeout) return Failed("timed out sending to " + Where());
                continue;
            }
            return Failed("cannot send to " + Where() + ": " + ErrnoText(errno));
        }

        // Head + body + room for chunk framing; a peer that sends more is cut off.
        const size_t rawCap = 16 * 1024 + 2 * maxBodyBytes + 4096;
        std::string raw;
        HttpResponse response;
        std::string parseError;
        bool eof = false;
        char buffer[8192];
        for (;;) {
            HttpParseState st = ParseHttpResponse(raw, eof, maxBodyBytes, &response, &parseError);
            if (st == HttpParseState::Complete) break;
            if (st == HttpParseState::Malformed) return Failed("bad HTTP response from " + Where() + ": " + parseError);
            if (st == HttpParseState::TooLarge || raw.size() > rawCap)
                return Failed("response from " + Where() + " is larger than " + std::to_string(maxBodyBytes) + " bytes");
            Wait w = WaitFor(sock.get(), POLLIN, deadline);
            if (w == Wait::Shutdown) return Failed("shutting down");
            if (w == Wait::Timeout) return Failed("timed out waiting for " + Where());
            ssize_t n = ::recv(sock.get(), buffer, sizeof buffer, 0);
            if (n > 0) {
                raw.append(buffer, static_cast<size_t>(n));
            } else if (n == 0) {
                eof = true;
            } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                return Failed("cannot read from " + Where() + ": " + ErrnoText(errno));
            }
        }

        if (response.status == 429) {
            WorkerResult r;
            r.kind = WorkerResult::Kind::ServerThrottled;
            long long seconds;
            if (const std::string* h = response.Header("retry-after"); h && ParseRetryAfterSeconds(*h, &seconds))
                r.retryAfterSeconds = seconds;
            return r;
        }
        if (response.status != 200)
            return Failed("server " + Where() + " answered HTTP " + std::to_string(response.status));
        RemoteConfigJsonResult parsed = ParseRemoteConfigJson(response.body);
        if (!parsed.ok) return Failed("malformed parameter set from " + Where() + ": " + parsed.error);
        WorkerResult r;
        r.kind = WorkerResult::Kind::Ok;
        r.values = std::move(parsed.values);
        r.ignored = std::move(parsed.ignored);
        return r;
    }
};

HttpRemoteConfigService::HttpRemoteConfigService(Poster postToMainThread, HttpRemoteConfigOptions options)
    : core_(std::make_shared<Core>()) {
    core_->post = std::move(postToMainThread);
    core_->options = std::move(options);
    if (core_->options.url.empty()) {
        core_->Log("Remote config is offline (no URL set)");
        return;
    }
    core_->url = ParseHttpUrl(core_->options.url, &core_->urlError);
    if (!core_->url) {
        // The URL itself is not logged: it may carry a token.
        core_->Log("Remote config URL refused: " + core_->urlError);
        return;
    }
    worker_ = std::make_unique<Worker>(*core_->url, core_->options, core_->post, core_);
}

HttpRemoteConfigService::~HttpRemoteConfigService() {
    worker_.reset();  // joins before the state it reports to goes away
}

void HttpRemoteConfigService::SetDefaults(std::map<std::string, int64_t> defaults) {
    core_->state.SetDefaults(std::move(defaults));
}

void HttpRemoteConfigService::Fetch(FetchCallback onComplete) {
    core_->state.OnFetchStarted();
    const uint64_t id = core_->nextId++;
    core_->pending[id] = std::move(onComplete);
    if (core_->options.url.empty()) {
        Core::PostResult(core_->post, core_, id, Failed("offline (no URL set)"));
    } else if (!core_->url) {
        Core::PostResult(core_->post, core_, id, Failed("URL refused: " + core_->urlError));
    } else if (core_->state.IsThrottled(core_->Now())) {
        WorkerResult r;
        r.kind = WorkerResult::Kind::RefusedThrottled;
        Core::PostResult(core_->post, core_, id, std::move(r));
    } else {
        worker_->Enqueue(id);
    }
}

void HttpRemoteConfigService::Activate(ActivateCallback onComplete) {
    std::weak_ptr<Core> weak = core_;
    core_->post([weak, onComplete = std::move(onComplete)] {
        auto core = weak.lock();
        if (!core) return;
        bool activated = core->state.Activate();
        if (onComplete) onComplete(activated);
    });
}

int64_t HttpRemoteConfigService::GetInt64(const std::string& name) const { return core_->state.GetInt64(name); }

FetchInfo HttpRemoteConfigService::GetFetchInfo() const { return core_->state.Info(); }

}  // namespace zt
