/*
 * Walks the player through five steps. Each TutoStep method sets which objects are visible, then
 * starts its sequence, a coroutine that waits on saved gold or race progress. When the wait ends,
 * the coroutine records the progress and opens the next step, so Update has no part in advancing
 * and only checks the remote switch. The last sequence, or a start that finds PveTutorialDone
 * already at 2, goes through FinishTutorial, which grants the cats and hands over to EndTuto to
 * reveal the interface and destroy the object.
 */
#include "retention/TutorialControl.hpp"

#include "core/AnalysticsControl.hpp"
#include "core/CanvasComponentList.hpp"
#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "core/SafeMath.hpp"
#include "core/SaveKeys.hpp"
#include "core/UpgradeControl.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"
#include "retention/RemoteConfig.hpp"

namespace zt {
namespace {
constexpr int32_t kGoldToReveal = 300;
// Completed steps save 1 to 4; this value marks the whole tutorial as finished, which Start
// recognises as above 4.
constexpr int32_t kDone = 5;

void Show(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* s = o.Get()) s->SetActive(shown);
}
void Remove(const Ref<SceneObject>& o) {
    if (SceneObject* s = o.Get()) s->Destroy();
}
}  // namespace

void TutorialControl::Start() {
    if (engine().Require<PrefStore>().Get(keys::TutorialAtStart) > 4)
        EndTuto();
    else
        StartTuto();
}

// The remote switch ends the tutorial without FinishTutorial: this path grants no cat and leaves
// the saved step alone, so a later launch with the switch on resumes there.
void TutorialControl::Update() {
    const RemoteConfig* rc = engine().Find<RemoteConfig>();
    if (rc && rc->tutoToggle == 0) EndTuto();
}

// The waits capture this, so none may outlive the component.
void TutorialControl::OnDestroy() { StopRoutine(sequence_); }

void TutorialControl::StartTuto() {
    Show(taptaptap, true);
    for (const Ref<SceneObject>* o : {&hideButton, &twoSideUI, &buttonPVE, &buttonUpgrade, &buttonCollection,
                                      &buttonInventory, &buttonShop, &upgradePoint, &panelTuto})
        Show(*o, false);
    PrefStore& p = engine().Require<PrefStore>();
    // The first rival race was won but the game closed before its gift was paid on the way
    // back: the gift would have ended the tutorial, so the start does.
    if (p.Get(keys::PveTutorialDone) >= 2) {
        FinishTutorial();
        return;
    }
    // A negative step is no step the game writes; it starts over.
    switch (p.Get(keys::TutorialAtStart)) {
        // The saved number is the last step completed, not the one to show: 1 opens step 2, and 0
        // falls to the default.
        case 1: TutoStep_2(); break;
        case 2: TutoStep_3(); break;
        case 3: TutoStep_4(); break;
        case 4: TutoStep_5(); break;
        default: TutoStep_1(); break;
    }
}

// Stops the previous wait before starting the next, so an abandoned step cannot advance the
// tutorial as well. This matters when a step is called directly, as the reflected operations
// allow.
void TutorialControl::Run(Routine r) {
    StopRoutine(sequence_);
    sequence_ = StartRoutine(std::move(r));
}

void TutorialControl::TutoStep_1() {
    currentStep = 1;
    Run(Sequence1());
}

void TutorialControl::TutoStep_2() {
    currentStep = 2;
    Show(taptaptap, false);
    Show(buttonUpgrade, true);
    Show(panelTuto, false);
    Show(upgradePoint, false);
    Show(effectTuto, true);
    Show(buttonPVE, true);
    // Spending the gold moves the player on to the pointers; without it step 2 never ends.
    Run(Sequence2());
}

void TutorialControl::TutoStep_3() {
    currentStep = 3;
    Show(taptaptap, false);
    Show(buttonUpgrade, true);
    Show(panelTuto, true);
    Show(upgradePoint, true);
    Run(Sequence3());
}

void TutorialControl::TutoStep_4() {
    currentStep = 4;
    Show(taptaptap, false);
    Show(buttonUpgrade, true);
    Show(buttonPVE, true);
    Show(panelTuto, true);
    Show(upgradePoint, true);
    Show(PvePoint, false);
    Run(Sequence4());
}

void TutorialControl::TutoStep_5() {
    currentStep = 5;
    Show(taptaptap, false);
    Show(buttonUpgrade, true);
    Show(panelTuto, true);
    Show(upgradePoint, true);
    Run(Sequence5());
}

Routine TutorialControl::Sequence1() {
    co_await NextFrame();
    co_await WaitUntil([this] { return engine().Require<PrefStore>().Get(keys::GoldCoin) >= kGoldToReveal; });
    engine().Require<PrefStore>().Set(keys::TutorialAtStart, 1);
    TutoStep_2();
}

Routine TutorialControl::Sequence2() {
    co_await NextFrame();
    co_await WaitUntil([this] { return !CheckCoinEnough(); });
    engine().Require<PrefStore>().Set(keys::TutorialAtStart, 2);
    // The highlight belongs to step 2 alone.
    Show(effectTuto, false);
    RemoveSecondUpgradePointer();
    TutoStep_3();
}

