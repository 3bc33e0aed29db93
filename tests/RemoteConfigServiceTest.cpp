/*
 * Tests the remote-config JSON parser, the HTTP client, the fake client and the built config
 * server program. Completions of Fetch and Activate are posted to a MainQueue and run only when
 * the test thread drains it; FetchNow and ActivateNow wrap that cycle. LoopbackServer plays
 * scripted raw answers from its own thread, while HttpFixture gives the client its queue, a clock
 * moved by hand and a log. The client's callbacks point into the fixture, so the fixture is
 * declared before the service and outlives it. A fetched value shows in GetInt64 only after an
 * activation.
 */
#include "platform/remote_config/FakeRemoteConfigService.hpp"
#include "platform/remote_config/HttpRemoteConfigService.hpp"
#include "platform/remote_config/RemoteConfigJson.hpp"
#include "platform/remote_config/RemoteConfigService.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.hpp"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so the child gets the
// test's own environment.
extern char** environ;

namespace zt {
namespace {

using namespace std::chrono_literals;

// The game's main-thread queue: posts from any thread, drained by the test thread.
class MainQueue {
public:
    // The returned function points back at this queue, so the queue must outlive every service and
    // worker that may still post.
    RemoteConfigService::Poster Poster() {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(fn));
            cv_.notify_all();
        };
    }
    // Counts what is waiting without running it, which lets a test see that answers have arrived
    // before it lets any completion happen.
    size_t Size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.size();
    }
    // Runs what is queued, on the calling thread.
    size_t Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The batch is taken out under the lock and run without it. A callback may post again,
            // as a completion that calls Activate can, and with the lock held that post would
            // deadlock. What is posted during a batch waits for the next Drain: if the first of
            // two callbacks posts a third, this call returns 2 and leaves one queued.
            batch.swap(queue_);
        }
        for (auto& fn : batch) fn();
        return batch.size();
    }
    // Drains until done() holds or the time runs out.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
        // One deadline covers the whole call, however many batches it takes. The condition is
        // tested between batches on the calling thread, so a change made elsewhere without a post
        // is noticed only at the next post.
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // The predicate covers a post made before the wait began as well as a spurious
                // wakeup. False means the queue was still empty at the deadline.
                if (!cv_.wait_until(lock, end, [this] { return !queue_.empty(); })) return false;
            }
            Drain();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::function<void()>> queue_;
};

// The outcome stays empty until the callback has run, which tells "not completed" from every real
// outcome. The thread id shows who ran the callback.
struct Completion {
    std::optional<FetchOutcome> outcome;
    std::thread::id thread;
};

// Starts a fetch and drains until its completion has run. With no completion inside RunUntil's 15
// s the result is empty, which equals no outcome, so the caller's comparison fails.
std::optional<FetchOutcome> FetchNow(RemoteConfigService& service, MainQueue& queue, Completion* out = nullptr) {
    Completion c;
    service.Fetch([&c](FetchOutcome o) {
        c.outcome = o;
        c.thread = std::this_thread::get_id();
    });
    queue.RunUntil([&] { return c.outcome.has_value(); });
    if (out) *out = c;
    return c.outcome;
}

// Gives back the flag passed to the callback: true when a newly fetched set came into force, false
// when there was nothing new. Empty means the callback never ran.
std::optional<bool> ActivateNow(RemoteConfigService& service, MainQueue& queue) {
    std::optional<bool> activated;
    service.Activate([&](bool a) { activated = a; });
    queue.RunUntil([&] { return activated.has_value(); });
    return activated;
}

// ---------------------------------------------------------------- JSON

