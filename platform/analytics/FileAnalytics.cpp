#include "platform/analytics/FileAnalytics.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace zt {
namespace {

// One event line. Text that is not valid UTF-8 is written with U+FFFD in place of each bad
// byte, so every line stays valid JSON whatever a saved key or object name holds.
void AppendEventLine(std::string& out, nlohmann::ordered_json& event) {
    const std::string line = event.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
    // The replacement character is written escaped, so a mended byte stands out in the file.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    size_t from = 0;
    for (size_t at; (at = line.find(kReplacement, from)) != std::string::npos; from = at + kReplacement.size()) {
        out.append(line, from, at - from);
        out += "\\ufffd";
    }
    out.append(line, from, std::string::npos);
    out += '\n';
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Wall-clock milliseconds. Where the system has a coarse clock (a few milliseconds of
// resolution, several times cheaper to read) it is used: the file keeps the events' order
// anyway, and the read happens on the sending thread for every event.
long long SystemMillis() {
#if defined(CLOCK_REALTIME_COARSE)
    timespec ts{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &ts) == 0)
        return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
#endif
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string FileAnalytics::FormatTimestamp(long long unixMillis) {
    using namespace std::chrono;
    constexpr long long kLast = 253402300799999LL;  // 9999-12-31T23:59:59.999
    const sys_time<milliseconds> tp{milliseconds{std::clamp(unixMillis, 0LL, kLast)}};
    const sys_days day = floor<days>(tp);
    const year_month_day ymd{day};
    const long long msOfDay = (tp - day).count();
    // Written by hand: this runs once per event on the writer, where printf was the cost.
    char text[] = "0000-00-00T00:00:00.000Z";
    const auto put = [&text](int at, long long value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10) text[i] = static_cast<char>('0' + value % 10);
    };
    put(0, static_cast<int>(ymd.year()), 4);
    put(5, static_cast<unsigned>(ymd.month()), 2);
    put(8, static_cast<unsigned>(ymd.day()), 2);
    put(11, msOfDay / 3'600'000, 2);
    put(14, msOfDay / 60'000 % 60, 2);
    put(17, msOfDay / 1'000 % 60, 2);
    put(20, msOfDay % 1'000, 3);
    return text;
}

FileAnalytics::FileAnalytics(std::string filePath, Clock clock, LogFn log)
    : path_(std::move(filePath)), clock_(std::move(clock)), log_(std::move(log)) {
    if (!clock_) clock_ = SystemMillis;
    if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    writer_ = std::thread([this] { WriterLoop(); });
}

FileAnalytics::~FileAnalytics() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
    if (file_) std::fclose(file_);
}

void FileAnalytics::LogEvent(const std::string& name) { Push(name, nullptr); }

void FileAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) { Push(name, &params); }

static_assert(sizeof(long long) == sizeof(double), "numbers are packed in one 8-byte slot");

// An event is packed as: time, name, parameter count, then per parameter its key, a type
// tag and the value. Texts are a length followed by their bytes.
void FileAnalytics::Push(const std::string& name, const AnalyticsParams* params) {
    const long long t = clock_();
    size_t size = sizeof t + sizeof(size_t) + name.size() + sizeof(size_t);
    if (params) {
        for (const auto& [key, value] : *params) {
            size += sizeof(size_t) + key.size() + 1;
            if (const auto* text = std::get_if<std::string>(&value)) size += sizeof(size_t) + text->size();
            else size += sizeof(long long);
        }
    }
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() + size > kMaxQueuedBytes) {
            ++lost_;
            lastError_ = "event queue full, events dropped";
            return;
        }
        const size_t start = queue_.size();
        queue_.resize(start + size);
        char* p = queue_.data() + start;
        const auto put = [&p](const void* bytes, size_t n) {
            std::memcpy(p, bytes, n);
            p += n;
        };
        const auto putText = [&](const std::string& text) {
            const size_t n = text.size();
            put(&n, sizeof n);
            put(text.data(), n);
        };
        put(&t, sizeof t);
        putText(name);
        const size_t count = params ? params->size() : 0;
        put(&count, sizeof count);
        for (size_t i = 0; i < count; ++i) {
            const auto& [key, value] = (*params)[i];
            putText(key);
            const char tag = static_cast<char>(value.index());
            put(&tag, 1);
            if (const auto* text = std::get_if<std::string>(&value)) putText(*text);
            else if (const auto* whole = std::get_if<long long>(&value)) put(whole, sizeof *whole);
            else put(&std::get<double>(value), sizeof(double));
        }
        ++queuedCount_;
        ++queued_;
        // One notify per idle period: while the writer is busy it picks the rest up itself.
        if (writerIdle_) {
            writerIdle_ = false;
            wake = true;
        }
    }
    if (wake) wake_.notify_one();
}

void FileAnalytics::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = queued_;
    if (processed_ >= target) return;
    ++flushWaiters_;
    wake_.notify_one();
    done_.wait(lock, [&] { return processed_ >= target; });
    --flushWaiters_;
}

