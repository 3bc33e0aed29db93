/*
 * Reduces a run folder to tables per group. Summarize goes over the groups twice: first to collect
 * the unlocks and levels seen in any of them, then to build the same rows in the same order for
 * each group. For a row, one value per player goes into a reused buffer, empty where the player
 * has none, and Row turns the buffer into counts and a spread.
 */
#include "app/tools/sim/SimSummary.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace zt::sim {

namespace {

// `players` counts all slots and `reached` only those with a value, so the spread leaves out
// players who never got there. The size is read before the values are moved away.
MarkRow Row(std::string label, const std::vector<std::optional<double>>& perPlayer) {
    MarkRow row;
    row.label = std::move(label);
    row.players = perPlayer.size();
    std::vector<double> values;
    for (const auto& v : perPlayer)
        if (v) values.push_back(*v);
    row.reached = values.size();
    row.spread = SpreadOf(std::move(values));
    return row;
}

// The first time the player stood at `level` or above: a jump past it counts.
std::optional<double> TimeToLevel(const PlayerRecord& p, int level) {
    // With level 3 reached at 100 s and level 6 at 250 s, asking for 5 starts at 6 and gives 250;
    // asking for 7 finds nothing and stays empty.
    std::optional<double> best;
    for (auto it = p.levelReached.lower_bound(level); it != p.levelReached.end(); ++it)
        if (!best || it->second < *best) best = it->second;
    return best;
}

}  // namespace

std::string GroupSummary::Label() const {
    std::string s = policy.empty() ? "(no policy)" : policy;
    std::string r = remote;
    // "A=1;B=2" reads as "A=1 B=2" in the label.
    std::replace(r.begin(), r.end(), ';', ' ');
    if (!r.empty()) s += ", " + r;
    if (!content.empty()) s += ", content " + content;
    return s;
}

SimSummary Summarize(const RunFolder& folder) {
    SimSummary summary;

    // Unlocks and levels shared by every group, so the groups' tables line up.
    std::map<std::string, double> firstUnlock;
    std::set<int> levels;
    for (const FolderGroup& g : folder.groups) {
        for (const PlayerRecord& p : g.players) {
            for (const auto& [feature, t] : p.unlocks) {
                // emplace keeps an existing entry, so an earlier time has to be stored by hand.
                auto [it, added] = firstUnlock.emplace(feature, t);
                if (!added && t < it->second) it->second = t;
            }
            for (const auto& [level, stay] : p.stays)
                if (stay.seconds > 0) levels.insert(level);
        }
    }
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [feature, t] : firstUnlock) order.emplace_back(t, feature);
    // Sorts by time, then by name, so features first unlocked at the same moment have a fixed
    // order.
    std::sort(order.begin(), order.end());
    for (auto& [t, feature] : order) summary.unlocks.push_back(feature);

    for (const FolderGroup& g : folder.groups) {
        GroupSummary s;
        s.id = g.id;
        s.policy = g.policy;
        s.remote = g.remote;
        s.content = g.content;
        s.seed = g.seed;
        s.hours = g.hours;
        s.declaredPlayers = g.declaredPlayers;
        s.players = g.players.size();

        std::vector<std::optional<double>> perPlayer(g.players.size());
        // Overwrites every slot, so nothing carries over from the row before.
        auto fill = [&](auto&& pick) {
            for (size_t i = 0; i < g.players.size(); ++i) perPlayer[i] = pick(g.players[i]);
        };
        for (const int level : kLevelMarks) {
            fill([&](const PlayerRecord& p) { return TimeToLevel(p, level); });
            s.times.push_back(Row("level " + std::to_string(level), perPlayer));
        }
        fill([](const PlayerRecord& p) { return p.firstUpgrade; });
        s.times.push_back(Row("first upgrade", perPlayer));
        for (const std::string& feature : summary.unlocks) {
            fill([&](const PlayerRecord& p) -> std::optional<double> {
                const auto it = p.unlocks.find(feature);
                if (it == p.unlocks.end()) return std::nullopt;
                return it->second;
            });
            s.times.push_back(Row("unlock:" + feature, perPlayer));
            // Runs parallel to summary.unlocks: index i is the same feature in every group.
            s.unlockTimes.push_back(s.times.back().spread);
        }
        for (const int level : levels) {
            fill([&](const PlayerRecord& p) -> std::optional<double> {
                const auto it = p.stays.find(level);
                if (it == p.stays.end() || it->second.seconds <= 0) return std::nullopt;
                // 300 gold in 120 s is 300 / (120 / 3600) = 9000 per hour. The check above keeps
                // zero seconds out of the division.
                return it->second.gold / (it->second.seconds / 3600.0);
            });
            s.goldLevels.push_back(level);
            s.gold.push_back(Row("gold/h at level " + std::to_string(level), perPlayer));
        }
        for (const LevelSample& sample : g.samples) {
            std::vector<double> values(sample.levels.begin(), sample.levels.end());
            s.levelBand.push_back(BandPoint{sample.time_s / 3600.0, *SpreadOf(std::move(values))});
        }
        summary.groups.push_back(std::move(s));
    }
    return summary;
}

}  // namespace zt::sim
