/*
 * Fetches a JSON parameter set through libcurl on one worker thread and applies the answer on the
 * main thread. Fetch stores the callback under a new id and queues just that id; the worker turns
 * the transfer into a WorkerResult and posts it back, and Core::Deliver updates the state and runs
 * the callback. Fetches refused without network use skip the worker but take the same posted path.
 * The job queue and the stop flag are shared between the threads under a mutex. Posted closures
 * hold Core weakly and do nothing once it is gone.
 */
#include "platform/remote_config/HttpRemoteConfigService.hpp"

#include "platform/remote_config/RemoteConfigJson.hpp"
#include "platform/remote_config/RemoteConfigState.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zt {

int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

// What Core::Deliver receives. ServerThrottled is a 429 and starts a new window; RefusedThrottled
// is a fetch turned away by a window already running, with no request sent. The default is Failed,
// so success has to be set explicitly.
struct WorkerResult {
    enum class Kind { Ok, ServerThrottled, RefusedThrottled, Failed } kind = Kind::Failed;
    std::map<std::string, int64_t> values;
    std::vector<std::string> ignored;
    int64_t retryAfterSeconds = -1;  // -1: missing or not in seconds
    std::string message;             // failure reason, for the log
};

WorkerResult Failed(std::string why) {
    WorkerResult r;
    r.kind = WorkerResult::Kind::Failed;
    r.message = std::move(why);
    return r;
}

// Gives the end of a throttle window: nowMs 5000 and 120 s give 125000. On overflow it stays at
// the largest value, since a wrapped sum would be negative and end the window at once. Seconds
// must not be negative; Deliver clamps them first.
int64_t SaturatingAddSecondsToMs(int64_t nowMs, int64_t seconds) {
    int64_t ms;
    if (__builtin_mul_overflow(seconds, int64_t{1000}, &ms)) return std::numeric_limits<int64_t>::max();
    int64_t end;
    if (__builtin_add_overflow(nowMs, ms, &end)) return std::numeric_limits<int64_t>::max();
    return end;
}

// Also strips CR and LF at the end, because libcurl hands over header lines with their line
// ending.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// The delta-seconds form of Retry-After ("120"), saturating; nullopt for anything else
// (the date form included: the game's clock, not the server's, decides when to ask again).
std::optional<int64_t> RetryAfterSeconds(std::string_view value) {
    value = Trim(value);
    if (value.empty()) return std::nullopt;
    int64_t seconds = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        const int64_t digit = c - '0';
        // Tests before multiplying, so the product cannot overflow. "120" grows 1, 12, 120; once
        // at the maximum, further digits keep it there.
        seconds = seconds > (std::numeric_limits<int64_t>::max() - digit) / 10 ? std::numeric_limits<int64_t>::max()
                                                                             : seconds * 10 + digit;
    }
    return seconds;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// What the URL names, checked once before any fetch. Only scheme, host and port are kept
// for messages: the path or query may carry a token.
struct CheckedUrl {
    std::string where;  // host:port
    std::string error;  // why the URL is refused, empty when usable
};

// Leaves error empty only when where has been filled in; the constructor creates a worker on that
// condition.
CheckedUrl CheckUrl(const std::string& url) {
    CheckedUrl out;
    CURLU* u = curl_url();
    if (!u) {
        out.error = "out of memory";
        return out;
    }
    // Copies the part because the text belongs to libcurl and must go back through curl_free. An
    // absent part gives nullopt.
    const auto part = [u](CURLUPart which, unsigned flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl_url_get(u, which, &text, flags) != CURLUE_OK || !text) return std::nullopt;
        std::string value(text);
        curl_free(text);
        return value;
    };
    if (const CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
        out.error = std::string("not a usable URL: ") + curl_url_strerror(rc);
    } else if (const auto scheme = part(CURLUPART_SCHEME, 0); !scheme || (*scheme != "http" && *scheme != "https")) {
        out.error = "unsupported scheme \"" + scheme.value_or("") + "\" (http and https only)";
    } else if (part(CURLUPART_USER, 0) || part(CURLUPART_PASSWORD, 0)) {
        out.error = "user info in the URL is not supported";
    } else {
        out.where = part(CURLUPART_HOST, 0).value_or("?") + ":" + part(CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("?");
    }
    curl_url_cleanup(u);
    return out;
}

// Several services share one global initialization. The constructor runs it before any other
// libcurl call and before the worker thread starts.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One transfer's answer as it arrives.
struct Transfer {
    CURL* easy = nullptr;
    size_t maxBodyBytes = 0;
    std::string body;
    long status = 0;                 // set when the head of a final answer was read
    bool stoppedAtHead = false;      // we cut the transfer after a non-200 head
    bool tooLarge = false;
    std::optional<int64_t> retryAfterSeconds;

