#include "platform/analytics/FileAnalytics.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace zt {
namespace {

void AppendHex4(std::string& out, unsigned v) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xF];
}

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t len = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// A JSON string literal. Bytes that are not valid UTF-8 become U+FFFD so every line
// stays valid JSON whatever a saved key or object name contains.
void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        // Copy a run of plain ASCII in one go.
        size_t run = i;
        while (run < s.size()) {
            const unsigned char b = static_cast<unsigned char>(s[run]);
            if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
            ++run;
        }
        if (run > i) {
            out.append(s, i, run - i);
            i = run;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:
                    if (c < 0x20) AppendHex4(out, c);
                    else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const size_t len = Utf8SequenceLength(s, i);
        if (len == 0) {
            AppendHex4(out, 0xFFFD);
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    out += '"';
}

void AppendJsonValue(std::string& out, const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        AppendJsonString(out, *text);
        return;
    }
    if (const auto* whole = std::get_if<long long>(&value)) {
        out += std::to_string(*whole);
        return;
    }
    const double d = std::get<double>(value);
    if (!std::isfinite(d)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, res.ec == std::errc{} ? res.ptr : buf);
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
    for (uint64_t e = 0; e < count; ++e) {
        long long t = 0;
        get(&t, sizeof t);
        out += "{\"t\":\"";
        out += FormatTimestamp(t);
        out += "\",\"event\":";
        AppendJsonString(out, getText());
        size_t params = 0;
        get(&params, sizeof params);
        if (params > 0) out += ",\"params\":{";
        for (size_t i = 0; i < params; ++i) {
            if (i > 0) out += ',';
            AppendJsonString(out, getText());
            out += ':';
            char tag = 0;
            get(&tag, 1);
            if (tag == 0) {
                AppendJsonString(out, getText());
            } else if (tag == 1) {
                long long whole = 0;
                get(&whole, sizeof whole);
                AppendJsonValue(out, whole);
            } else {
                double d = 0;
                get(&d, sizeof d);
                AppendJsonValue(out, d);
            }
        }
        if (params > 0) out += '}';
        out += "}\n";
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