TEST(RemoteConfigJsonTest, ParsesIntegerObjectsAndRefusesEverythingElse) {
    // For a refused body only the name, the text and `ok` matter; the two lists are compared for
    // accepted bodies alone.
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        std::map<std::string, int64_t> values;
        std::vector<std::string> ignoredNames;
    };
    const int64_t kMin = std::numeric_limits<int64_t>::min();
    const int64_t kMax = std::numeric_limits<int64_t>::max();
    // The first group is accepted: a well-formed value that is not an int64 costs only its own
    // name, and 1.0 and 1e3 count as non-integers because of how they are written. The second
    // group is malformed, and one fault refuses the whole body, even inside a value that would
    // have been ignored. The nul case passes its length, 9, because the text has 8 characters and
    // a plain C string would end before the nul.
    const std::vector<Case> cases = {
        {"empty object", "{}", true, {}, {}},
        {"whitespace everywhere", " \r\n\t{ \"A\" : 1 ,\n\"B\":-2 }\n", true, {{"A", 1}, {"B", -2}}, {}},
        {"zero and minus zero", R"({"A": 0, "B": -0})", true, {{"A", 0}, {"B", 0}}, {}},
        {"int64 limits", R"({"A": 9223372036854775807, "B": -9223372036854775808})", true, {{"A", kMax}, {"B", kMin}}, {}},
        {"just above int64", R"({"A": 9223372036854775808, "B": 4})", true, {{"B", 4}}, {"A"}},
        {"just below int64", R"({"A": -9223372036854775809})", true, {}, {"A"}},
        {"huge", R"({"A": 123456789012345678901234567890})", true, {}, {"A"}},
        {"floats ignored", R"({"A": 1.5, "B": 1.0, "C": 1e3, "D": -2E-1, "E": 7})", true, {{"E", 7}}, {"A", "B", "C", "D"}},
        {"other types ignored", R"({"A": "1", "B": true, "C": false, "D": null, "E": 3})", true, {{"E", 3}}, {"A", "B", "C", "D"}},
        {"nested ignored", R"({"A": {"x": [1, {"y": null}]}, "B": [], "C": 5})", true, {{"C", 5}}, {"A", "B"}},
        {"escaped name", R"({"Tutorial\u005fToggle": 1, "a\"b\\c": 2})", true, {{"Tutorial_Toggle", 1}, {"a\"b\\c", 2}}, {}},
        {"utf-8 and surrogate pair", "{\"caf\xC3\xA9\": 1, \"\\ud83d\\ude00\": 2}", true,
         {{"caf\xC3\xA9", 1}, {"\xF0\x9F\x98\x80", 2}}, {}},

        {"empty body", "", false, {}, {}},
        {"only spaces", "   ", false, {}, {}},
        {"array", "[1, 2]", false, {}, {}},
        {"bare number", "1", false, {}, {}},
        {"trailing garbage", R"({"A": 1} x)", false, {}, {}},
        {"two objects", R"({"A": 1}{})", false, {}, {}},
        {"trailing comma", R"({"A": 1,})", false, {}, {}},
        {"missing colon", R"({"A" 1})", false, {}, {}},
        {"unquoted name", "{A: 1}", false, {}, {}},
        {"single quotes", "{'A': 1}", false, {}, {}},
        {"unterminated", R"({"A": 1)", false, {}, {}},
        {"unterminated string", R"({"A)", false, {}, {}},
        {"leading zero", R"({"A": 01})", false, {}, {}},
        {"plus sign", R"({"A": +1})", false, {}, {}},
        {"lone minus", R"({"A": -})", false, {}, {}},
        {"dot without digits", R"({"A": 1.})", false, {}, {}},
        {"bad literal", R"({"A": tru})", false, {}, {}},
        {"bad value inside an ignored nest", R"({"A": [1,,2]})", false, {}, {}},
        {"duplicate name", R"({"A": 1, "A": 2})", false, {}, {}},
        {"control character in name", std::string("{\"A\x01\": 1}"), false, {}, {}},
        {"bad escape", R"({"\q": 1})", false, {}, {}},
        {"lone surrogate", R"({"\ud800": 1})", false, {}, {}},
        {"invalid utf-8", "{\"\xFF\": 1}", false, {}, {}},
        {"overlong utf-8", "{\"\xC0\xAF\": 1}", false, {}, {}},
        {"byte order mark", "\xEF\xBB\xBF{}", false, {}, {}},
        {"nul inside", std::string("{\"A\": 1}\0", 9), false, {}, {}},
        {"too deep", "{\"A\": " + std::string(100, '[') + std::string(100, ']') + "}", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfigJsonResult r = ParseRemoteConfigJson(c.body);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty());
            // Several refused bodies, such as the one with a duplicate name, start with a good
            // entry. It must not come back as a half-read result.
            EXPECT_TRUE(r.values.empty());
            continue;
        }
        EXPECT_EQ(r.values, c.values);
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(r.ignored.size(), c.ignoredNames.size());
        for (size_t i = 0; i < r.ignored.size(); ++i) {
            // A search limited to position 0 is a starts-with test. Each note must begin with the
            // parameter's name, a colon and a space; the wording after that is left open.
            EXPECT_EQ(r.ignored[i].rfind(c.ignoredNames[i] + ": ", 0), 0u) << r.ignored[i];
        }
    }
}

TEST(RemoteConfigJsonTest, NestingJustInsideTheLimitIsIgnoredNotRefused) {
    // 63 arrays inside the one object make 64 open levels at the deepest point. The "too deep"
    // case above opens 101.
    std::string body = "{\"A\": " + std::string(63, '[') + std::string(63, ']') + ", \"B\": 1}";
    RemoteConfigJsonResult r = ParseRemoteConfigJson(body);
    ASSERT_TRUE(r.ok) << r.error;
    // B comes after the nest, so finding it shows that the parser skipped exactly the nested value
    // and carried on at the right place.
    EXPECT_EQ(r.values, (std::map<std::string, int64_t>{{"B", 1}}));
    EXPECT_EQ(r.ignored.size(), 1u);
}

// ---------------------------------------------------------------- in-test loopback server

