#pragma once
// Base of every behaviour. Hooks follow the object's life: Awake when created (or first
// activated), OnEnable/OnDisable on each activation change, Start once before the first
// Update, Update every frame while active, OnDestroy at removal.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/DrawList.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"

namespace zt {

class Engine;
class SceneObject;

// Declares the type name a component is known by in bindings, fields and tools.
#define ZT_COMPONENT(Type)                                                  \
public:                                                                     \
    static constexpr std::string_view StaticTypeName() { return #Type; }    \
    std::string_view TypeName() const override { return StaticTypeName(); } \
                                                                            \
private:

class Component : public Tracked {
public:
    ~Component() override;
    virtual std::string_view TypeName() const = 0;

    SceneObject& gameObject() const { return *object_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool ActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // Widgets and views add their primitives; rect is the object's rectangle on the canvas.
    virtual void Draw(DrawList&, const RectF& /*rect*/, float /*alpha*/) {}

    // Starts a timed sequence; it runs at once up to its first wait. Refused (empty handle)
    // while the object is inactive, as the sequence would be ended at once anyway.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAllRoutines();

    // Calls fn after firstDelay seconds of game time, then every `every` seconds, until the
    // component is removed or the call is cancelled.
    int Repeat(float firstDelay, float every, std::function<void()> fn);
    void CancelRepeat(int id);
    void CancelAllRepeats();

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingBuild_ = false;
};

}  // namespace zt
