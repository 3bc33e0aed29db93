#pragma once
// Base of every behaviour. Hooks follow the object's life: Awake when created (or first
// activated), OnEnable/OnDisable on each activation change, Start once before the first
// Update, Update every frame while active, OnDestroy at removal.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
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
private:                                                                    \
    using Self = Type;

// Declares a scene-wide component: one the rest of the scene finds through its engine
// (engine.Find<T>() / Require<T>()). The engine lists it when it is attached, so a builder
// or an earlier Awake already finds it, and drops it when its object starts going away.
// The newest live one answers; types derived from it are found under its name.
#define ZT_SCENE_WIDE(Type)         \
public:                             \
    using SceneWideType = Type;     \
                                    \
private:

class Component : public Tracked {
public:
    ~Component() override;
    virtual std::string_view TypeName() const = 0;

    SceneObject& gameObject() const { return *object_; }
    Engine& engine() const { return *engine_; }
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

protected:
    // Developer log lines through this component's engine.
    void Log(const std::string& line) const;
    void LogError(const std::string& line) const;

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;  // its object's, kept here as it is asked every frame
    size_t sceneWideKey_ = 0;  // TypeKey + 1 of its scene-wide type, 0 when not scene-wide
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingBuild_ = false;
    bool hasUpdate_ = false;  // declares its own Update
    bool inStarts_ = false;   // listed in the engine's start queue
    bool inUpdates_ = false;  // listed in the engine's update list
};

}  // namespace zt
