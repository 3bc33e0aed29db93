/*
 * Turns the command's options into a flat list of run groups and derives each simulated player's
 * seed. BuildSimPlan checks the options first, loads the policies, expands the sweeps through
 * ParseRemoteSweep, and only then crosses policies, parameter combinations and content folders.
 * Since groups are added after the last check, a failed call leaves the list empty. A group's
 * position in that list feeds PlayerSeed, so the nesting order of the final loops is part of what
 * makes a run repeatable.
 */
#include "app/tools/sim/SimPlan.hpp"

#include <charconv>
#include <cmath>
#include <set>

#include "platform/device/WallClock.hpp"

namespace zt::sim {
namespace {
uint64_t Mix(uint64_t x) {
    // SplitMix64's finaliser: neighbouring inputs give unrelated outputs.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

std::string RunGroup::RemoteText() const {
    std::string out;
    for (const auto& [name, value] : remote) out += (out.empty() ? "" : ";") + name + "=" + std::to_string(value);
    return out;
}

uint64_t RunGroup::PlayerSeed(int player) const {
    // The index is mixed before the player number joins it. A plain XOR of the two would give
    // group 1, player 0 the same seed as group 0, player 1.
    return Mix(Mix(seed ^ Mix(static_cast<uint64_t>(index))) ^ static_cast<uint64_t>(player));
}

bool ParseRemoteSweep(const std::string& text, std::string* name, std::vector<int64_t>* values, std::string* error) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) {
        if (error) *error = "--remote " + text + ": expected NAME=V1,V2,...";
        return false;
    }
    *name = text.substr(0, eq);
    values->clear();
    size_t at = eq + 1;
    // The bound includes text.size() so that a trailing comma is caught: "A=1," leaves an empty
    // last value, which is refused below. After a proper last value, at is size + 1 and the loop
    // ends.
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        const std::string v = text.substr(at, comma - at);
        int64_t n = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        // from_chars stops at the first character it can't use, so the end pointer must be checked
        // too: "12x" would otherwise pass as 12. A value beyond 64 bits is refused through ec.
        if (v.empty() || r.ec != std::errc{} || r.ptr != v.data() + v.size()) {
            if (error) *error = "--remote " + text + ": \"" + v + "\" is not a whole number";
            return false;
        }
        values->push_back(n);
        at = comma + 1;
    }
    return true;
}

bool BuildSimPlan(const SimOptions& options, std::vector<RunGroup>* groups, std::string* error) {
    groups->clear();
    if (options.policies.empty()) {
        if (error) *error = "--policy: name at least one policy";
        return false;
    }
    if (options.players < 1) {
        if (error) *error = "--players must be at least 1";
        return false;
    }
    // NaN compares false with everything and would slip past both range checks without isfinite.
    if (!std::isfinite(options.hours) || options.hours <= 0 || options.hours > 24 * 365) {
        if (error) *error = "--hours must be above 0 and at most a year (8760)";
        return false;
    }
    const auto start = ParseLocalDateTime(options.startClock);
    if (!start) {
        if (error) *error = "--start needs YYYY-MM-DDTHH:MM:SS, not " + options.startClock;
        return false;
    }
    std::vector<SimPolicy> policies;
    std::set<std::string> seen;
    for (const std::string& name : options.policies) {
        if (!seen.insert(name).second) {
            if (error) *error = "--policy names " + name + " twice";
            return false;
        }
        SimPolicy p;
        if (!LoadSimPolicy(SimPolicyFile(options.policyDir, name), &p, error)) return false;
        policies.push_back(std::move(p));
    }
    // Every combination of the swept values, the first parameter varying slowest.
    std::vector<std::vector<std::pair<std::string, int64_t>>> combos{{}};
    std::set<std::string> names;
    for (const std::string& sweep : options.remoteSweeps) {
        std::string name;
        std::vector<int64_t> values;
        if (!ParseRemoteSweep(sweep, &name, &values, error)) return false;
        if (!names.insert(name).second) {
            if (error) *error = "--remote names " + name + " twice";
            return false;
        }
        // Starting from one empty combination, A=1,2 then B=5,6 grows to (1,5), (1,6), (2,5),
        // (2,6). With no sweeps the empty one remains, so each policy still gets its groups.
        std::vector<std::vector<std::pair<std::string, int64_t>>> next;
        for (const auto& c : combos)
            for (int64_t v : values) {
                auto more = c;
                more.emplace_back(name, v);
                next.push_back(std::move(more));
            }
        combos = std::move(next);
    }
    std::vector<std::string> contents = options.contentDirs;
    if (contents.empty()) contents.push_back("");
    for (const std::string& dir : contents) {
        std::error_code ec;
        if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
            if (error) *error = "--content " + dir + ": not a folder";
            return false;
        }
    }
    for (const SimPolicy& p : policies)
        for (const auto& combo : combos)
            for (const std::string& dir : contents) {
                RunGroup g;
                // Taken before the push, so it equals the group's position, counted from 0.
                g.index = static_cast<int>(groups->size());
                g.policy = p;
                g.remote = combo;
                g.contentDir = dir;
                g.players = options.players;
                g.seed = options.seed;
                g.hours = options.hours;
                g.startTicks = *start;
                groups->push_back(std::move(g));
            }
    return true;
}

}  // namespace zt::sim
