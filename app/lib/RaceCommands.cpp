/*
 * Reports on the challenge race of the scene and starts one through the menu a player would use.
 * Race checks for a game and a race, then either formats the state or hands its two arguments to
 * Start, which parses them and calls StartRaceStage. That function returns a bare reason, empty on
 * success, and Start adds the "error: " prefix, so other callers can use the text as it is. Race
 * and StartRaceStage each look the race up through RaceOf and keep no pointer between commands.
 */
#include "app/lib/RaceCommands.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "challenges/ChallengeStageList.hpp"
#include "challenges/PVEGameSceneControl.hpp"
#include "challenges/PVEMenuControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "platform/engine/Text.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/ButtonWindowSetControl.hpp"

namespace zt {
namespace {
std::string Err(const std::string& why) { return "error: " + why; }

// One decimal, so 12.34 reads 12.3. snprintf cuts longer text to the 31 characters that fit rather
// than overrun the buffer.
std::string Meters(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(m));
    return buf;
}

// Null when the scene has no hub, or when the hub's PVE slot is empty or holds another type, so
// callers must check it.
PVEGameSceneControl* RaceOf(Engine& e) {
    CanvasComponentList* hub = CanvasComponentList::myInstance(e);
    return hub ? dynamic_cast<PVEGameSceneControl*>(hub->PVE.Get()) : nullptr;
}

const char* StageName(PVEGameSceneControl::Stage s) {
    switch (s) {
        case PVEGameSceneControl::Stage::Idle: return "none";
        case PVEGameSceneControl::Stage::Ready: return "ready";
        case PVEGameSceneControl::Stage::Running: return "running";
        case PVEGameSceneControl::Stage::Won: return "won";
        case PVEGameSceneControl::Stage::Lost: return "lost";
    }
    return "none";
}

std::string State(PVEGameSceneControl& race) {
    if (race.stage() == PVEGameSceneControl::Stage::Idle) return "none";
    const Text* clock = race.timeText.Get();
    // A missing label and an empty one both read "-", so the clock field is never blank.
    const std::string shown = clock && !clock->text.empty() ? clock->text : "-";
    const RivalControl* rival = race.rival.Get();
    return "kind " + std::string(RunningTypeName(race.currentLevel.runningType)) + " stage " +
           std::to_string(race.currentIndexLevel) + " clock " + shown + " player " + Meters(race.currentMeter) +
           " rival " + (rival ? Meters(rival->runningCount) : std::string("-")) + " result " +
           StageName(race.stage());
}

// The pref key under which the number of cleared stages of a kind is kept. TimerRun leaves the
// switch and shares the final return with a value outside the enum.
const char* KindKey(RunningType t) {
    switch (t) {
        case RunningType::RivalRun: return "PVE Rival Stage";
        case RunningType::LongRun: return "PVE Durable Stage";
        case RunningType::Hurdle: return "PVE Hurdle Stage";
        case RunningType::TimerRun: break;
    }
    return "PVE Time Stage";
}

}  // namespace

std::string StartRaceStage(Game& game, RunningType kind, int index) {
    Engine& e = game.engine();
    PVEGameSceneControl* racePtr = RaceOf(e);
    if (!racePtr) return "the scene has no race";
    PVEGameSceneControl& race = *racePtr;
    const ChallengeStageList* list = e.Find<ChallengeStageList>();
    if (!list) return "no challenge stages";
    const std::vector<TimeRunningLevel>& stages = list->stages.Of(kind);
    // With 5 stages, indexes 0 to 4 pass. A kind without stages refuses every index.
    if (index < 0 || static_cast<size_t>(index) >= stages.size())
        return std::string(RunningTypeName(kind)) + " has " + std::to_string(stages.size()) + " stages";
    const int cleared = game.prefs().GetInt(KindKey(kind), 0);
    // Indexes start at 0, so with 2 cleared, stages 0 and 1 can be run again, stage 2 is the next
    // one and stage 3 is locked. A kind with no stored count has 0 cleared, which leaves stage 0
    // open.
    if (index > cleared)
        return "stage " + std::to_string(index) + " is locked: " + std::to_string(cleared) + " cleared";
    // Won and Lost count as on screen too. This comes before the window bar is touched, so a
    // refusal here changes nothing.
    if (race.stage() != PVEGameSceneControl::Stage::Idle) return "a race is on screen";

    // As a player starts one: the challenge window's play button on the stage's card, so the
    // window's own checks (the kind's unlock level, the other first stage) apply.
    SceneObject* barObject = e.FindPath("Canvas/WindowBar");
    auto* windows = barObject ? barObject->GetComponent<ButtonWindowSetControl>() : nullptr;
    if (!windows) return "no window bar";
    windows->ChangeWindow(ButtonWindowSetControl::kChallenge);
    SceneObject* window = windows->curentWindow.Get();
    PVEMenuControl* menu = window ? window->GetComponentInChildren<PVEMenuControl>(true) : nullptr;
    if (!menu) return "the challenge window did not open";
    menu->StartChallenge(index, static_cast<int>(kind));
    // Success is read from the race itself: if it is still Idle, the menu did not start it. The
    // window opened above is then closed, so a refused command does not leave it on screen.
    if (race.stage() == PVEGameSceneControl::Stage::Idle) {
        windows->Close();
        return "the challenge window refused the stage (its reason is in the log)";
    }
    return "";
}

namespace {

std::string Start(HeadlessDriver& d, const std::string& kindArg, const std::string& indexArg) {
    std::optional<RunningType> kind = RunningTypeFromName(kindArg);
    // The name is tried first, then a single digit that is cast to the enum: "2" passes this test,
    // "4" and "12" do not.
    if (!kind && kindArg.size() == 1 && kindArg[0] >= '0' && kindArg[0] <= '3')
        kind = static_cast<RunningType>(kindArg[0] - '0');
    if (!kind) return Err("unknown race kind " + kindArg + " (TimerRun, RivalRun, LongRun, Hurdle or 0..3)");
    int index = 0;
    try {
        size_t used = 0;
        index = std::stoi(indexArg, &used);
        // stoi stops at the first character that is no digit and reports how far it got: "3x"
        // gives 3 with used at 1 instead of 2 and is refused. Text without a number, or a number
        // beyond int, throws and ends in the catch below. "-1" parses and is turned down by the
        // range check in StartRaceStage.
        if (used != indexArg.size()) return Err("bad stage index " + indexArg);
    } catch (const std::exception&) {
        return Err("bad stage index " + indexArg);
    }
    const std::string why = StartRaceStage(*d.game(), *kind, index);
    return why.empty() ? "ok" : Err(why);
}

std::string Race(HeadlessDriver& d, const std::vector<std::string>& a) {
    if (!d.game()) return Err("no game");
    Engine& e = d.game()->engine();
    PVEGameSceneControl* race = RaceOf(e);
    if (!race) return Err("the scene has no race");
    // a[0] is the command word itself, so a size of 1 means no arguments.
    if (a.size() == 1) return State(*race);
    if (a.size() == 4 && a[1] == "start") return Start(d, a[2], a[3]);
    return Err("usage: race, race start KIND INDEX");
}
}  // namespace

void AddRaceCommands(HeadlessDriver& driver) { driver.AddCommand("race", Race); }

}  // namespace zt
