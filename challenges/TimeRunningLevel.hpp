#pragma once
// One challenge stage as authored, and the stage lists of the four kinds read from the
// stage table. A stage's rival is a template the content fills in by name.
#include <string>
#include <vector>

#include "challenges/RunningType.hpp"
#include "platform/engine/Template.hpp"

namespace zt {

class TableReader;

struct TimeRunningLevel {
    float time = 0;         // seconds; the clock of timed and long runs
    std::string nameRace;
    float meter = 0;        // the finish; also the rival's distance scale and hurdle spacing
    std::string avatar;     // art name of the card picture
    int32_t expReward = 0;
    int32_t goldReward = 0;
    RunningType runningType = RunningType::TimerRun;
    Template rival;         // named by the table; built by the content
};

struct ChallengeStages {
    std::vector<TimeRunningLevel> timeLevels;
    std::vector<TimeRunningLevel> rivalLevels;
    std::vector<TimeRunningLevel> durableLevels;
    std::vector<TimeRunningLevel> hurdleLevels;
    TimeRunningLevel rivalLevelAlter;  // replaces rival stage 0 when the remote starting cat is 1

    const std::vector<TimeRunningLevel>& Of(RunningType t) const;
};

// Columns: list (timeLevels, rivalLevels, durableLevels, hurdleLevels or rivalLevelAlter),
// nameRace, time, meter, expReward, goldReward, avatar, rival. Stages keep the file's order
// within their list. `knownRivals` are the rival template names a stage may name. False with
// *error as file:line:column on the first fault.
bool LoadChallengeStages(const TableReader& table, const std::vector<std::string>& knownRivals,
                         ChallengeStages& out, std::string* error);

}  // namespace zt
