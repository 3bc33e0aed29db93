#pragma once
// When the next seven-day slot may be claimed: read by the daily windows and by the hub's
// dot, so the two never disagree.
#include <cstdint>
#include <optional>
#include <string>

namespace zt {

class PrefStore;
class WallClock;

constexpr int kWeeklySlots = 7;

// The saved moment of the last claim; none for "0" (never) or text that is not a tick count.
std::optional<int64_t> LastWeeklyClaim(PrefStore& prefs);

// True while slots remain and today's local date is later than the last claim's: a clock set
// back to an earlier date re-opens nothing. Without a clock only a first claim is due.
bool WeeklyClaimDue(PrefStore& prefs, const WallClock* clock);

}  // namespace zt
