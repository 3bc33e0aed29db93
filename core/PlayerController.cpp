/*
 * Turns taps into running speed and places the cat. A tap fills countSet, which AnimationControl
 * drains each frame, speeding up while it is above 0 and slowing down after, and reports the speed
 * to the game master. Once a second a draw may start a critical run, which doubles multiSpeed for
 * a while. The stats behind this are rebuilt from the store and the worn items by
 * UpdatePlayerInfor, so whoever changes either has to call it.
 */
#include "core/PlayerController.hpp"

#include <string>

#include <algorithm>

#include "core/CanvasComponentList.hpp"
#include "core/ChallengeRace.hpp"
#include "core/GameMaster.hpp"
#include "core/SaveKeys.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/prefs/PrefStore.hpp"

namespace zt {
namespace {
void SetShown(Ref<SceneObject>& ref, bool shown) {
    if (SceneObject* o = ref.Get()) o->SetActive(shown);
}
}  // namespace

// Taken before Update first moves the object; later positions are counted from here.
void PlayerController::Awake() { trackOrigin_ = gameObject().Position(); }

float PlayerController::PixelsPerMeter() const {
    const Camera* cam = engine().Find<Camera>();
    return cam && cam->pixelsPerUnit > 0 ? cam->pixelsPerUnit : 1.0f;
}

// The game master's reference comes first, then the one in the canvas hub. Null when neither is
// set, so callers have to check.
ChallengeRace* PlayerController::Race() const {
    if (GameMaster* gm = Master())
        if (ChallengeRace* race = gm->timerRunSceneControl.Get()) return race;
    if (CanvasComponentList* hub = CanvasComponentList::myInstance(engine())) return hub->PVE.Get();
    return nullptr;
}

void PlayerController::Start() {
    // Comes first: the walk-in plays on the chosen cat's animator, and the stats add up its worn
    // items.
    UpdateCharacterChange();
    StartRoutine(GetInTimer());
    CritRateControl();
    Repeat(1.0f, 1.0f, [this] { CheckCrit(); });
    UpdatePlayerInfor();
}

void PlayerController::Update() {
    // Runs before the cat is placed, so this frame's meters are reported before the race position
    // is read.
    AnimationControl();
    currentSpeedScrollModifier = maxSpeed;
    currentMovingValue = maxSpeed > 0 ? maxSpeed * (currentSpeed / maxSpeed) : currentSpeed;
    UpdateAnimationSpeed();
    // On the track the cat stands at its race meters; in the room at its spot on the machine,
    // whatever a race left behind.
    ChallengeRace* race = Race();
    const GameMaster* gm = Master();
    // On the track, 12 m at 50 pixels per meter from an origin of 200 puts the cat at x = 800.
    const bool racing = race && gm && gm->modeGame != ModeGame::RunningMachine;
    SceneObject& self = gameObject();
    self.SetPosition({racing ? trackOrigin_.x + race->currentMeter * PixelsPerMeter() : trackOrigin_.x,
                      self.Position().y});
    // A held jump key sets the speed every frame, so it waits for the go like the taps do.
    if (engine().input().GetKey(Key::Space) && !(race && race->HoldsTaps())) Jump();
    if (countRemind < 0) SetShown(taptaptap, true);
    countRemind -= engine().time().deltaTime;
}

void PlayerController::AddSpeed() {
    SetShown(taptaptap, false);
    countRemind = 1.5f;
    // Two quick taps fill the charge to 1 and further ones add nothing. The time spent idle below
    // 0 is dropped first, so a tap after a long rest counts in full. A full charge lasts 1 /
    // holdLength seconds.
    countSet = std::min(std::max(countSet, 0.0f) + 0.5f, 1.0f);
}

// The parameter handles belong to one animator, so they are fetched again when a change of cat
// brings another.
Animator* PlayerController::AnimatorWithParams() {
    Animator* anim = animator.Get();
    if (anim && anim != paramsOf_) {
        paramsOf_ = anim;
        idleTime_ = anim->FloatParam("IdleTime");
        blendRun_ = anim->FloatParam("BlendRun");
        superRun_ = anim->BoolParam("SuperRun");
    }
    return anim;
}

// Cached because it is asked for several times a frame; looked up again once the held one is gone
// or destroyed.
GameMaster* PlayerController::Master() const {
    GameMaster* gm = master_.Get();
    if (!gm || gm->gameObject().IsDestroyed()) {
        gm = GameMaster::myInstance(engine());
        master_ = gm;
    }
    return gm;
}

void PlayerController::AnimationControl() {
    const float dt = engine().time().deltaTime;
    Animator* anim = AnimatorWithParams();
    countSet -= dt * holdLength;
    if (countSet > 0) {
        if (anim) anim->SetFloat(idleTime_, 0);
        animStep += animAcceleration * dt;
        currentSpeed += acceleration * dt * multiSpeed;
    } else {
        if (anim) anim->SetFloat(idleTime_, anim->GetFloat(idleTime_) + dt);
        animStep -= animAcceleration * dt;
        // Losing maxSpeed per second brings the cat from top speed to a stop in one second,
        // whatever its stats.
        currentSpeed -= maxSpeed * dt;
        StopCrit();
    }
    // Reported before the clamp below, so the last slowing frame may hand over a speed under 0,
    // which the room's lap does not count.
    if (GameMaster* gm = Master()) gm->RunningCount(currentSpeed);
    animStep = std::clamp(animStep, 0.0f, 1.0f);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. When a critical run ends, multiSpeed is 1 again and the speed drops to maxSpeed
    // at once.
    currentSpeed = std::clamp(currentSpeed, 0.0f, std::max(0.0f, maxSpeed * multiSpeed));
    if (anim) anim->SetFloat(blendRun_, animStep);
}

void PlayerController::UpdateAnimationSpeed() {
    Character* c = curentCharacter.Get();
    if (!c) return;
    // Normal pace up to speed 15, double at 30, and no faster than 2.2 from 33 on.
    if (SkeletonAnimation* s = c->skeletonGraphic.Get())
        s->skeleton.timeScale = std::clamp(currentSpeed / 15.0f, 1.0f, 2.2f);
}

void PlayerController::Jump() {
    if (Animator* anim = animator.Get()) anim->Play("Jump");
    // Sets the speed to a quarter of the maximum, but at least 5: a maximum of 8 gives 5, one of
    // 40 gives 10.
    currentSpeed = std::clamp(maxSpeed * 0.25f, 5.0f, 100.0f);
}

// Needs a tap charge of at least 0.25 and no critical run in progress. A rate of 10 with
// multiplier 1 wins on draws below 10 of 100.
void PlayerController::CheckCrit() {
    if (countSet < 0.25f || isCriting) return;
    const float draw = engine().random().Range(0.0f, 100.0f);
    if (critRate * critMultiRate > draw)
        Crit();
    else
        CritRateControl();
}

// Counts the draws that failed since the last critical run; the third one restores the full
// chance.
void PlayerController::CritRateControl() {
    timeCritRecent -= 1;
    UpdatePlayerInfor();
    if (timeCritRecent <= 0) critMultiRate = 1;
}

void PlayerController::Crit() {
    timeCritRecent = 3;
    // Each critical run lowers the chance of the next: a rate of 10 counts as 9 after the first.
    // Runs that follow before the reset lower it further.
    critMultiRate -= 0.1f;
    isCriting = true;
    // An older timer left running would end the new run early.
    StopRoutine(supRunCor);
    supRunCor = StartRoutine(SuperRunTimer(5));
}

Routine PlayerController::SuperRunTimer(float time) {
    GameMaster* gm = GameMaster::myInstance(engine());
    multiSpeed = 2;
    if (Animator* anim = animator.Get()) anim->SetBool("SuperRun", true);
    if (gm) SetShown(gm->critText, true);
    co_await WaitSeconds(time);
    multiSpeed = 1;
    if (Animator* anim = animator.Get()) anim->SetBool("SuperRun", false);
    if ((gm = GameMaster::myInstance(engine()))) SetShown(gm->critText, false);
    isCriting = false;
}

// Undoes what SuperRunTimer set, because a stopped timer never gets past its wait to do so itself.
void PlayerController::StopCrit() {
    // Runs every frame the cat slows down.
    StopRoutine(supRunCor);
    isCriting = false;
    multiSpeed = 1;
    if (Animator* anim = AnimatorWithParams()) anim->SetBool(superRun_, false);
    if (GameMaster* gm = Master()) SetShown(gm->critText, false);
}

void PlayerController::GetIn() { StartRoutine(GetInTimer()); }

Routine PlayerController::GetInTimer() {
    if (Animator* anim = animator.Get()) anim->Play("Walk");
    if (ChallengeRace* race = Race()) SetShown(race->gameStartButton, false);
    // The game master and the race are looked up after every wait: they may be gone by then.
    float t = 1.5f;
    while (t > 0) {
        // Repeated every frame, so the tap area stays hidden even if something else shows it
        // during the walk-in.
        if (GameMaster* gm = GameMaster::myInstance(engine())) SetShown(gm->tapScreen, false);
        t -= engine().time().deltaTime;
        // Set anew each frame against AnimationControl, which lowers it while nobody taps.
        animStep = 0.5f;
        co_await NextFrame();
    }
    ChallengeRace* race = Race();
    if (race) SetShown(race->gameStartButton, true);
    // A race waiting for its start press keeps the tap area for its go sign.
    if (race && race->HoldsTaps()) co_return;
    if (GameMaster* gm = GameMaster::myInstance(engine())) SetShown(gm->tapScreen, true);
}

// The speed itself is not cleared: with no charge left, AnimationControl runs it down.
void PlayerController::ResetRunning() {
    StopCrit();
    StartRoutine(GetInTimer());
    countSet = 0;
    animStep = 0;
    if (Animator* anim = animator.Get()) anim->Play("Idle1");
}

// Starts over from the stored values on each call, so repeated calls do not pile up bonuses. A
// maximum speed of 5 with three bonus steps gives 5.6 before equipment. An index outside the list
// leaves the equipment out.
void PlayerController::UpdatePlayerInfor() {
    PrefStore& p = engine().Require<PrefStore>();
    buffExp = 1;
    buffGold = 1;
    buffCost = 0;
    acceleration = p.Get(keys::Acceleration) + p.Get(keys::AccelerationBonus) * 0.1f;
    maxSpeed = p.Get(keys::MaxSpeed) + p.Get(keys::MaxSpeedBonus) * 0.2f;
    critRate = p.Get(keys::CritRate) + p.Get(keys::CritRateBonus) * 0.1f;
    const int index = p.Get(keys::CurrentCharacter);
    if (index >= 0 && static_cast<size_t>(index) < character.size()) {
        if (Character* c = character[static_cast<size_t>(index)].Get()) {
            const EquipmentGroup& g = c->myEquipment;
            CheckInforfromEquipment(g.current_Skin);
            CheckInforfromEquipment(g.curent_Hood);
            CheckInforfromEquipment(g.current_Mask);
            CheckInforfromEquipment(g.current_Shirt);
        }
    }
    // Clamped after all items are added, so their order cannot change where the limit falls.
    critRate = std::clamp(critRate, 0.0f, 99.0f);
    buffCost = std::clamp(buffCost, 0.0f, 99.0f);
}

// Experience and gold bonuses add up: two items of 10 give 1.2. Speed and acceleration compound on
// the value so far: 10 becomes 11, then 12.1. Crit and sale add plain points.
void PlayerController::CheckInforfromEquipment(const EquipmentInformation* equip) {
    if (!equip) return;
    GameMaster* gm = GameMaster::myInstance(engine());
    if (!gm) return;
    const float v = gm->ReturnEquipmentValueStatus(*equip);
    switch (equip->buff) {
        case BuffType::None: break;
        case BuffType::Exp: buffExp += v / 100; break;
        case BuffType::Gold: buffGold += v / 100; break;
        case BuffType::Speed: maxSpeed += maxSpeed * v / 100; break;
        case BuffType::Accer: acceleration += acceleration * v / 100; break;
        case BuffType::Crit: critRate += v; break;
        case BuffType::Sale: buffCost += v; break;
    }
}

void PlayerController::UpdateCharacterChange() {
    const int index = engine().Require<PrefStore>().Get(keys::CurrentCharacter);
    if (character.empty()) return;
    size_t chosen = static_cast<size_t>(index);
    if (index < 0 || chosen >= character.size()) {
        // A stale index never reads past the list.
        LogError("cat " + std::to_string(index) + " does not exist; showing cat 0");
        chosen = 0;
    }
    Character* c = character[chosen].Get();
    // All are hidden first, so the cat shown before does not stay beside the new one.
    for (auto& ch : character)
        if (Character* each = ch.Get()) each->gameObject().SetActive(false);
    if (!c) return;
    animator = c->myAnimator;
    curentCharacter = c;
    c->gameObject().SetActive(true);
    // Its worn items count from the next recompute on, before its own start has run.
    c->UpdateCurrentEquipment();
}

}  // namespace zt
