#include "platform/engine/Component.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

Component::~Component() = default;

Engine& Component::engine() const { return object_->engine(); }

bool Component::ActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_->ActiveInHierarchy() || engine().Building()) return;
    if (on)
        engine().OnObjectActivated(this);
    else
        engine().OnObjectDeactivated(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!ActiveAndEnabled()) {
        LogError("routine not started: " + gameObject().Path() + " is inactive");
        return {};
    }
    return engine().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) engine().StopRoutine(handle);
    handle = {};
}

bool Component::IsRunning(RoutineHandle handle) const { return handle && engine().IsRunning(handle); }

void Component::StopAllRoutines() { engine().StopRoutinesOf(this); }

int Component::Repeat(float firstDelay, float every, std::function<void()> fn) {
    return engine().AddRepeat(this, firstDelay, every, std::move(fn));
}

void Component::CancelRepeat(int id) { engine().CancelRepeat(id); }

void Component::CancelAllRepeats() { engine().CancelRepeatsOf(this); }

}  // namespace zt
