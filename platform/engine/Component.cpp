#include "platform/engine/Component.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

Component::~Component() = default;

void Component::Log(const std::string& line) const { engine().log().Info(line); }

void Component::LogError(const std::string& line) const { engine().log().Error(line); }

bool Component::ActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    engine().Relist(this);
    // A component still waiting for the end of its Build is skipped by the engine itself; one
    // that already lives gets its hooks now, even while some other Build is running.
    if (!object_->ActiveInHierarchy()) return;
    Engine::CallScope scope(engine());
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
