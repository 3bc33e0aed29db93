/*
 * Turns a JSON policy file into a checked SimPolicy. LoadSimPolicy parses the file, refuses fields
 * it doesn't know, then reads one block after another, the simple fields through Reader and the
 * nested ones by hand. It stops at the first fault, so the error names a single field. Rules that
 * compare two fields run once both have been read.
 */
#include "app/tools/sim/SimPolicy.hpp"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace zt::sim {
namespace {
using nlohmann::json;

// A field missing from this set is refused as unknown before the values are read, so a new field
// needs an entry here as well as code below. "comment" is accepted and then ignored.
const std::set<std::string> kFields = {"name",          "taps_per_second", "upgrades",   "autorun",
                                       "rewarded_ads",  "challenges",      "claim_daily", "claim_timer",
                                       "consent",       "think_seconds",   "sessions",   "comment"};

// Gives minutes since midnight for exactly "HH:MM": "07:30" is 7 * 60 + 30 = 450. "7:30" fails on
// its length and "24:00" on the hour. `minute` is written only on success.
bool ParseClock(const std::string& s, int* minute) {
    if (s.size() != 5 || s[2] != ':') return false;
    for (int i : {0, 1, 3, 4})
        if (s[static_cast<size_t>(i)] < '0' || s[static_cast<size_t>(i)] > '9') return false;
    const int h = (s[0] - '0') * 10 + (s[1] - '0');
    const int m = (s[3] - '0') * 10 + (s[4] - '0');
    if (h > 23 || m > 59) return false;
    *minute = h * 60 + m;
    return true;
}

// Reads optional fields of one JSON object. When a field is absent the readers return true and
// leave the output alone, so SimPolicy's defaults stand; a wrong value returns false through Fail.
// The object is held by reference and must outlive the reader.
struct Reader {
    const json& doc;
    std::string file;
    std::string* error;

