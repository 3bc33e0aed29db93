#pragma once
// The local wall clock the game reads, in ticks of 100 ns since 0001-01-01T00:00:00.
// Game code never reads the system clock directly, so tests and replays can set it.
#include <cstdint>
#include <optional>
#include <string>

namespace zt {

constexpr int64_t kTicksPerSecond = 10'000'000;
// 1970-01-01T00:00:00, 719162 days after the start of the count.
constexpr int64_t kUnixEpochTicks = 719'162LL * 86'400 * kTicksPerSecond;

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t LocalTicks() const = 0;
    virtual void Advance(double /*seconds*/) {}
};

// The machine's local time.
class SystemClock : public WallClock {
public:
    int64_t LocalTicks() const override;
};

// Set once, then moved forward by the frames the game runs.
class SteppedClock : public WallClock {
public:
    explicit SteppedClock(int64_t ticks) : ticks_(ticks) {}
    int64_t LocalTicks() const override { return ticks_; }
    void Set(int64_t ticks) { ticks_ = ticks; }
    void Advance(double seconds) override;

private:
    int64_t ticks_;
    double carry_ = 0;  // sub-tick remainder, so 1/60 s frames add up exactly over time
};

// "YYYY-MM-DDTHH:MM:SS" <-> ticks. Parsing rejects malformed or impossible dates.
std::optional<int64_t> ParseLocalDateTime(const std::string& text);
std::string FormatLocalDateTime(int64_t ticks);
int64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second);

// Local calendar dates. Ticks count local time from 0001-01-01, so the whole days since then
// name a date: two moments fall on the same date exactly when their day numbers are equal,
// and a later date has a larger number (year, month and day all count).
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
constexpr int64_t LocalDayNumber(int64_t ticks) {
    return ticks / kTicksPerDay - (ticks % kTicksPerDay < 0 ? 1 : 0);
}

}  // namespace zt