std::string FileAnalytics::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

uint64_t FileAnalytics::LostCount() const {
    std::lock_guard lock(mutex_);
    return lost_;
}

void FileAnalytics::WriterLoop() {
    std::string batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        writerIdle_ = true;
        wake_.wait(lock, [&] { return stop_ || queuedCount_ > 0; });
        writerIdle_ = false;
        // Let a burst finish before taking it: the senders then rarely meet the writer
        // on the lock. Flush and shutdown cut the pause short.
        wake_.wait_for(lock, kGatherTime, [&] { return stop_ || flushWaiters_ > 0; });
        if (queuedCount_ == 0) break;  // stopping with nothing left
        batch.swap(queue_);            // the emptied batch keeps its capacity for the senders
        const uint64_t n = queuedCount_;
        queuedCount_ = 0;
        lock.unlock();
        WriteBatch(batch, n);
        batch.clear();
        lock.lock();
        processed_ += n;
        done_.notify_all();
    }
}

void FileAnalytics::Fail(const std::string& why, uint64_t lost) {
    {
        std::lock_guard lock(mutex_);
        lastError_ = why;
        lost_ += lost;
    }
    if (!failing_) log_("analytics: " + why + "; events are being dropped");
    failing_ = true;
}

void FileAnalytics::WriteBatch(const std::string& packed, uint64_t count) {
    if (!file_) {
        std::error_code ec;
        const std::filesystem::path target(path_);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
        // Read access only to look at the last byte: writes always append.
        file_ = std::fopen(path_.c_str(), "a+b");
        if (!file_) {
            const int err = errno;
            Fail("cannot open " + path_ + ": " + ErrnoText(err), count);
            return;
        }
        // A previous run that stopped mid-line must not glue its half line to ours.
        if (std::fseek(file_, -1, SEEK_END) == 0 && std::fgetc(file_) != '\n') needNewline_ = true;
        std::fseek(file_, 0, SEEK_END);  // stdio wants a seek between reading and writing
    }

    std::string out;
    out.reserve(packed.size() * 2 + 1);
    if (needNewline_) out += '\n';
    const char* p = packed.data();
    const auto get = [&p](void* bytes, size_t n) {
        std::memcpy(bytes, p, n);
        p += n;
    };
    const auto getText = [&]() {
        size_t n = 0;
        get(&n, sizeof n);
        std::string text(p, n);
        p += n;
        return text;
    };
    nlohmann::ordered_json event;
    for (uint64_t e = 0; e < count; ++e) {
        long long t = 0;
        get(&t, sizeof t);
        event = nlohmann::ordered_json::object();
        event["t"] = FormatTimestamp(t);
        event["event"] = getText();
        size_t params = 0;
        get(&params, sizeof params);
        if (params > 0) {
            auto& fields = event["params"] = nlohmann::ordered_json::object();
            for (size_t i = 0; i < params; ++i) {
                const std::string key = getText();
                char tag = 0;
                get(&tag, 1);
                if (tag == 0) {
                    fields[key] = getText();
                } else if (tag == 1) {
                    long long whole = 0;
                    get(&whole, sizeof whole);
                    fields[key] = whole;
                } else {
                    double d = 0;
                    get(&d, sizeof d);
                    fields[key] = d;  // NaN and infinities are written as null
                }
            }
        }
        AppendEventLine(out, event);
    }

    const size_t written = std::fwrite(out.data(), 1, out.size(), file_);
    const bool flushed = written == out.size() && std::fflush(file_) == 0;
    if (!flushed) {
        const int err = errno;
        // Part of the batch may have reached the file, but which part is unknown: count
        // it all as lost and start the next batch on a fresh line.
        Fail("cannot write " + path_ + ": " + ErrnoText(err), count);
        needNewline_ = true;
        std::fclose(file_);
        file_ = nullptr;  // reopened with the next batch
        return;
    }
    needNewline_ = false;
    if (failing_) {
        failing_ = false;
        log_("analytics: writing to " + path_ + " works again");
    }
}

}  // namespace zt