    bool Fail(const std::string& field, const std::string& why) {
        if (error) *error = file + ": field \"" + field + "\": " + why;
        return false;
    }
    bool Number(const char* field, double lo, double hi, double* out) {
        if (!doc.contains(field)) return true;
        const json& v = doc[field];
        if (!v.is_number()) return Fail(field, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            return Fail(field, "must be between " + Text(lo) + " and " + Text(hi));
        *out = d;
        return true;
    }
    bool Bool(const char* field, bool* out) {
        if (!doc.contains(field)) return true;
        if (!doc[field].is_boolean()) return Fail(field, "must be true or false");
        *out = doc[field].get<bool>();
        return true;
    }
    // Matches the string by exact spelling and stores the enum paired with it. The list of names
    // is built first because both error messages quote it.
    template <typename E>
    bool Choice(const char* field, const std::vector<std::pair<const char*, E>>& choices, E* out) {
        if (!doc.contains(field)) return true;
        std::string names;
        for (const auto& c : choices) names += std::string(names.empty() ? "" : ", ") + "\"" + c.first + "\"";
        if (!doc[field].is_string()) return Fail(field, "must be one of " + names);
        const std::string v = doc[field].get<std::string>();
        for (const auto& c : choices)
            if (v == c.first) {
                *out = c.second;
                return true;
            }
        return Fail(field, "\"" + v + "\" is not one of " + names);
    }
    // Stream formatting keeps the limits short in messages: 0.1 stays "0.1", where std::to_string
    // would give "0.100000".
    static std::string Text(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }
};
}  // namespace

// The match is exact and case-sensitive. The error text for "challenges" below spells out the same
// four names, so the two must change together.
bool IsRaceKind(const std::string& kind) {
    return kind == "RivalRun" || kind == "TimerRun" || kind == "LongRun" || kind == "Hurdle";
}

std::filesystem::path SimPolicyFile(const std::filesystem::path& dir, const std::string& name) {
    return dir / (name + ".json");
}

bool LoadSimPolicy(const std::filesystem::path& file, SimPolicy* out, std::string* error) {
    const std::string where = file.string();
    std::ifstream in(file);
    if (!in) {
        if (error) *error = where + ": cannot be read";
        return false;
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = where + ": not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        if (error) *error = where + ": must hold one JSON object";
        return false;
    }
    Reader r{doc, where, error};
    for (const auto& [key, value] : doc.items())
        if (!kFields.count(key)) return r.Fail(key, "is not a policy field");

    // Filled locally and moved out at the very end, so a refused file leaves the caller's policy
    // as it was.
    SimPolicy p;
    // The file name decides the policy's name. A "name" field is optional but must repeat it:
    // casual.json may only say "casual".
    p.name = file.stem().string();
    if (doc.contains("name")) {
        if (!doc["name"].is_string() || doc["name"].get<std::string>() != p.name)
            return r.Fail("name", "must be the file's name, \"" + p.name + "\"");
    }
    if (!r.Number("taps_per_second", 0, 30, &p.tapsPerSecond)) return false;
    if (!r.Number("think_seconds", 0.1, 3600, &p.thinkSeconds)) return false;
    using U = SimPolicy::Upgrades;
    if (!r.Choice<U>("upgrades",
                     {{"none", U::None}, {"cheapest", U::Cheapest}, {"speed", U::Speed},
                      {"acceleration", U::Acceleration}, {"crit", U::Crit}},
                     &p.upgrades))
        return false;
    using A = SimPolicy::Autorun;
    if (!r.Choice<A>("autorun", {{"off", A::Off}, {"granted", A::Granted}, {"ads", A::Ads}, {"owned", A::Owned}},
                     &p.autorun))
        return false;
    bool accept = true;
    if (doc.contains("consent")) {
        // The type is tested first because get<std::string>() throws on a value of another type.
        if (!doc["consent"].is_string() ||
            (doc["consent"].get<std::string>() != "accept" && doc["consent"].get<std::string>() != "decline"))
            return r.Fail("consent", "must be \"accept\" or \"decline\"");
        accept = doc["consent"].get<std::string>() == "accept";
    }
    p.acceptConsent = accept;
    if (!r.Bool("claim_daily", &p.claimDaily) || !r.Bool("claim_timer", &p.claimTimer)) return false;

    if (doc.contains("rewarded_ads")) {
        const json& ads = doc["rewarded_ads"];
        if (!ads.is_object()) return r.Fail("rewarded_ads", "must be an object with \"watch\" and \"fill_rate\"");
        for (const auto& [key, value] : ads.items())
            if (key != "watch" && key != "fill_rate") return r.Fail("rewarded_ads." + key, "is not a field of rewarded_ads");
        Reader sub{ads, where, error};
        // sub.Bool has already set an error naming just "watch"; this Fail replaces it with the
        // full path "rewarded_ads.watch".
        if (!sub.Bool("watch", &p.watchAds)) return r.Fail("rewarded_ads.watch", "must be true or false");
        if (ads.contains("fill_rate")) {
            if (!ads["fill_rate"].is_number() || !std::isfinite(ads["fill_rate"].get<double>()) ||
                ads["fill_rate"].get<double>() < 0 || ads["fill_rate"].get<double>() > 1)
                return r.Fail("rewarded_ads.fill_rate", "must be a number from 0 to 1");
            p.fillRate = ads["fill_rate"].get<double>();
        }
    }
    // With "rewarded_ads" absent, watchAds is still false, so "ads" is refused in that case too.
    if (p.autorun == A::Ads && !p.watchAds)
        return r.Fail("autorun", "\"ads\" needs \"rewarded_ads\": {\"watch\": true}");

    if (doc.contains("challenges")) {
        const json& c = doc["challenges"];
        if (!c.is_array()) return r.Fail("challenges", "must be a list of race kinds");
        for (size_t i = 0; i < c.size(); ++i) {
            const std::string field = "challenges[" + std::to_string(i) + "]";
            if (!c[i].is_string() || !IsRaceKind(c[i].get<std::string>()))
                return r.Fail(field, "must be \"RivalRun\", \"TimerRun\", \"LongRun\" or \"Hurdle\"");
            p.challenges.push_back(c[i].get<std::string>());
        }
    }

    if (doc.contains("sessions")) {
        const json& s = doc["sessions"];
        if (!s.is_object()) return r.Fail("sessions", "must be an object with \"starts\" and \"minutes\"");
        for (const auto& [key, value] : s.items())
            if (key != "starts" && key != "minutes") return r.Fail("sessions." + key, "is not a field of sessions");
        // Once "sessions" is present both of its fields are required and the list can't be empty.
        // A game that never closes is expressed by leaving the block out.
        if (!s.contains("starts") || !s["starts"].is_array() || s["starts"].empty())
            return r.Fail("sessions.starts", "must be a list of local times \"HH:MM\"");
        for (size_t i = 0; i < s["starts"].size(); ++i) {
            const json& t = s["starts"][i];
            int minute = 0;
            if (!t.is_string() || !ParseClock(t.get<std::string>(), &minute))
                return r.Fail("sessions.starts[" + std::to_string(i) + "]", "must be a local time \"HH:MM\"");
            // Starts must rise strictly, so a repeated time is refused too. The overlap check
            // below relies on this order.
            if (!p.sessionStartsMinute.empty() && minute <= p.sessionStartsMinute.back())
                return r.Fail("sessions.starts[" + std::to_string(i) + "]", "must come after the one before");
            p.sessionStartsMinute.push_back(minute);
        }
        if (!s.contains("minutes") || !s["minutes"].is_number_integer() || s["minutes"].get<long long>() < 1 ||
            s["minutes"].get<long long>() > 1440)
            return r.Fail("sessions.minutes", "must be a whole number of minutes from 1 to 1440");
        p.sessionMinutes = static_cast<int>(s["minutes"].get<long long>());
        // A session ends before the next one starts, the last one before the next day's first.
        const auto& st = p.sessionStartsMinute;
        // Starts 480 and 720 with 240 minutes pass: 480 + 240 = 720, and 720 + 240 = 960 is below
        // 480 + 1440 = 1920. With 241 the first session would end at 721 and is refused. A single
        // start is compared with itself a day later, so 1440 minutes just fit.
        for (size_t i = 0; i < st.size(); ++i) {
            const int next = i + 1 < st.size() ? st[i + 1] : st[0] + 1440;
            if (st[i] + p.sessionMinutes > next)
                return r.Fail("sessions.minutes", "sessions must not overlap the next one");
        }
    }
    *out = std::move(p);
    return true;
}

}  // namespace zt::sim
