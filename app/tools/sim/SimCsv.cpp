/*
 * Turns the run's groups and their players' results into CSV text. Each table is built whole in
 * memory and then written in one go by WriteFile. The group's index appears both as the id in
 * groups.csv and in the names of the group's own two files, which is how a reader gets from one to
 * the others, so the two must stay in step.
 */
#include "app/tools/sim/SimCsv.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <tuple>

namespace zt::sim {
namespace {
// Appends the digits without a temporary string. The longest 64-bit value takes 20 characters with
// its sign, so the conversion cannot run out of room.
void Put(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Binary mode keeps each line end a single \n on every platform. An existing file is replaced.
bool WriteFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the one test below covers a failed open, write or
    // flush.
    out.close();
    if (!out) {
        if (error) *error = file.string() + ": could not be written";
        return false;
    }
    return true;
}
}  // namespace

// An inner quote is doubled: a,"b" becomes "a,""b""".
std::string SimCsv::Field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string SimCsv::FrameSeconds(int64_t frame) {
    char buf[40];
    // Whole-number arithmetic, cut off and not rounded: frame 3690 is 61 s and 30 frames, 30 * 100
    // / 60 = 50, giving 61.50. The last frame of a second gives .98, so the hundredths never reach
    // 100.
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(frame / 60),
                  static_cast<long long>(frame % 60 * 100 / 60));
    return buf;
}

bool SimCsv::WriteGroups(const std::filesystem::path& dir, const std::vector<RunGroup>& groups, std::string* error) {
    std::string out = "group,policy,remote,content,players,seed,hours\n";
    for (const RunGroup& g : groups) {
        char hours[32];
        auto r = std::to_chars(hours, hours + sizeof hours, g.hours);
        out += std::to_string(g.index) + "," + Field(g.policy.name) + "," + Field(g.RemoteText()) + "," +
               Field(g.contentDir) + "," + std::to_string(g.players) + "," + std::to_string(g.seed) + "," +
               std::string(hours, r.ptr) + "\n";
    }
    return WriteFile(dir / "groups.csv", out, error);
}

bool SimCsv::WriteGroup(const std::filesystem::path& dir, const RunGroup& group,
                        const std::vector<SimPlayerResult>& players, std::string* error) {
    const std::string stem = "group-" + std::to_string(group.index);
    // (time, player, row): every player's rows are in time order already; sorting them all
    // puts the players of one minute together.
    std::vector<std::tuple<int64_t, size_t, size_t>> order;
    for (size_t p = 0; p < players.size(); ++p)
        for (size_t i = 0; i < players[p].samples.size(); ++i) order.emplace_back(players[p].samples[i].timeS, p, i);
    // No two tuples are equal, so the result does not depend on how the sort treats ties.
    std::sort(order.begin(), order.end());
    std::string out = "time_s,player,gold,diamonds,level,experience,laps,upgrades,boosts_active,stages_cleared,"
                      "ads_watched,refusals,gold_earned\n";
    // A rough guess at the row length that only saves regrowing the string.
    out.reserve(order.size() * 48 + out.size());
    for (const auto& [t, p, i] : order) {
        const SimSample& s = players[p].samples[i];
        // The values must follow the header's column order. goldEarned is the last column and is
        // written apart, because no comma follows it.
        for (int64_t v : {s.timeS, static_cast<int64_t>(p), s.gold, s.diamonds, s.level, s.experience, s.laps, s.upgrades,
                          s.boostsActive, s.stagesCleared, s.adsWatched, s.refusals}) {
            Put(out, v);
            out += ',';
        }
        Put(out, s.goldEarned);
        out += '\n';
    }
    // A failure here skips the event table; a failure there leaves this table on disk.
    if (!WriteFile(dir / (stem + ".csv"), out, error)) return false;

    // Sorted by frame, not by the printed seconds. One player's events in the same frame keep the
    // order in which they were recorded.
    std::vector<std::tuple<int64_t, size_t, size_t>> events;
    for (size_t p = 0; p < players.size(); ++p)
        for (size_t i = 0; i < players[p].events.size(); ++i) events.emplace_back(players[p].events[i].frame, p, i);
    std::sort(events.begin(), events.end());
    std::string ev = "time_s,player,event\n";
    for (const auto& [f, p, i] : events)
        ev += FrameSeconds(f) + "," + std::to_string(p) + "," + Field(players[p].events[i].name) + "\n";
    return WriteFile(dir / (stem + "-events.csv"), ev, error);
}

}  // namespace zt::sim
