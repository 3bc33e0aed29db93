/*
 * Both functions work from the saved values on each call and write nothing back.
 */
#include "core/WeeklyClaim.hpp"

#include <charconv>

#include "core/SaveKeys.hpp"
#include "platform/device/WallClock.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {

std::optional<int64_t> LastWeeklyClaim(PrefStore& prefs) {
    const std::string text = prefs.Get(keys::LastTimeReceiveWeekly);
    int64_t ticks = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // from_chars accepts a leading number, so without the end check "12x" would read as 12.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || ticks <= 0) return std::nullopt;
    return ticks;
}

bool WeeklyClaimDue(PrefStore& prefs, const WallClock* clock) {
    if (prefs.Get(keys::ReceivedDayWeekly) >= kWeeklySlots) return false;
    const std::optional<int64_t> last = LastWeeklyClaim(prefs);
    if (!last) return true;
    // Dates count, not hours: after a claim at 23:59 the next is due at 00:01.
    return clock && LocalDayNumber(clock->LocalTicks()) > LocalDayNumber(*last);
}

}  // namespace zt