    // libcurl calls this once per header line, including the status line and the empty line that
    // ends a head. Returning the full length continues the transfer; a smaller count aborts it
    // with a write error.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t length = size * count;
        const std::string_view line(data, length);
        if (line.substr(0, 5) == "HTTP/") {
            t->retryAfterSeconds.reset();  // a new answer starts (after an interim one)
            return length;
        }
        if (line == "\r\n" || line == "\n") {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            // An interim 1xx head is followed by the real one, so status stays untouched and the
            // transfer goes on.
            if (status >= 100 && status < 200) return length;
            t->status = status;
            if (status != 200) {
                // Its body is never used, so a server that keeps the connection open
                // after an error head cannot make us wait for it.
                t->stoppedAtHead = true;
                return 0;
            }
            return length;
        }
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && SameLetters(Trim(line.substr(0, colon)), "retry-after"))
            t->retryAfterSeconds = RetryAfterSeconds(line.substr(colon + 1));
        return length;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t length = size * count;
        // A body of exactly maxBodyBytes still passes. The flag is needed because the cut itself
        // reaches Outcome as a plain write error.
        if (t->body.size() + length > t->maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // cuts the transfer
        }
        t->body.append(data, length);
        return length;
    }
};

bool IsTlsError(CURLcode code) {
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return true;
        default:
            return false;
    }
}

}  // namespace

// State that belongs to the main thread. The worker just passes its weak pointer on; it is locked
// inside posted closures, so the worker does not keep Core alive.
struct HttpRemoteConfigService::Core {
    Poster post;
    HttpRemoteConfigOptions options;
    RemoteConfigState state;
    std::map<uint64_t, FetchCallback> pending;
    uint64_t nextId = 1;
    CheckedUrl url;

    void Log(bool isError, const std::string& line) const {
        if (options.log) options.log(isError, line);
    }
    int64_t Now() const { return options.nowMs ? options.nowMs() : SystemClockMs(); }

    // Main thread: apply one fetch's result, then run its completion.
    void Deliver(uint64_t id, WorkerResult result) {
        FetchCallback callback;
        // Taken out of the map before it runs, so the callback may itself start a fetch and change
        // the map.
        if (auto it = pending.find(id); it != pending.end()) {
            callback = std::move(it->second);
            pending.erase(it);
        }
        FetchOutcome outcome = FetchOutcome::Failure;
        switch (result.kind) {
            case WorkerResult::Kind::Ok: {
                std::vector<std::string> unknown;
                state.OnFetchSucceeded(result.values, Now(), &unknown);
                for (const auto& why : result.ignored) Log(false, "Remote config parameter ignored: " + why);
                for (const auto& name : unknown)
                    Log(false, "Remote config parameter ignored: " + name + ": not a known parameter");
                outcome = FetchOutcome::Success;
                break;
            }
            case WorkerResult::Kind::ServerThrottled: {
                // Picks the wait: -1 takes the default, otherwise the server's value up to the
                // maximum. With the default options a missing header gives 60, 120 stays 120 and
                // 100000 becomes 86400. The clamp to 0 afterwards covers negative option values.
                int64_t seconds = result.retryAfterSeconds < 0
                                      ? options.defaultRetryAfterSeconds
                                      : std::min<int64_t>(result.retryAfterSeconds, options.maxRetryAfterSeconds);
                seconds = std::max<int64_t>(seconds, 0);
                state.OnFetchThrottled(SaturatingAddSecondsToMs(Now(), seconds));
                Log(false, "Remote config fetch throttled by the server for " + std::to_string(seconds) + " s");
                outcome = FetchOutcome::Throttled;
                break;
            }
            case WorkerResult::Kind::RefusedThrottled:
                state.OnFetchThrottled(0);
                outcome = FetchOutcome::Throttled;
                break;
            case WorkerResult::Kind::Failed:
                state.OnFetchFailed();
                Log(true, "Remote config fetch failed: " + result.message);
                outcome = FetchOutcome::Failure;
                break;
        }
        // Runs last, so the callback sees the state with this result applied.
        if (callback) callback(outcome);
    }

    // Called on the main thread for refusals and on the worker for answers, so the poster must
    // accept calls from both. The closure is mutable so that the result can be moved out. The
    // locked pointer keeps Core alive until Deliver returns, even if the callback destroys the
    // service.
    static void PostResult(const Poster& post, std::weak_ptr<Core> weak, uint64_t id, WorkerResult result) {
        post([weak = std::move(weak), id, result = std::move(result)]() mutable {
            if (auto core = weak.lock()) core->Deliver(id, std::move(result));
        });
    }
};

