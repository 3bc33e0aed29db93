#pragma once
// The player's runner: taps charge it, the charge accelerates it, its speed goes to the
// game master every frame; super runs, the walk-in, the tap hint and the effective stats.
#include <vector>

#include "collection/Character.hpp"
#include "collection/EquipmentInformation.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class ChallengeRace;
class GameMaster;

class PlayerController : public Component {
    ZT_COMPONENT(PlayerController)
public:
    Ref<Animator> animator;
    float countSet = 0;
    float animStep = 0;
    Ref<SceneObject> taptaptap;
    float animAcceleration = 2.0f;
    float holdLength = 1.0f;
    float acceleration = 2.5f;
    float maxSpeed = 5.0f;
    float currentSpeed = 0;
    float critRate = 1;
    float multiSpeed = 1;
    float movementSpeed = 1.0f;
    float currentSpeedScrollModifier = 0;
    float currentMovingValue = 0;
    std::vector<Ref<Character>> character;
    Ref<Character> curentCharacter;
    float buffExp = 1;
    float buffGold = 1;
    float buffCost = 0;
    float countRemind = 1.5f;
    bool isCriting = false;
    float critMultiRate = 1;
    float timeCritRecent = 0;
    RoutineHandle supRunCor;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddSpeed();
    void ResetRunning();
    void Jump();
    void UpdatePlayerInfor();
    void CheckInforfromEquipment(const EquipmentInformation* equip);
    void UpdateCharacterChange();
    void CheckCrit();
    void CritRateControl();
    void Crit();
    void StopCrit();
    Routine SuperRunTimer(float time);
    void GetIn();
    Routine GetInTimer();
    void AnimationControl();
    void UpdateAnimationSpeed();

    // Where the cat stands in the room; a race track's meter 0 is the same spot, so the room and
    // the track share one origin and a race only moves the cat to the right of it.
    Vec2 TrackOrigin() const { return trackOrigin_; }
    // World pixels per meter: the camera's pixels per world unit (1 without a camera).
    float PixelsPerMeter() const;
    // The race on screen, if any (the game master's, else the hub's).
    ChallengeRace* Race() const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, animator);
        ZT_FIELD(b, taptaptap);
        ZT_FIELD(b, character);
        ZT_FIELD(b, curentCharacter);
        // State a script reads back (`field PlayerController.currentSpeed`).
        ZT_FIELD(b, currentSpeed);
        ZT_FIELD(b, countSet);
        ZT_FIELD(b, animStep);
        ZT_FIELD(b, multiSpeed);
        ZT_FIELD(b, isCriting);
        ZT_FIELD(b, critMultiRate);
        ZT_FIELD(b, acceleration);
        ZT_FIELD(b, maxSpeed);
        ZT_FIELD(b, critRate);
        ZT_FIELD(b, buffExp);
        ZT_FIELD(b, buffGold);
        ZT_FIELD(b, buffCost);
        ZT_FIELD(b, timeCritRecent);
        ZT_OP(b, AddSpeed);
        ZT_OP(b, ResetRunning);
        ZT_OP(b, Jump);
        ZT_OP(b, GetIn);
    }

private:
    // Resolved once, not looked up by name or type every frame.
    Animator* AnimatorWithParams();
    GameMaster* Master() const;
    Animator* paramsOf_ = nullptr;
    AnimatorParam idleTime_, blendRun_, superRun_;
    mutable Ref<GameMaster> master_;
    Vec2 trackOrigin_{};
};

}  // namespace zt
