/*
 * Lets a text driver read the achievement goals and claim one of them. Listing asks the checker
 * for the state of each goal and formats it as a block closed by "end". Claiming goes through the
 * row's own button instead of granting anything itself, so the command succeeds only when the
 * press does.
 */
#include "app/lib/AchievementCommands.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "retention/AchivementChecker.hpp"

namespace zt {
namespace {

std::string Whole(double v) {
    // Casting a double outside the range of long long is undefined, so infinities, NaN and huge
    // values are answered here; 9.2e18 lies just under the limit of about 9.22e18. NaN is not
    // below 0 and prints as "inf". Other values lose their fraction: 12.9 gives "12".
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return v < 0 ? "-inf" : "inf";
    return std::to_string(static_cast<long long>(v));
}

std::string List(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (a.size() != 1) return "error: usage: achievements";
    if (!d.game()) return "error: no game";
    const AchivementChecker* checker = AchivementChecker::myInstance(d.game()->engine());
    if (!checker) return "error: no achievements in this scene";
    std::string out;
    for (const int goal : AchivementChecker::kGoals) {
        const AchivementChecker::GoalState s = checker->State(goal);
        out += std::to_string(goal) + " " + AchivementChecker::GoalKey(goal)->name + " tier " + std::to_string(s.tier) +
               " progress " + Whole(s.progress) + " / " + Whole(s.target) + (s.claimable ? " claimable" : " waiting") +
               "\n";
    }
    return out + "end";
}

std::string Claim(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (a.size() != 2) return "error: usage: claim-achievement POSITION";
    if (!d.game()) return "error: no game";
    Engine& e = d.game()->engine();
    const AchivementChecker* checker = AchivementChecker::myInstance(e);
    const AchievementControl* control = checker ? checker->achieve.Get() : nullptr;
    if (!control) return "error: no achievements in this scene";
    int index = -1;
    const auto r = std::from_chars(a[1].data(), a[1].data() + a[1].size(), index);
    // from_chars stops at the first character that does not fit, so "2x" would pass as 2 without
    // the check that the whole argument was used.
    if (r.ec != std::errc{} || r.ptr != a[1].data() + a[1].size()) return "error: usage: claim-achievement POSITION";
    const Achive* row = control->Row(index);
    if (!row || !AchivementChecker::GoalKey(index)) return "error: no goal at position " + a[1];
    // Checked before the press so that a closed window gets its own message and is not reported as
    // a goal that cannot be claimed.
    if (!control->IsOpen()) return "error: the achievement window is not open";
    Button* b = row->receiveButton.Get();
    if (!b || !e.Press(*b)) return "error: goal " + a[1] + " is not claimable";
    return "ok";
}

}  // namespace

void AddAchievementCommands(HeadlessDriver& driver) {
    driver.AddBlockCommand("achievements", List);
    driver.AddCommand("claim-achievement", Claim);
}

}  // namespace zt
