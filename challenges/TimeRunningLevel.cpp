/*
 * Sorts the rows of the stage table into four stage lists and one alternative rival stage. The
 * list column decides both the destination and the race kind, and the kind decides whether a row
 * needs a clock time or a rival. Stages collect in a local ChallengeStages that is moved to the
 * caller only after the final checks, so a failure leaves the caller's data untouched.
 */
#include "challenges/TimeRunningLevel.hpp"

#include <algorithm>
#include <optional>

#include "platform/tables/TableReader.hpp"

namespace zt {
namespace {

struct ListName {
    std::string_view name;
    RunningType type;
};
// Two names share RivalRun, so the type alone cannot tell an ordinary rival stage from the
// alternative one; the loader compares the name for that.
constexpr ListName kLists[] = {{"timeLevels", RunningType::TimerRun},
                               {"rivalLevels", RunningType::RivalRun},
                               {"durableLevels", RunningType::LongRun},
                               {"hurdleLevels", RunningType::Hurdle},
                               {"rivalLevelAlter", RunningType::RivalRun}};

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

// The timed list answers for TimerRun and for a value outside the enum, so there is a valid
// reference to return in either case. The reference points into this object and lives no longer
// than it does.
const std::vector<TimeRunningLevel>& ChallengeStages::Of(RunningType t) const {
    switch (t) {
        case RunningType::RivalRun: return rivalLevels;
        case RunningType::LongRun: return durableLevels;
        case RunningType::Hurdle: return hurdleLevels;
        case RunningType::TimerRun: break;
    }
    return timeLevels;
}

bool LoadChallengeStages(const TableReader& table, const std::vector<std::string>& knownRivals,
                         ChallengeStages& out, std::string* error) {
    if (!table.RequireColumns({"list", "nameRace", "time", "meter", "expReward", "goldReward", "avatar", "rival"},
                              error))
        return false;
    ChallengeStages stages;
    bool haveAlter = false;
    for (const TableRow& r : table.Rows()) {
        if (!r.Error().empty()) return Fail(error, r.Error());
        const std::string list = r.Trimmed("list");
        const ListName* kind = nullptr;
        for (const ListName& l : kLists)
            if (l.name == list) kind = &l;
        if (!kind) return Fail(error, r.ErrorAt("list", "\"" + list + "\" is not a stage list"));

        TimeRunningLevel s;
        s.runningType = kind->type;
        s.nameRace = r.Trimmed("nameRace");
        s.avatar = r.Trimmed("avatar");
        if (s.nameRace.empty()) return Fail(error, r.ErrorAt("nameRace", "a stage needs a name"));
        if (!r.NonNegative("time", s.time, error) || !r.NonNegative("meter", s.meter, error) ||
            !r.NonNegative("expReward", s.expReward, error) || !r.NonNegative("goldReward", s.goldReward, error))
            return false;
        if (s.meter <= 0) return Fail(error, r.ErrorAt("meter", "a race must be longer than 0 m"));
        // A timed or long run ends on its clock; without one it would end at once.
        if ((s.runningType == RunningType::TimerRun || s.runningType == RunningType::LongRun) && s.time <= 0)
            return Fail(error, r.ErrorAt("time", "a " + std::string(RunningTypeName(s.runningType)) +
                                                     " stage needs a time above 0 s"));

        s.rival.name = r.Trimmed("rival");
        // Checked in both directions: a rival race must name a known rival, and a timed run must
        // leave the cell empty, so a name put in the wrong row is reported at load.
        if (HasRival(s.runningType)) {
            if (s.rival.name.empty()) return Fail(error, r.ErrorAt("rival", "this stage needs a rival"));
            if (std::find(knownRivals.begin(), knownRivals.end(), s.rival.name) == knownRivals.end())
                return Fail(error, r.ErrorAt("rival", "no rival is called \"" + s.rival.name + "\""));
        } else if (!s.rival.name.empty()) {
            return Fail(error, r.ErrorAt("rival", "a timed run has no rival"));
        }

        // This row fills a single field and skips the switch below, where its RivalRun type would
        // append it to rivalLevels as one more stage.
        if (list == "rivalLevelAlter") {
            if (haveAlter) return Fail(error, r.ErrorAt("list", "a second rivalLevelAlter"));
            haveAlter = true;
            stages.rivalLevelAlter = std::move(s);
            continue;
        }
        switch (kind->type) {
            case RunningType::TimerRun: stages.timeLevels.push_back(std::move(s)); break;
            case RunningType::RivalRun: stages.rivalLevels.push_back(std::move(s)); break;
            case RunningType::LongRun: stages.durableLevels.push_back(std::move(s)); break;
            case RunningType::Hurdle: stages.hurdleLevels.push_back(std::move(s)); break;
        }
    }
    // The alternative stage is passed over because its type leads to rivalLevels, which has its
    // own entry here; haveAlter covers it instead.
    for (const ListName& l : kLists) {
        if (l.name == "rivalLevelAlter") continue;
        if (stages.Of(l.type).empty()) return Fail(error, table.Source() + ": no stage in " + std::string(l.name));
    }
    if (!haveAlter) return Fail(error, table.Source() + ": no rivalLevelAlter stage");
    out = std::move(stages);
    return true;
}

}  // namespace zt
