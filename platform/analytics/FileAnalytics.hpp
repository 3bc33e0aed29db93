#pragma once
// Desktop analytics: events become JSON lines appended to a file in the data folder,
//   {"t":"2026-12-22T10:00:00.123Z","event":"Level_Up_001","params":{"value":0.25}}
// ("params" only when there are some; times in UTC). Logging only copies the event's bytes
// into a queue buffer under a short lock (no allocation per event once the buffer has
// grown); a writer thread formats and appends, so the frame never touches the disk.
// Flush() and the destructor return once everything queued before them is in the file.
// A write that fails is counted and reported through LastError(), never fatal.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsService.hpp"

namespace zt {

class FileAnalytics : public AnalyticsService {
public:
    using Clock = std::function<long long()>;  // Unix time in milliseconds
    using LogFn = std::function<void(const std::string&)>;

    // Events beyond this many queued bytes are dropped (and counted) rather than growing
    // without end while the disk is stuck.
    static constexpr size_t kMaxQueuedBytes = size_t{64} << 20;

    // The clock is read on the sending thread, once per event (so it must be safe to call
    // from every thread that logs). An empty clock reads the system clock; an empty log
    // writes to stderr.
    explicit FileAnalytics(std::string filePath, Clock clock = {}, LogFn log = {});
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;
    void Flush() override;

    // Empty while every event so far reached the file; otherwise the latest failure.
    std::string LastError() const;
    // Events that may not have reached the file (a failed write counts its whole batch)
    // or were dropped because the queue was full.
    uint64_t LostCount() const;

    // "2026-12-22T10:00:00.123Z"; times outside years 1970..9999 are clamped into them.
    static std::string FormatTimestamp(long long unixMillis);

private:
    void Push(const std::string& name, const AnalyticsParams* params);
    void WriterLoop();
    void WriteBatch(const std::string& packed, uint64_t count);
    void Fail(const std::string& why, uint64_t lost);

    // How long the writer lets events gather after the first one arrives.
    static constexpr std::chrono::milliseconds kGatherTime{10};

    std::string path_;
    Clock clock_;
    LogFn log_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer waits here for work
    std::condition_variable done_;  // Flush waits here for the writer
    std::string queue_;       // packed events, see Push
    uint64_t queuedCount_ = 0;  // events in queue_
    uint64_t queued_ = 0;     // events accepted so far
    uint64_t processed_ = 0;  // events the writer has finished with (written or lost)
    int flushWaiters_ = 0;
    bool writerIdle_ = false;
    bool stop_ = false;
    std::string lastError_;
    uint64_t lost_ = 0;

    // Writer thread only.
    std::FILE* file_ = nullptr;
    bool failing_ = false;
    bool needNewline_ = false;

    std::thread writer_;  // last: starts once everything above is ready
};

}  // namespace zt