// Runs the transfers on its own thread through one libcurl multi handle, so that a wake-up
// from the main thread ends any wait at once: connecting, the TLS handshake, an answer
// that never comes, or a name lookup (libcurl resolves on a thread of its own, which a
// quick exit leaves behind instead of joining).
struct HttpRemoteConfigService::Worker {
    std::string url;
    std::string where;
    std::string caFile;
    // At least 1, because libcurl takes 0 to mean no time limit.
    long timeoutMs;
    size_t maxBodyBytes;
    Poster post;
    std::weak_ptr<Core> core;

    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<uint64_t> jobs;
    bool stop = false;
    std::thread thread;

    Worker(const HttpRemoteConfigOptions& options, std::string w, Poster p, std::weak_ptr<Core> c)
        : url(options.url),
          where(std::move(w)),
          caFile(options.caFile),
          timeoutMs(std::max(options.timeoutMs, 1)),
          maxBodyBytes(options.maxBodyBytes),
          post(std::move(p)),
          core(std::move(c)),
          multi(curl_multi_init()) {
        thread = std::thread([this] { Run(); });
    }

    // The order matters: stop is set under the mutex so the waiting thread cannot miss it, then
    // both possible waits are ended, the condition variable and the libcurl poll. The multi handle
    // is freed after the join, since the worker uses it until then. Jobs still queued are dropped.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        // If no poll is running yet, libcurl remembers the wake-up and the next poll returns at
        // once, so a stop that falls between the worker's check and its poll is not lost.
        if (multi) curl_multi_wakeup(multi);  // the one multi call made from another thread
        thread.join();
        if (multi) curl_multi_cleanup(multi);
    }

    void Enqueue(uint64_t id) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(id);
        }
        wake.notify_one();
    }

    bool Stopping() {
        std::lock_guard<std::mutex> lock(mutex);
        return stop;
    }

    // Takes jobs in order, one transfer at a time, and stop wins over queued jobs. The lock is
    // released before Request, so Enqueue on the main thread does not wait for the network.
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
            WorkerResult result = multi ? Request() : Failed("cannot start libcurl");
            if (Stopping()) return;
            Core::PostResult(post, core, id, std::move(result));
        }
    }

    // Performs one GET and blocks until it ends, fails or the service shuts down. libcurl keeps
    // pointers to t, errorText and the header list, so they must outlive the easy handle, which is
    // cleaned up before the function returns.
    WorkerResult Request() {
        CURL* easy = curl_easy_init();
        if (!easy) return Failed("cannot start a libcurl transfer");
        Transfer t;
        t.easy = easy;
        t.maxBodyBytes = maxBodyBytes;
        char errorText[CURL_ERROR_SIZE] = {};
        curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");

        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);  // covers the name lookup too
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        // Refuses a body whose announced length is too large; OnBody catches one that passes the
        // limit unannounced.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "zoomtail");
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
#if LIBCURL_VERSION_NUM >= 0x075700
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);  // never join a lookup that hangs
#endif

        // Empty while the transfer runs. It gets a value on completion or on a multi error and
        // stays empty on shutdown, which is why shuttingDown is checked before it is read.
        std::optional<CURLcode> code;
        bool shuttingDown = false;
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) code = CURLE_FAILED_INIT;
        while (!code) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            // The return value of perform covers the multi handle; the transfer's own result comes
            // through this message.
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg == CURLMSG_DONE && m->easy_handle == easy) code = m->data.result;
            }
            if (code) break;
            if (Stopping()) {
                shuttingDown = true;
                break;
            }
            // Sleeps until there is socket activity, a libcurl timer is due or the destructor
            // wakes it. 60000 ms merely bounds one wait, as the loop then runs again.
            if (curl_multi_poll(multi, nullptr, 0, 60000, nullptr) != CURLM_OK) code = CURLE_FAILED_INIT;
        }
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        if (shuttingDown) return Failed("shutting down");
        return Outcome(*code, t, errorText);
    }

    // Turns the end of a transfer into a result. A cut after a non-200 head comes with an error
    // code but is a real answer, so stoppedAtHead sends it on to the status checks.
    WorkerResult Outcome(CURLcode code, Transfer& t, const char* errorText) const {
        const std::string detail = *errorText ? std::string(errorText) : std::string(curl_easy_strerror(code));
        if (code != CURLE_OK && !t.stoppedAtHead) {
            switch (code) {
                case CURLE_COULDNT_RESOLVE_HOST: return Failed("cannot resolve " + where + ": " + detail);
                case CURLE_COULDNT_CONNECT: return Failed("cannot connect to " + where + ": " + detail);
                case CURLE_OPERATION_TIMEDOUT: return Failed("timed out waiting for " + where + ": " + detail);
                case CURLE_FILESIZE_EXCEEDED:
                    return Failed("response from " + where + " is larger than " + std::to_string(maxBodyBytes) + " bytes");
                default: break;
            }
            // OnBody's cut comes with a write error, which the switch does not list, so the flag
            // identifies it.
            if (t.tooLarge)
                return Failed("response from " + where + " is larger than " + std::to_string(maxBodyBytes) + " bytes");
            if (IsTlsError(code)) return Failed("secure connection to " + where + " refused: " + detail);
            return Failed("no usable answer from " + where + ": " + detail);
        }
        if (t.status == 429) {
            WorkerResult r;
            r.kind = WorkerResult::Kind::ServerThrottled;
            r.retryAfterSeconds = t.retryAfterSeconds.value_or(-1);
            return r;
        }
        if (t.status != 200) return Failed("server " + where + " answered HTTP " + std::to_string(t.status));
        RemoteConfigJsonResult parsed = ParseRemoteConfigJson(t.body);
        if (!parsed.ok) return Failed("malformed parameter set from " + where + ": " + parsed.error);
        WorkerResult r;
        r.kind = WorkerResult::Kind::Ok;
        r.values = std::move(parsed.values);
        r.ignored = std::move(parsed.ignored);
        return r;
    }
};