// Accepts connections one at a time, records each request head and answers
// with whatever the script returns for it.
class LoopbackServer {
public:
    struct Reply {
        std::string raw;        // bytes to send
        bool holdOpen = false;  // keep the connection open afterwards (until the server stops)
    };
    using Script = std::function<Reply(int index, const std::string& request)>;

    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns; the connection waits in the backlog until Run accepts it.
    explicit LoopbackServer(Script script) : script_(std::move(script)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so parallel tests do not collide. The chosen
        // number is read back below.
        a.sin_port = 0;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listener_, 8), 0);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag ends Run, the join waits for it, and only then are the held
        // connections closed. That list has no lock and belongs to the thread until the join.
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listener_);
    }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Requests() const { return requests_; }
    // Returns a copy, since the server thread may be adding to the list. An index not reached yet
    // gives an empty string.
    std::string Request(int i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return i < static_cast<int>(heads_.size()) ? heads_[static_cast<size_t>(i)] : std::string();
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // Waiting at most 20 ms at a time lets the loop see the stop flag soon after it is
            // set. A blocking accept would leave the destructor stuck in its join.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            std::string head;
            char buf[4096];
            // A blank line ends the request head. It may arrive in pieces, so the search covers
            // everything received so far. No body is read, as a GET here carries none.
            while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                // The client closed or the read failed. What came so far is still recorded and
                // answered like a whole request, so it also uses up an index.
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            int index;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                heads_.push_back(head);
                index = static_cast<int>(heads_.size()) - 1;
            }
            // Counted before the answer is sent, so a test that has its completion reads a count
            // that includes that request.
            ++requests_;
            // The script runs on the server thread with the lock released. Whatever it captures
            // must outlive the server, and anything shared with the test thread needs its own
            // synchronisation.
            Reply reply = script_(index, head);
            size_t sent = 0;
            while (sent < reply.raw.size()) {
                // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL matters when
                // the client hangs up early, for instance on a body that is too large: the write
                // then returns an error, where SIGPIPE would end the test program.
                ssize_t n = ::send(c, reply.raw.data() + sent, reply.raw.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            // Closing would itself mark the end of the answer. Kept open, the connection makes the
            // client decide from the length, the chunks, the status, its size cap or its timeout.
            if (reply.holdOpen) {
                held_.push_back(c);
            } else {
                ::close(c);
            }
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    // Guards the request heads, which the server thread writes and the test thread reads.
    std::mutex mutex_;
    std::vector<std::string> heads_;
    std::vector<int> held_;
    std::thread thread_;
};

// The length is counted in bytes from the body, so the client can tell where the answer ends even
// while the connection stays open.
std::string Http200(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// A service wired to a stepped clock and a captured log.
struct HttpFixture {
    MainQueue queue;
    // Stands still until a test changes it, so expected times can be compared exactly. It is far
    // from 0, the value FetchInfo holds for a time that was never set.
    int64_t nowMs = 1'700'000'000'000;
    std::vector<std::string> log;

    // Both callbacks point at this fixture, so it must stay where it is for as long as the service
    // lives. The clock is read at each call, so a later change to `nowMs` reaches a service
    // already running.
    HttpRemoteConfigOptions Options(const std::string& url, int timeoutMs = 5000) {
        HttpRemoteConfigOptions o;
        o.url = url;
        o.timeoutMs = timeoutMs;
        o.nowMs = [this] { return nowMs; };
        o.log = [this](bool, const std::string& line) { log.push_back(line); };
        return o;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : log) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

// The game fetches twice at start and activates at each success, so the second completion
// applies the first's set. Both answers may be queued before the first completion runs; the
// activation must not then land after the second completion.
TEST(HttpRemoteConfigServiceTest, AnActivationIsInForceForTheNextCompletionEvenWhenBothAnswersWait) {
    // The default is 0 and every answer carries 1, so a 1 seen by the second completion can only
    // come from the activation made in the first.
    LoopbackServer server([](int, const std::string&) { return LoopbackServer::Reply{Http200(R"({"First_Character": 1})")}; });
    HttpFixture f;
    HttpRemoteConfigService service(f.queue.Poster(), f.Options(server.Url()));
    service.SetDefaults({{"First_Character", 0}});
    std::optional<int64_t> seenBySecond;
    service.Fetch([&](FetchOutcome) { service.Activate(nullptr); });
    service.Fetch([&](FetchOutcome) { seenBySecond = service.GetInt64("First_Character"); });
    // Waits up to 10 s, 2000 steps of 5 ms, without draining. Draining here could run the first
    // completion before the second answer is in, and the case under test would not arise.
    for (int i = 0; i < 2000 && f.queue.Size() < 2; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(f.queue.Size(), 2u) << "both answers should be waiting";
    // Both completions run in this one batch. Anything the first one's Activate posts lands in the
    // next batch, after the second completion, so the new set has to be in force without waiting
    // for that post.
    f.queue.Drain();
    ASSERT_TRUE(seenBySecond.has_value());
    EXPECT_EQ(*seenBySecond, 1);
}

TEST(HttpRemoteConfigServiceTest, FetchedParametersAppearOnlyAfterActivation) {
    LoopbackServer server([](int, const std::string&) {
        // Four cases in one body: two registered integers, a name with no default, and a
        // registered name with a fraction. A fourth registered parameter, Default_Background, is
        // left out on purpose.
        return LoopbackServer::Reply{Http200(R"({"Tutorial_Toggle": 0, "First_Character": 1, "Surprise": 5, "Ads_Inter_Delay": 2.5})")};
    });
    HttpFixture f;
    // The path has a query, and the request line checked below must carry it to the server
    // unchanged.
    HttpRemoteConfigService service(f.queue.Poster(), f.Options(server.Url("/params.json?v=2")));
    service.SetDefaults({{"Tutorial_Toggle", 1}, {"First_Character", 0}, {"Default_Background", 3}, {"Ads_Inter_Delay", 30}});
    EXPECT_EQ(service.GetFetchInfo().lastFetchStatus, LastFetchStatus::NoFetchYet);

    Completion c;
    ASSERT_EQ(FetchNow(service, f.queue, &c), FetchOutcome::Success);
    EXPECT_EQ(c.thread, std::this_thread::get_id());  // delivered through the queue, not on the worker
    EXPECT_EQ(server.Request(0).rfind("GET /params.json?v=2 HTTP/1.1\r\n", 0), 0u) << server.Request(0);
    EXPECT_NE(server.Request(0).find("\r\nHost: 127.0.0.1:"), std::string::npos);

    FetchInfo info = service.GetFetchInfo();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info.lastSuccessfulFetchTimeMs, f.nowMs);
    EXPECT_EQ(service.GetInt64("Tutorial_Toggle"), 1);  // not active yet
    EXPECT_EQ(service.GetInt64("First_Character"), 0);

    // The fetch only stored the set. This call puts it in force, and the getters change from here
    // on.
    EXPECT_EQ(ActivateNow(service, f.queue), true);
    EXPECT_EQ(service.GetInt64("Tutorial_Toggle"), 0);
    EXPECT_EQ(service.GetInt64("First_Character"), 1);
    EXPECT_EQ(service.GetInt64("Default_Background"), 3);  // not sent: default
    EXPECT_EQ(service.GetInt64("Ads_Inter_Delay"), 30);    // not an integer: ignored, default stays
    EXPECT_EQ(service.GetInt64("Surprise"), 0);            // not a registered parameter
    EXPECT_TRUE(f.Logged("Surprise"));
    EXPECT_TRUE(f.Logged("Ads_Inter_Delay"));

    // The set was used up by the first activation. A second one reports false and leaves the
    // active values as they were.
    EXPECT_EQ(ActivateNow(service, f.queue), false);  // nothing new
    EXPECT_EQ(service.GetInt64("First_Character"), 1);
}

TEST(HttpRemoteConfigServiceTest, ThrottleRefusesFetchesUntilItsEnd) {
    // Only the first request is throttled. If the client did ask during the wait it would get a
    // 200, and both the outcome and the request count below would show it.
    LoopbackServer server([](int index, const std::string&) {
        if (index == 0) return LoopbackServer::Reply{"HTTP/1.1 429 Too Many Requests\r\nRetry-After: 120\r\nContent-Length: 0\r\n\r\n"};
        return LoopbackServer::Reply{Http200(R"({"DailyType": 2})")};
    });
    HttpFixture f;
    HttpRemoteConfigService service(f.queue.Poster(), f.Options(server.Url()));
    service.SetDefaults({{"DailyType", 0}});
    const int64_t start = f.nowMs;

    ASSERT_EQ(FetchNow(service, f.queue), FetchOutcome::Throttled);
    FetchInfo info = service.GetFetchInfo();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Throttled);
    // Retry-After is in seconds and the clock in milliseconds: 120 becomes 120,000 past the time
    // of the answer.
    EXPECT_EQ(info.throttleEndTimeMs, start + 120'000);
    EXPECT_EQ(info.lastSuccessfulFetchTimeMs, 0);

    // One millisecond before the end the client still refuses by itself. The end time must not
    // move, or repeated tries would push it further away.
    f.nowMs = start + 119'999;
    ASSERT_EQ(FetchNow(service, f.queue), FetchOutcome::Throttled);
    EXPECT_EQ(server.Requests(), 1);  // refused without asking the server
    EXPECT_EQ(service.GetFetchInfo().throttleEndTimeMs, start + 120'000);

    // The end is exclusive: at exactly 120,000 ms a request goes out again.
    f.nowMs = start + 120'000;
    ASSERT_EQ(FetchNow(service, f.queue), FetchOutcome::Success);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(ActivateNow(service, f.queue), true);
    EXPECT_EQ(service.GetInt64("DailyType"), 2);
}

TEST(HttpRemoteConfigServiceTest, OutcomeOfEachKindOfAnswer) {
    // The raw text is sent byte for byte, so a case controls the status line, the headers and
    // where the answer breaks off.
    struct Case {
        const char* name;
        std::string raw;
        bool holdOpen;
        FetchOutcome want;
        int64_t wantA;              // after activation, when Success
        int64_t wantThrottleSecs;   // when Throttled
    };
    // 71,680 spaces. JSON allows blanks after the object, so the body using them is valid text and
    // only its size can get it refused.
    const std::string big(70 * 1024, ' ');
    // The chunked body arrives as 3 bytes and then 5, which join to {"A": 9}. A 429 with no delay
    // in seconds falls back to the 45 set below, and an absurd one is cut to 86,400 s, one day.
    // The short body promises 50 bytes and delivers 8. Of the conflicting lengths 8 is the true
    // one, yet the pair is refused. Cases that stay open must be settled without waiting for the
    // connection to close.
    const std::vector<Case> cases = {
        {"content-length, connection kept open", Http200(R"({"A": 7})"), true, FetchOutcome::Success, 7, 0},
        {"body to end of connection", "HTTP/1.1 200 OK\r\n\r\n{\"A\": 8}", false, FetchOutcome::Success, 8, 0},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n{\"A\r\n5\r\n\": 9}\r\n0\r\n\r\n", true,
         FetchOutcome::Success, 9, 0},
        {"HTTP/1.0 and spaced body", "HTTP/1.0 200 OK\r\n\r\n \n{\"A\" : -3}\n", false, FetchOutcome::Success, -3, 0},
        {"malformed body", Http200(R"({"A": 1,})"), false, FetchOutcome::Failure, 0, 0},
        {"array body", Http200("[1]"), false, FetchOutcome::Failure, 0, 0},
        {"empty body", Http200(""), false, FetchOutcome::Failure, 0, 0},
        {"server error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", false, FetchOutcome::Failure, 0, 0},
        {"not found", "HTTP/1.1 404 Not Found\r\n\r\n", true, FetchOutcome::Failure, 0, 0},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n\r\n", false, FetchOutcome::Failure, 0, 0},
        {"429 without Retry-After", "HTTP/1.1 429 Too Many Requests\r\n\r\n", false, FetchOutcome::Throttled, 0, 45},
        {"429 with a date", "HTTP/1.1 429 Too Many Requests\r\nRetry-After: Wed, 21 Oct 2015 07:28:00 GMT\r\n\r\n", false,
         FetchOutcome::Throttled, 0, 45},
        {"429 absurdly long", "HTTP/1.1 429 Too Many Requests\r\nretry-after: 99999999999999999999\r\n\r\n", false,
         FetchOutcome::Throttled, 0, 86400},
        {"not HTTP", "hello there\r\n\r\n", false, FetchOutcome::Failure, 0, 0},
        {"closed without a word", "", false, FetchOutcome::Failure, 0, 0},
        {"closed inside the head", "HTTP/1.1 200 OK\r\nContent-", false, FetchOutcome::Failure, 0, 0},
        {"short body then close", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n{\"A\": 1}", false, FetchOutcome::Failure, 0, 0},
        {"declared body over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 70000\r\n\r\n", true, FetchOutcome::Failure, 0, 0},
        {"streamed body over the cap", "HTTP/1.1 200 OK\r\n\r\n{\"A\": 1}" + big, true, FetchOutcome::Failure, 0, 0},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true, FetchOutcome::Failure, 0, 0},
        {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 8\r\nContent-Length: 9\r\n\r\n{\"A\": 1}", false,
         FetchOutcome::Failure, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](int, const std::string&) { return LoopbackServer::Reply{c.raw, c.holdOpen}; });
        HttpFixture f;
        // Shorter than the 15 s that FetchNow waits, so a client that hangs until its own timeout
        // still reports Failure and does not leave the outcome empty.
        HttpRemoteConfigOptions o = f.Options(server.Url(), 10000);
        o.defaultRetryAfterSeconds = 45;
        HttpRemoteConfigService service(f.queue.Poster(), o);
        // No answer sends 100, so reading it back after a refusal shows that nothing from the body
        // got through.
        service.SetDefaults({{"A", 100}});
        ASSERT_EQ(FetchNow(service, f.queue), c.want);
        FetchInfo info = service.GetFetchInfo();
        if (c.want == FetchOutcome::Success) {
            EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
            EXPECT_EQ(ActivateNow(service, f.queue), true);
            EXPECT_EQ(service.GetInt64("A"), c.wantA);
        } else if (c.want == FetchOutcome::Throttled) {
            EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Throttled);
            // For example 45 s gives the fixed clock plus 45,000 ms, and the capped case plus
            // 86,400,000 ms.
            EXPECT_EQ(info.throttleEndTimeMs, f.nowMs + c.wantThrottleSecs * 1000);
        } else {
            EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
            EXPECT_EQ(info.throttleEndTimeMs, 0);
            // After a failed fetch there is nothing to activate, not even a part of a body that
            // began well.
            EXPECT_EQ(ActivateNow(service, f.queue), false);
            EXPECT_EQ(service.GetInt64("A"), 100);
            // The log may be empty when this check fails, and back() on an empty vector is
            // undefined, hence the test before it.
            EXPECT_TRUE(f.Logged("fetch failed")) << (f.log.empty() ? "" : f.log.back());
        }
    }
}

TEST(HttpRemoteConfigServiceTest, NetworkFailuresAreReportedAsFailedFetches) {
    HttpFixture f;
    {
        // A port nobody listens on.
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0 from the zeroed struct, so the system picks one. Its number is read
        // back and the socket closed, which leaves an address where a connection is refused.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        HttpRemoteConfigService service(f.queue.Poster(),
                                        f.Options("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/"));
        EXPECT_EQ(FetchNow(service, f.queue), FetchOutcome::Failure);
        EXPECT_EQ(service.GetFetchInfo().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_TRUE(f.Logged("cannot connect"));
    }
    {
        // Accepts, then says nothing.
        LoopbackServer server([](int, const std::string&) { return LoopbackServer::Reply{"", true}; });
        // The server takes the request and stays silent with the connection open, so only this 300
        // ms limit can end the fetch.
        HttpRemoteConfigService service(f.queue.Poster(), f.Options(server.Url(), 300));
        EXPECT_EQ(FetchNow(service, f.queue), FetchOutcome::Failure);
        EXPECT_TRUE(f.Logged("timed out"));
    }
}

TEST(HttpRemoteConfigServiceTest, OfflineAndRefusedUrlsFailThroughTheQueue) {
    // Neither url can lead to a request: one is empty, the other has a scheme the client does not
    // support. The failure must still arrive the way a network failure does.
    for (const char* url : {"", "ftp://127.0.0.1:1/params.json?token=SECRET"}) {
        SCOPED_TRACE(url);
        HttpFixture f;
        HttpRemoteConfigService service(f.queue.Poster(), f.Options(url));
        service.SetDefaults({{"A", 4}});
        std::optional<FetchOutcome> outcome;
        service.Fetch([&](FetchOutcome o) { outcome = o; });
        EXPECT_FALSE(outcome.has_value());  // never inline
        // The failure is already queued when Fetch returns, and the status stays Pending until the
        // test thread runs it. Callers can therefore rely on their callback never running inside
        // Fetch.
        EXPECT_EQ(f.queue.Size(), 1u);
        EXPECT_EQ(service.GetFetchInfo().lastFetchStatus, LastFetchStatus::Pending);
        f.queue.Drain();
        EXPECT_EQ(outcome, FetchOutcome::Failure);
        EXPECT_EQ(service.GetFetchInfo().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(service.GetInt64("A"), 4);
        // The query part of a url must stay out of the log, including the line that reports the
        // refusal.
        for (const auto& line : f.log) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
    HttpFixture f;
    HttpRemoteConfigService service(f.queue.Poster(), f.Options("ftp://127.0.0.1/"));
    // No fetch was made here: the scheme is reported when the service is constructed.
    EXPECT_TRUE(f.Logged("unsupported scheme \"ftp\""));
}

TEST(HttpRemoteConfigServiceTest, TwoFetchesInARowCompleteInOrder) {
    LoopbackServer server([](int index, const std::string&) {
        // The first answer carries 1 and the second 2, so the value read shows which answer is
        // active.
        return LoopbackServer::Reply{Http200("{\"A\": " + std::to_string(index + 1) + "}")};
    });
    HttpFixture f;
    // By name: localhost may resolve to ::1 first, where nobody listens, then to 127.0.0.1.
    std::string url = server.Url();
    url.replace(url.find("127.0.0.1"), 9, "localhost");
    HttpRemoteConfigService service(f.queue.Poster(), f.Options(url));
    service.SetDefaults({{"A", 0}});
    std::vector<int64_t> seenAtCompletion;
    auto onComplete = [&](FetchOutcome o) {
        EXPECT_EQ(o, FetchOutcome::Success);
        // The game's pattern: read the active set, then activate what this fetch brought.
        seenAtCompletion.push_back(service.GetInt64("A"));
        EXPECT_EQ(service.GetFetchInfo().lastFetchStatus, LastFetchStatus::Success);
        service.Activate(nullptr);
    };
    service.Fetch(onComplete);
    service.Fetch(onComplete);
    // Waits for the queue to be empty as well as for both completions, so work posted by the
    // activations has been run before the final value is read.
    ASSERT_TRUE(f.queue.RunUntil([&] { return seenAtCompletion.size() == 2 && f.queue.Size() == 0; }));
    f.queue.Drain();
    // The first completion sees the defaults; whether the second already sees the first
    // activation depends on which the main thread drained first. The last word is the
    // second answer's.
    ASSERT_EQ(seenAtCompletion.size(), 2u);
    EXPECT_EQ(seenAtCompletion[0], 0);
    EXPECT_TRUE(seenAtCompletion[1] == 0 || seenAtCompletion[1] == 1) << seenAtCompletion[1];
    // The second completion activates the second answer, so 2 must win however the first
    // activation was timed.
    EXPECT_EQ(service.GetInt64("A"), 2);
}

TEST(HttpRemoteConfigServiceTest, DestroyingWithAFetchInFlightDropsItsCompletion) {
    std::atomic<bool> asked{false};
    // The flag is atomic because the script sets it on the server thread while the test thread
    // polls it.
    LoopbackServer server([&](int, const std::string&) {
        asked = true;
        return LoopbackServer::Reply{"", true};  // never answers
    });
    HttpFixture f;
    bool called = false;
    // Held by pointer so the test can destroy the service in the middle of a fetch, while the
    // queue and the server live on.
    auto service = std::make_unique<HttpRemoteConfigService>(f.queue.Poster(), f.Options(server.Url(), 60000));
    service->Fetch([&](FetchOutcome) { called = true; });
    service->Activate([&](bool) { called = true; });
    // Waits up to 5 s for the request to reach the server. Before that the worker might not have
    // started, and destroying the service would prove less.
    for (int i = 0; i < 1000 && !asked; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(asked);
    auto before = std::chrono::steady_clock::now();
    service.reset();
    // The worker is woken, not waited out (the request timeout is a minute).
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    // Whatever was posted before the service went away runs now. It has to notice that its owner
    // is gone and call neither callback.
    f.queue.Drain();
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------- the real server program

class ConfigServerProcess {
public:
    ConfigServerProcess(const std::vector<std::string>& args) {
        // out[0] is the end the test reads and out[1] the end the child writes. If no pipe can be
        // made, the constructor stops with both the process id and the descriptor at -1.
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the pipe, standard error is discarded and the
        // reading end is closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all = {Path()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of `all`, which must not change until the spawn
        // returns. The null entry marks the end of the list.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns an error number and may leave the id unset, so -1 is stored to keep
        // the destructor from signalling some other process.
        if (posix_spawn(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The test's own copy of the writing end is closed by now. Once the child exits no writer
        // is left, and FirstLine sees the end of the stream at once.
        out_ = out[0];
    }
    ~ConfigServerProcess() {
        // Kills and reaps the child unless Finish has already reaped it. After that the system may
        // reuse the id, and a signal could hit an unrelated process.
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    static std::string Path() { return std::string(ZT_BUILD_DIR) + "/zoomtail-config-server"; }
    // Checks that the program exists and may be executed, so the tests can be skipped where it was
    // not built.
    static bool Available() { return ::access(Path().c_str(), X_OK) == 0; }

    // First stdout line, or empty if none arrives in time.
    std::string FirstLine() {
        std::string line;
        auto end = std::chrono::steady_clock::now() + 10s;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            // Short waits let the loop check its 10 s limit even when the child prints nothing.
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        // Anything read past the first line is dropped. With no line break found, the text that
        // did arrive is returned as it is, empty if there was none.
        return line.substr(0, line.find('\n'));
    }
    // Exit status, after an optional signal; -1 if it does not exit within 10 s.
    int Finish(int signal = 0) {
        if (signal) ::kill(pid_, signal);
        // 1000 polls of 10 ms make the 10 s. WNOHANG returns at once while the child still runs.
        // On -1 the child is not marked as reaped, so the destructor kills it.
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                // A death by signal becomes 128 plus its number, as shells report it: SIGTERM, 15,
                // gives 143. A server that was merely killed is thus never mistaken for one that
                // handled the signal and returned 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
};

class ConfigServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a build without the server
        // program reports a skip and no failure.
        if (!ConfigServerProcess::Available()) GTEST_SKIP() << "not built: " << ConfigServerProcess::Path();
        ASSERT_FALSE(folder_.Path().empty());
        dir_ = folder_.Path();
        file_ = dir_ + "/params.json";
    }
    void Write(const std::string& content) { std::ofstream(file_, std::ios::binary | std::ios::trunc) << content; }
    // Takes what follows the banner's prefix. A line without it, including an empty one, gives an
    // empty string.
    static std::string UrlFrom(const std::string& line) {
        const std::string prefix = "listening on ";
        return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
    }
    test::TempFolder folder_{"zt-config-server"};
    std::string dir_, file_;
};

TEST_F(ConfigServerTest, ServesTheFileAsItIsNowAndStopsOnSignal) {
    Write(R"({"UnlockFeatureFlow": 1})");
    // Port 0 leaves the choice to the system, and the banner reports the result. The 300 ms read
    // timeout is what later frees the server from the silent client.
    ConfigServerProcess server({"--file", file_, "--port", "0", "--read-timeout-ms", "300"});
    std::string line = server.FirstLine();
    ASSERT_EQ(line.rfind("listening on http://127.0.0.1:", 0), 0u) << line;
    // The line must go on after the colon, as the port is cut from there further down.
    ASSERT_NE(UrlFrom(line).back(), ':');

    HttpFixture f;
    HttpRemoteConfigService service(f.queue.Poster(), f.Options(UrlFrom(line)));
    service.SetDefaults({{"UnlockFeatureFlow", 0}});
    ASSERT_EQ(FetchNow(service, f.queue), FetchOutcome::Success);
    ActivateNow(service, f.queue);
    EXPECT_EQ(service.GetInt64("UnlockFeatureFlow"), 1);

    // A client that connects and stalls is dropped; the next fetch still gets through.
    int stalled = ::socket(AF_INET, SOCK_STREAM, 0);
    std::string url = UrlFrom(line);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));
    // Connected before the next fetch and sending nothing, so this client is ahead of the fetch at
    // the server.
    ASSERT_EQ(::connect(stalled, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

    Write(R"({"UnlockFeatureFlow": 2})");  // a designer's edit
    // Passes only if the stalled client is dropped within the fetch's own 5 s timeout. The new
    // value also shows that the file is read again after the edit.
    ASSERT_EQ(FetchNow(service, f.queue), FetchOutcome::Success);
    ActivateNow(service, f.queue);
    EXPECT_EQ(service.GetInt64("UnlockFeatureFlow"), 2);
    ::close(stalled);

    Write(R"({"UnlockFeatureFlow": 3,})");  // served as written; the client refuses it
    EXPECT_EQ(FetchNow(service, f.queue), FetchOutcome::Failure);

    // Exit status 0 shows that the server shut itself down; ended by the signal it would give 143.
    EXPECT_EQ(server.Finish(SIGTERM), 0);
}

TEST_F(ConfigServerTest, ThrottleOnceAnswersTheFirstRequestWith429) {
    Write(R"({"PVE_UI_Type": 1})");
    ConfigServerProcess server({"--file", file_, "--port", "0", "--throttle-once", "7"});
    std::string url = UrlFrom(server.FirstLine());
    ASSERT_FALSE(url.empty());
    HttpFixture f;
    HttpRemoteConfigService service(f.queue.Poster(), f.Options(url));
    service.SetDefaults({{"PVE_UI_Type", 0}});
    ASSERT_EQ(FetchNow(service, f.queue), FetchOutcome::Throttled);
    // The server's 7 reaches the client as Retry-After in seconds, so the end is 7,000 ms past the
    // fixed clock. Moving the clock by the same amount lands exactly on the end, where fetching is
    // allowed again.
    EXPECT_EQ(service.GetFetchInfo().throttleEndTimeMs, f.nowMs + 7000);
    f.nowMs += 7000;
    ASSERT_EQ(FetchNow(service, f.queue), FetchOutcome::Success);
    EXPECT_EQ(server.Finish(SIGINT), 0);
}

TEST_F(ConfigServerTest, RefusesBadSetups) {
    Write("{}");
    // Each bad setup must end by itself with status 2: an address beyond loopback, a host name in
    // place of an address, no file, and a port above 65535. A server that started anyway would run
    // until Finish gives up with -1, and the temporary's destructor would then kill it.
    EXPECT_EQ(ConfigServerProcess({"--file", file_, "--port", "0", "--bind", "0.0.0.0"}).Finish(), 2);
    EXPECT_EQ(ConfigServerProcess({"--file", file_, "--port", "0", "--bind", "localhost"}).Finish(), 2);
    EXPECT_EQ(ConfigServerProcess({"--port", "0"}).Finish(), 2);
    EXPECT_EQ(ConfigServerProcess({"--file", file_, "--port", "70000"}).Finish(), 2);
}

// ---------------------------------------------------------------- fake

TEST(FakeRemoteConfigServiceTest, CompletesOnTheNextDrainAndActivatesRemoteValues) {
    MainQueue queue;
    FakeRemoteConfigService fake(queue.Poster());
    fake.SetDefaults({{"First_Character", 0}, {"DailyType", 1}});
    // The fake has no clock of its own; this number comes back as the time of the successful
    // fetch.
    fake.SetNowMs(5000);
    std::vector<FetchOutcome> outcomes;
    fake.Fetch([&](FetchOutcome o) { outcomes.push_back(o); });
    fake.SetRemoteValue("First_Character", 1);  // still in time: read at completion
    fake.SetRemoteValue("Unregistered", 9);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(fake.GetFetchInfo().lastFetchStatus, LastFetchStatus::Pending);
    queue.Drain();
    ASSERT_EQ(outcomes, std::vector<FetchOutcome>{FetchOutcome::Success});
    EXPECT_EQ(fake.GetFetchInfo().lastSuccessfulFetchTimeMs, 5000);
    // Fetched but not yet activated, so the default still answers, as with the HTTP client.
    EXPECT_EQ(fake.GetInt64("First_Character"), 0);

    std::optional<bool> activated;
    fake.Activate([&](bool a) { activated = a; });
    // Like Fetch, Activate must not call back inline; the flag arrives with the next drain.
    EXPECT_FALSE(activated.has_value());
    queue.Drain();
    EXPECT_EQ(activated, true);
    EXPECT_EQ(fake.GetInt64("First_Character"), 1);
    EXPECT_EQ(fake.GetInt64("DailyType"), 1);
    // A remote value without a registered default is never exposed, and reading it gives 0.
    EXPECT_EQ(fake.GetInt64("Unregistered"), 0);
    EXPECT_EQ(fake.FetchCount(), 1);
    EXPECT_EQ(fake.ActivateCount(), 1);

    // A later fetch in flight does not turn a completed status back to pending.
    fake.Fetch(nullptr);
    EXPECT_EQ(fake.GetFetchInfo().lastFetchStatus, LastFetchStatus::Success);
    // Runs the last completion, which has no callback, while the fake still exists.
    queue.Drain();
}

TEST(FakeRemoteConfigServiceTest, ScriptedFailuresOfflineAndThrottle) {
    MainQueue queue;
    FakeRemoteConfigService fake(queue.Poster());
    fake.SetDefaults({{"A", 1}});
    fake.SetRemoteValue("A", 2);
    std::vector<FetchOutcome> outcomes;
    // Each call drains once, and the completion has to be in that batch; otherwise back() would
    // give the previous outcome, or have nothing to read on the first call.
    auto fetch = [&] {
        fake.Fetch([&](FetchOutcome o) { outcomes.push_back(o); });
        queue.Drain();
        return outcomes.back();
    };

    // The count is used up by the next two fetches, and the third succeeds with no reset.
    fake.FailNextFetches(2);
    EXPECT_EQ(fetch(), FetchOutcome::Failure);
    EXPECT_EQ(fake.GetFetchInfo().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(fetch(), FetchOutcome::Failure);
    EXPECT_EQ(fetch(), FetchOutcome::Success);

    fake.SetOffline(true);
    EXPECT_EQ(fetch(), FetchOutcome::Failure);
    fake.SetOffline(false);

    fake.SetNowMs(1000);
    fake.SetThrottledUntil(4000);
    EXPECT_EQ(fetch(), FetchOutcome::Throttled);
    EXPECT_EQ(fake.GetFetchInfo().lastFetchStatus, LastFetchStatus::Throttled);
    EXPECT_EQ(fake.GetFetchInfo().throttleEndTimeMs, 4000);
    // Same boundary as the HTTP client: at the end time itself the fetch goes through.
    fake.SetNowMs(4000);
    EXPECT_EQ(fetch(), FetchOutcome::Success);
    EXPECT_EQ(fake.GetInt64("A"), 1);  // fetched, never activated

    // Completions still queued when the service goes away are dropped.
    bool called = false;
    {
        // The queue outlives this inner service, so its two completions are still waiting when it
        // is destroyed.
        FakeRemoteConfigService gone(queue.Poster());
        gone.Fetch([&](FetchOutcome) { called = true; });
        gone.Activate([&](bool) { called = true; });
    }
    // Both entries are still in the queue and do run, hence 2, but they must find the service gone
    // and leave the callbacks alone.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zt
