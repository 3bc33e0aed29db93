#pragma once
// The computer-driven runner of rival, long and hurdle races: no input, it speeds up to its
// top speed, rolls for super runs of its own every second and jumps when the race says so.
// `runningCount` is the distance it has covered and its horizontal position.
#include "platform/engine/Animator.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class RivalControl : public Component {
    ZT_COMPONENT(RivalControl)
public:
    Ref<Animator> animator;
    float countSet = 0;
    float animStep = 0;
    float acceleration = 2.5f;
    float maxSpeed = 5.0f;
    float currentSpeed = 0;
    float movementSpeed = 1.0f;
    float critRate = 0;
    float animAcceleration = 2.0f;
    float holdLength = 1.0f;
    float multiSpeed = 1;
    RoutineHandle runCor;
    float runningCount = 0;
    float currentSpeedScrollModifier = 0;
    bool isCriting = false;
    float critMultiRate = 1;
    float timeCritRecent = 0;
    RoutineHandle supRunCor;
    // Where its meters are drawn: x = trackStartX + runningCount x pixelsPerMeter (set by the
    // race from the runner's track, so both runners share one scale).
    float trackStartX = 0;
    float pixelsPerMeter = 1;

    void Start() override;

    void StartRun();
    Routine Run();
    void AnimationControl();
    void EndRun();
    void Jump();
    void CheckCrit();
    void Crit();
    Routine SuperRunTimer(float time);
    void RunningCount(float value);
    void AddSpeed();
    void CritRateControl();
    void StopCrit();

    bool IsRacing() const { return Component::IsRunning(runCor); }

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, animator);
        ZT_FIELD(b, acceleration);
        ZT_FIELD(b, maxSpeed);
        ZT_FIELD(b, critRate);
        ZT_FIELD(b, animAcceleration);
        ZT_FIELD(b, holdLength);
        // State a script reads back (`field RivalControl.runningCount`).
        ZT_FIELD(b, currentSpeed);
        ZT_FIELD(b, runningCount);
        ZT_FIELD(b, multiSpeed);
        ZT_FIELD(b, isCriting);
        ZT_FIELD(b, critMultiRate);
        ZT_FIELD(b, timeCritRecent);
        ZT_FIELD(b, animStep);
        ZT_OP(b, StartRun);
        ZT_OP(b, EndRun);
        ZT_OP(b, Jump);
    }

private:
    Animator* AnimatorWithParams();
    Animator* paramsOf_ = nullptr;
    AnimatorParam blendRun_, superRun_;
};

}  // namespace zt