// Leaves worker_ null when the URL is empty or refused; Fetch then still completes, with a
// failure, through the poster.
HttpRemoteConfigService::HttpRemoteConfigService(Poster postToMainThread, HttpRemoteConfigOptions options)
    : core_(std::make_shared<Core>()) {
    core_->post = std::move(postToMainThread);
    core_->options = std::move(options);
    if (core_->options.url.empty()) {
        core_->Log(false, "Remote config is offline (no URL set)");
        return;
    }
    InitCurlOnce();
    core_->url = CheckUrl(core_->options.url);
    if (!core_->url.error.empty()) {
        // The URL itself is not logged: it may carry a token.
        core_->Log(true, "Remote config URL refused: " + core_->url.error);
        return;
    }
    worker_ = std::make_unique<Worker>(core_->options, core_->url.where, core_->post, core_);
}

HttpRemoteConfigService::~HttpRemoteConfigService() {
    worker_.reset();  // joins before the state it reports to goes away
}

void HttpRemoteConfigService::SetDefaults(std::map<std::string, int64_t> defaults) {
    core_->state.SetDefaults(std::move(defaults));
}

// Every path ends in one result for this id, posted here or by the worker, unless the service is
// destroyed first. The throttle window is checked now and not when the worker takes the job, so a
// fetch queued before a 429 is delivered is still sent.
void HttpRemoteConfigService::Fetch(FetchCallback onComplete) {
    core_->state.OnFetchStarted();
    const uint64_t id = core_->nextId++;
    core_->pending[id] = std::move(onComplete);
    // Tested before worker_, which is null in both of the first two cases, so that each gets its
    // own message.
    if (core_->options.url.empty()) {
        Core::PostResult(core_->post, core_, id, Failed("offline (no URL set)"));
    } else if (!worker_) {
        Core::PostResult(core_->post, core_, id, Failed("URL refused: " + core_->url.error));
    } else if (core_->state.IsThrottled(core_->Now())) {
        WorkerResult r;
        r.kind = WorkerResult::Kind::RefusedThrottled;
        Core::PostResult(core_->post, core_, id, std::move(r));
    } else {
        worker_->Enqueue(id);
    }
}

void HttpRemoteConfigService::Activate(ActivateCallback onComplete) {
    // At once (this is the main thread): an answer already waiting in the queue must see the
    // set in force when its completion runs. Only the completion goes through the queue.
    const bool activated = core_->state.Activate();
    std::weak_ptr<Core> weak = core_;
    // The result is captured by value, so a later Activate cannot change what this completion
    // reports.
    core_->post([weak, activated, onComplete = std::move(onComplete)] {
        if (!weak.lock()) return;
        if (onComplete) onComplete(activated);
    });
}

int64_t HttpRemoteConfigService::GetInt64(const std::string& name) const { return core_->state.GetInt64(name); }

FetchInfo HttpRemoteConfigService::GetFetchInfo() const { return core_->state.Info(); }

}  // namespace zt