// Steps 3 and 5 start their sequences after their own Show calls, so the choice made here wins:
// the upgrade pointer they turned on is hidden again and the race pointer takes its place.
void TutorialControl::ShowChallengePointer() {
    Show(taptaptap, false);
    Show(buttonUpgrade, true);
    Show(buttonPVE, true);
    Show(panelTuto, true);
    Show(upgradePoint, false);
    Show(PvePoint, true);
}

Routine TutorialControl::Sequence3() {
    ShowChallengePointer();
    co_await NextFrame();
    co_await WaitUntil([this] { return engine().Require<PrefStore>().Get(keys::PveTutorialDone) >= 1; });
    TutoStep_4();
    engine().Require<PrefStore>().Set(keys::TutorialAtStart, 3);
}

Routine TutorialControl::Sequence4() {
    co_await NextFrame();
    co_await WaitUntil([this] { return !CheckCoinEnough(); });
    engine().Require<PrefStore>().Set(keys::TutorialAtStart, 4);
    RemoveSecondUpgradePointer();
    TutoStep_5();
}

Routine TutorialControl::Sequence5() {
    ShowChallengePointer();
    co_await NextFrame();
    // Completed in the room, not over a race's result panels.
    co_await WaitUntil([this] {
        // With no game master to ask, race progress alone decides.
        const GameMaster* gm = GameMaster::myInstance(engine());
        return engine().Require<PrefStore>().Get(keys::PveTutorialDone) >= 2 &&
               (!gm || gm->modeGame == ModeGame::RunningMachine);
    });
    FinishTutorial();
}

// Called on leaving steps 2 and 4 and again from EndTuto, because a resumed game may have skipped
// the earlier calls. Clearing the reference lets a repeat find nothing to remove.
void TutorialControl::RemoveSecondUpgradePointer() {
    Remove(upgradePoint2);
    upgradePoint2 = nullptr;
}

// The grant does not depend on the game master or the canvas; without them only the announcement
// is skipped. EndTuto must come last, since it destroys this object.
void TutorialControl::FinishTutorial() {
    if (ended_) return;
    PrefStore& p = engine().Require<PrefStore>();
    // A cat already announced (the level-up grant while the tutorial was off) is not
    // announced twice.
    const bool announced = p.Get(keys::SecondCharacterUnlock) != 0;
    p.Set(keys::HarleCharacterUnlock, 1);
    p.Set(keys::BlossomCharacterUnlock, 1);
    // Marks the grant, so the level-up path never shows the panel again.
    p.Set(keys::SecondCharacterUnlock, 1);
    GameMaster* gm = GameMaster::myInstance(engine());
    CanvasComponentList* hub = CanvasComponentList::myInstance(engine());
    if (!announced && gm && gm->cat2Unlock && hub)
        if (SceneObject* canvas = hub->canvas.Get()) engine().Instantiate(gm->cat2Unlock, *canvas);
    p.Set(keys::TutorialAtStart, kDone);
    if (AnalysticsControl* a = gm ? gm->analystics.Get() : nullptr) a->FireEvent("Complete_Tutorial");
    EndTuto();
}

// The flag lets the clean-up run once, even if Update or FinishTutorial asks again. Buttons are
// shown for good, while pointers, highlight and panel are destroyed.
void TutorialControl::EndTuto() {
    if (ended_) return;
    ended_ = true;
    StopRoutine(sequence_);
    if (GridLayout* g = grid.Get()) g->SetEnabled(true);
    for (const Ref<SceneObject>* o : {&taptaptap, &hideButton, &twoSideUI, &buttonPVE, &buttonUpgrade,
                                      &buttonCollection, &buttonInventory, &buttonShop})
        Show(*o, true);
    for (const Ref<SceneObject>* o : {&PvePoint, &effectTuto, &upgradePoint, &panelTuto}) Remove(*o);
    RemoveSecondUpgradePointer();
    gameObject().Destroy();
}

// True while the gold covers at least one of the three upgrades. If GetCost gave 1.5 for each, the
// prices would be 150, 150 and 300: 150 gold is still enough, 149 is not, and that ends the waits
// of steps 2 and 4.
bool TutorialControl::CheckCoinEnough() const {
    PrefStore& p = engine().Require<PrefStore>();
    const int32_t gold = p.Get(keys::GoldCoin);
    const int32_t speed = TruncToInt(GetCost(p.Get(keys::MaxSpeedBonus)) * 100.0f);
    const int32_t accel = TruncToInt(GetCost(p.Get(keys::AccelerationBonus)) * 100.0f);
    const int32_t crit = TruncToInt(GetCost(p.Get(keys::CritRateBonus)) * 200.0f);
    return gold >= accel || gold >= speed || gold >= crit;
}

// Without a game master or player the buff cost counts as 0.
float TutorialControl::GetCost(float level) const {
    const GameMaster* gm = GameMaster::myInstance(engine());
    const PlayerController* player = gm ? gm->player.Get() : nullptr;
    return UpgradeControl::GetCost(level, player ? player->buffCost : 0.0f);
}

}  // namespace zt
