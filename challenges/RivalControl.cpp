/*
 * Moves a computer-driven runner by adding up its speed into metres each frame and placing its
 * object from that count. StartRun launches the frame loop Run, which calls AnimationControl
 * before it writes the position. A separate roll, repeated from Start on, can launch a super run
 * that doubles multiSpeed for a while, which the frame loop picks up on its next step.
 */
#include "challenges/RivalControl.hpp"

#include <algorithm>

#include "core/GameMaster.hpp"
#include "core/PlayerController.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

void RivalControl::Start() {
    critMultiRate = 1;
    if (GameMaster* gm = GameMaster::myInstance(engine()))
        if (PlayerController* runner = gm->player.Get()) movementSpeed = runner->movementSpeed;
    // Rolls from the spawn on, also before the go sign and after the end, until removal.
    Repeat(1.0f, 1.0f, [this] { CheckCrit(); });
}

// Looks the parameter handles up again only when another animator has been assigned; null means
// none is set, so callers test the result first.
Animator* RivalControl::AnimatorWithParams() {
    Animator* anim = animator.Get();
    if (anim && anim != paramsOf_) {
        paramsOf_ = anim;
        blendRun_ = anim->FloatParam("BlendRun");
        superRun_ = anim->BoolParam("SuperRun");
    }
    return anim;
}

void RivalControl::StartRun() {
    runningCount = 0;
    StopRoutine(runCor);
    runCor = StartRoutine(Run());
}

Routine RivalControl::Run() {
    co_await NextFrame();
    for (;;) {
        AnimationControl();
        SceneObject& o = gameObject();
        o.SetPosition({trackStartX + runningCount * pixelsPerMeter, o.Position().y});
        co_await NextFrame();
    }
}

void RivalControl::AnimationControl() {
    const float dt = engine().time().deltaTime;
    animStep += animAcceleration * dt;
    currentSpeed += acceleration * dt * multiSpeed;
    // The meters take the speed before the clamp below, as the player's do.
    if (currentSpeed > 0) runningCount += currentSpeed * dt;
    animStep = std::clamp(animStep, 0.0f, 1.0f);
    // multiSpeed scales acceleration and cap alike: with the defaults 2.5 and 5, a super run gains
    // 5 per second up to 10, and this clamp cuts the speed back to 5 afterwards.
    currentSpeed = std::clamp(currentSpeed, 0.0f, std::max(0.0f, maxSpeed * multiSpeed));
    if (Animator* anim = AnimatorWithParams()) anim->SetFloat(blendRun_, animStep);
}

void RivalControl::EndRun() {
    // Crit rolls and a super run in progress go on.
    StopRoutine(runCor);
    if (Animator* anim = AnimatorWithParams()) anim->SetFloat(blendRun_, 0);
}

void RivalControl::Jump() {
    if (Animator* anim = animator.Get()) anim->Play("Jump");
    // A quarter of the top speed, held between 5 and 100: a top speed of 40 gives 10, one of 8
    // gives 5.
    currentSpeed = std::clamp(maxSpeed * 0.25f, 5.0f, 100.0f);
}

// Each win takes 0.1 off the multiplier, so a critRate of 20 wins on draws below 20, then below
// 18. Three lost rolls in a row restore it to 1; rolls during a super run count for nothing.
void RivalControl::CheckCrit() {
    if (isCriting) return;
    const float draw = engine().random().Range(0.0f, 100.0f);
    if (critRate * critMultiRate > draw) {
        Crit();
    } else {
        timeCritRecent -= 1;
        if (timeCritRecent <= 0) critMultiRate = 1;
    }
}

void RivalControl::Crit() {
    timeCritRecent = 3;
    critMultiRate -= 0.1f;
    isCriting = true;
    StopRoutine(supRunCor);
    supRunCor = StartRoutine(SuperRunTimer(5));
}

Routine RivalControl::SuperRunTimer(float time) {
    multiSpeed = 2;
    if (Animator* anim = AnimatorWithParams()) anim->SetBool(superRun_, true);
    co_await WaitSeconds(time);
    multiSpeed = 1;
    if (Animator* anim = AnimatorWithParams()) anim->SetBool(superRun_, false);
    isCriting = false;
}

void RivalControl::RunningCount(float value) {
    if (value > 0) runningCount += engine().time().deltaTime * value;
}

void RivalControl::AddSpeed() { countSet = std::min(std::max(countSet, 0.0f) + 0.5f, 1.0f); }

void RivalControl::CritRateControl() {
    timeCritRecent -= 1;
    if (timeCritRecent <= 0) critMultiRate = 1;
}

void RivalControl::StopCrit() {
    // Stopping the routine skips its closing steps, so they are repeated here.
    StopRoutine(supRunCor);
    isCriting = false;
    multiSpeed = 1;
    if (Animator* anim = AnimatorWithParams()) anim->SetBool(superRun_, false);
}

}  // namespace zt
