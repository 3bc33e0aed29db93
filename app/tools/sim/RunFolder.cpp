/*
 * Loads a run folder in two passes. ReadRunFolder first reads and checks all of groups.csv, then
 * for each group calls ReadSamples and ReadEvents, which fill one map of PlayerState keyed by
 * player id, so first times from both files merge into the same record. One error string serves
 * every step: a row loop ends both at the end of the file and on a bad row, and only an empty
 * string tells the two apart, so it has to be cleared before reading starts. The result is built
 * in a local folder and handed over at the very end.
 */
#include "app/tools/sim/RunFolder.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <system_error>

#include "app/tools/sim/CsvLines.hpp"

namespace zt::sim {

namespace {

namespace fs = std::filesystem;

// Group names become parts of file names.
bool PlainName(const std::string& s) {
    // Dots are allowed inside a name but not in front: "v1.2" passes, ".." does not. Slashes fail
    // the character test below, so an id cannot lead to another folder.
    if (s.empty() || s.front() == '.') return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// For error messages only. Without a precision, to_chars gives the shortest text that reads back
// as the same value, which fits well within the buffer. It writes no terminator, so the string is
// cut at r.ptr.
std::string ShortNumber(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Makes the result independent of reading order. If a sample saw level 5 at 120 s and the event
// file says 93.5 s, the slot ends at 93.5 whichever came first.
void KeepEarlier(std::optional<double>& slot, double t) {
    if (!slot || t < *slot) slot = t;
}

template <typename K>
void KeepEarlier(std::map<K, double>& m, const K& key, double t) {
    // emplace leaves an existing entry alone and returns it, so one lookup serves both the insert
    // and the comparison.
    auto [it, added] = m.emplace(key, t);
    if (!added && t < it->second) it->second = t;
}

// Working state while one group is read; only the record is kept afterwards. The last fields
// describe the player's previous sample and mean nothing until sampled is set. maxLevel starts
// below every real level, so that even level 0 counts as newly reached in the first sample.
struct PlayerState {
    PlayerRecord record;
    bool sampled = false;
    double lastTime = 0;
    double lastGold = 0;
    int lastLevel = 0;
    int maxLevel = std::numeric_limits<int>::min();
};

// A NaN fails this comparison too, and is refused like a negative number.
bool NonNegative(const CsvLines& csv, size_t column, double value, std::string* error) {
    if (value >= 0) return true;
    if (error) *error = csv.Where(column) + ": \"" + csv.Field(column) + "\" may not be negative";
    return false;
}

// Reads 64 bits wide and checks the range before narrowing, so 3000000000 is reported as out of
// range instead of wrapping. On failure out keeps its old value.
bool ReadLevel(const CsvLines& csv, size_t column, int& out, std::string* error) {
    long long v = 0;
    if (!csv.Int(column, v, error)) return false;
    if (v < 0 || v > std::numeric_limits<int>::max()) {
        if (error) *error = csv.Where(column) + ": level " + std::to_string(v) + " is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Unlike ReadLevel this parses straight into out, which may hold a refused negative id after a
// failure; callers must not go on to use it.
bool ReadPlayer(const CsvLines& csv, size_t column, long long& out, std::string* error) {
    if (!csv.Int(column, out, error)) return false;
    if (out >= 0) return true;
    if (error) *error = csv.Where(column) + ": player " + std::to_string(out) + " may not be negative";
    return false;
}

bool ReadSamples(const fs::path& path, std::map<long long, PlayerState>& players, std::vector<LevelSample>& samples,
                 std::string* error) {
    CsvLines csv;
    if (!csv.Open(path.string(), error)) return false;
    if (!csv.RequireColumns({"time_s", "player", "level", "upgrades", "gold_earned"}, error)) return false;
    // These dereferences rely on RequireColumns having just succeeded.
    const size_t cTime = *csv.Column("time_s"), cPlayer = *csv.Column("player"), cLevel = *csv.Column("level"),
                 cUpgrades = *csv.Column("upgrades"), cGold = *csv.Column("gold_earned");
    // Keeps the order check off for the first row, which has no predecessor. After that, time 60
    // with players 0, 1, 2 and then time 120 with player 0 is accepted, while a second row for
    // time 60, player 1 is refused.
    bool first = true;
    double prevTime = 0;
    long long prevPlayer = 0;
    while (csv.Next(error)) {
        double t = 0, upgrades = 0, gold = 0;
        long long player = 0;
        int level = 0;
        if (!csv.Real(cTime, t, error) || !NonNegative(csv, cTime, t, error) ||
            !ReadPlayer(csv, cPlayer, player, error) || !ReadLevel(csv, cLevel, level, error) ||
            !csv.Real(cUpgrades, upgrades, error) || !csv.Real(cGold, gold, error) ||
            !NonNegative(csv, cGold, gold, error))
            return false;
        // The per-player intervals below rely on the file's order.
        if (!first && (t < prevTime || (t == prevTime && player <= prevPlayer))) {
            if (error)
                *error = csv.Source() + ":" + std::to_string(csv.Line()) +
                         ": rows are not in order of time, then player (or a row is repeated)";
            return false;
        }
        first = false;
        prevTime = t;
        prevPlayer = player;

        PlayerState& p = players[player];
        p.record.id = player;
        if (p.sampled) {
            if (gold < p.lastGold) {
                if (error)
                    *error = csv.Where(cGold) + ": gold_earned " + Trimmed(csv.Field(cGold)) +
                             " is below the player's previous " + ShortNumber(p.lastGold) +
                             "; it counts all gold paid so far";
                return false;
            }
            // The whole interval goes to the level at its start. With samples at 60 s (level 3,
            // gold 100) and 120 s (level 4, gold 250), level 3 gets 150 gold and 60 s. A player's
            // first sample only sets the baseline: gold already earned by then is credited to no
            // level.
            LevelStay& stay = p.record.stays[p.lastLevel];
            stay.gold += gold - p.lastGold;
            stay.seconds += t - p.lastTime;
        }
        p.sampled = true;
        p.lastTime = t;
        p.lastGold = gold;
        p.lastLevel = level;
        // Only a new highest level counts as reached. A player seen at 3, then 5, then 4 gets no
        // entry for 4 from the samples.
        if (level > p.maxLevel) {
            p.maxLevel = level;
            KeepEarlier(p.record.levelReached, level, t);
        }
        if (upgrades > 0) KeepEarlier(p.record.firstUpgrade, t);

        // The order check has made rows of equal time adjacent, so comparing with the last sample
        // is enough to gather them. Levels are appended in order of player id; a player without a
        // row at this time leaves no gap.
        if (samples.empty() || samples.back().time_s != t) samples.push_back(LevelSample{t, {}});
        samples.back().levels.push_back(level);
    }
    return error == nullptr || error->empty();
}

// Rows may come in any order here, since each time goes through KeepEarlier. A player who appears
// only in this file still gets a record, with no stays.
bool ReadEvents(const fs::path& path, std::map<long long, PlayerState>& players, std::string* error) {
    CsvLines csv;
    if (!csv.Open(path.string(), error)) return false;
    if (!csv.RequireColumns({"time_s", "player", "event"}, error)) return false;
    const size_t cTime = *csv.Column("time_s"), cPlayer = *csv.Column("player"), cEvent = *csv.Column("event");
    while (csv.Next(error)) {
        double t = 0;
        long long player = 0;
        if (!csv.Real(cTime, t, error) || !NonNegative(csv, cTime, t, error) ||
            !ReadPlayer(csv, cPlayer, player, error))
            return false;
        const std::string event = Trimmed(csv.Field(cEvent));
        PlayerRecord& p = players[player].record;
        p.id = player;
        if (event.rfind("level:", 0) == 0) {
            const std::string n = event.substr(6);
            int level = 0;
            // The number must use up the rest of the text: "level:12" passes, while "level:12x"
            // stops before the x and is refused.
            const auto r = std::from_chars(n.data(), n.data() + n.size(), level);
            if (n.empty() || r.ec != std::errc{} || r.ptr != n.data() + n.size() || level < 0) {
                if (error) *error = csv.Where(cEvent) + ": \"" + event + "\" names no level";
                return false;
            }
            KeepEarlier(p.levelReached, level, t);
        } else if (event == "first_upgrade") {
            KeepEarlier(p.firstUpgrade, t);
        } else if (event.rfind("unlock:", 0) == 0) {
            const std::string feature = event.substr(7);
            if (feature.empty()) {
                if (error) *error = csv.Where(cEvent) + ": \"unlock:\" names no feature";
                return false;
            }
            KeepEarlier(p.unlocks, feature, t);
        }
        // Other events (the stages) are not part of the report.
    }
    return error == nullptr || error->empty();
}

}  // namespace

bool ReadRunFolder(const fs::path& dir, RunFolder& out, std::string* error) {
    std::string why;
    // The row loops detect failure by a non-empty string, so a caller who passes null still needs
    // one behind the scenes.
    std::string* err = error ? error : &why;
    err->clear();
    CsvLines csv;
    if (!csv.Open((dir / "groups.csv").string(), err)) return false;
    if (!csv.RequireColumns({"group", "policy", "remote", "content", "players", "seed", "hours"}, err)) return false;
    const size_t cGroup = *csv.Column("group"), cPolicy = *csv.Column("policy"), cRemote = *csv.Column("remote"),
                 cContent = *csv.Column("content"), cPlayers = *csv.Column("players"), cSeed = *csv.Column("seed"),
                 cHours = *csv.Column("hours");
    RunFolder folder;
    std::set<std::string> seen;
    while (csv.Next(err)) {
        FolderGroup g;
        g.id = Trimmed(csv.Field(cGroup));
        if (!PlainName(g.id)) {
            *err = csv.Where(cGroup) + ": group \"" + g.id + "\" is not a plain name (letters, digits, . _ -)";
            return false;
        }
        // The id alone picks the group's files, so a repeated id would load the same data under
        // two groups.
        if (!seen.insert(g.id).second) {
            *err = csv.Where(cGroup) + ": group \"" + g.id + "\" appears twice";
            return false;
        }
        g.policy = Trimmed(csv.Field(cPolicy));
        g.remote = Trimmed(csv.Field(cRemote));
        g.content = Trimmed(csv.Field(cContent));
        g.seed = Trimmed(csv.Field(cSeed));
        if (!csv.Int(cPlayers, g.declaredPlayers, err) || !csv.Real(cHours, g.hours, err)) return false;
        folder.groups.push_back(std::move(g));
    }
    // Tells a failed row from the end of the table; without this, a broken groups.csv would pass
    // as a shorter one.
    if (!err->empty()) return false;
    if (folder.groups.empty()) {
        *err = csv.Source() + ": no run groups";
        return false;
    }
    for (FolderGroup& g : folder.groups) {
        std::map<long long, PlayerState> players;
        if (!ReadSamples(dir / ("group-" + g.id + ".csv"), players, g.samples, err)) return false;
        if (!ReadEvents(dir / ("group-" + g.id + "-events.csv"), players, err)) return false;
        // The map iterates by ascending id, which gives players the order the header promises.
        for (auto& [id, state] : players) g.players.push_back(std::move(state.record));
    }
    // Reached only when every file has been read, so after any failure out still holds what it
    // held before.
    out = std::move(folder);
    return true;
}

}  // namespace zt::sim
