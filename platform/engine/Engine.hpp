#pragma once
// Owns the scene, the frame loop, time, random, input, routines and repeating calls.
// One frame: main-thread queue -> input -> Start -> Update -> routines -> repeating calls ->
// deferred removals -> end-of-frame hooks (the store's hand-off). The host renders after.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Time.hpp"

namespace zt {

class Button;

class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scene roots are the children of a hidden root object.
    SceneObject& Root() { return *root_; }
    SceneObject* CreateRoot(std::string name, RectF rect = {0, 0, 720, 1280});
    SceneObject* FindPath(std::string_view path) const;  // "Canvas/TopBar/Gold"
    // Removes every scene root and builds the new scene at the end of the frame. Called by the
    // host between frames, outside any hook or action, it does so at once.
    void LoadScene(std::string name, std::function<void(Engine&)> builder);
    const std::string& SceneName() const { return sceneName_; }

    // Components added inside Build() get Awake/OnEnable only after fn returns, so a builder
    // can set fields first, as a copy spawned from a template would have them.
    void Build(const std::function<void()>& fn);
    SceneObject* Instantiate(const Template& tmpl, SceneObject& parent);

    void Step(float unscaledDelta);
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }

    // Thread-safe: services post completions; they run at the start of the next frame.
    void Post(std::function<void()> fn);
    void AddEndOfFrameHook(std::function<void()> fn) { endOfFrameHooks_.push_back(std::move(fn)); }

    // A press as a player makes it: refused (false) when not active in hierarchy or not
    // interactable. Runs the button's actions.
    bool Press(Button& button);
    // The topmost button under a canvas point that would take a press, or null.
    Button* HitTest(Vec2 p) const;

    void BuildDrawList(DrawList& out) const;

    // Service locator: the host provides the platform services the game reads.
    template <typename T>
    void Provide(T* service) {
        services_[std::type_index(typeid(T))] = static_cast<void*>(service);
    }
    template <typename T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // One T per engine, made on first use and kept as long as the engine: the game's event
    // channels live here, so a component reaches them from its Awake whatever the build order.
    template <typename T>
    T& Shared() {
        std::shared_ptr<void>& slot = shared_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    template <typename T>
    T* FindComponent() const {  // the newest live one
        for (auto it = components_.rbegin(); it != components_.rend(); ++it)
            if (auto* t = dynamic_cast<T*>(Live(it->Get()))) return t;
        return nullptr;
    }
    Component* FindComponentByType(std::string_view typeName) const;

    // Engine internals used by Component and SceneObject.
    void OnComponentAttached(Component* c);
    void OnObjectActivated(Component* c);
    void OnObjectDeactivated(Component* c);
    void QueueDestroy(SceneObject* o);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopRoutinesOf(Component* owner);
    int AddRepeat(Component* owner, float firstDelay, float every, std::function<void()> fn);
    void CancelRepeat(int id);
    void CancelRepeatsOf(Component* owner);
    bool Building() const { return buildDepth_ > 0; }

    // Held while a hook, an action, a builder or a routine's first run is on the stack. A scene
    // load asked for inside one, even between frames, waits for the end of the next frame, so
    // nothing is removed under code that is still running or about to use what it made.
    class CallScope {
    public:
        explicit CallScope(Engine& e) : e_(e) { ++e_.callDepth_; }
        ~CallScope() { --e_.callDepth_; }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        Engine& e_;
    };

private:
    // First member, so it outlives the scene torn down in the destructor.
    std::map<std::type_index, std::shared_ptr<void>> shared_;

    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        Component* ownerRaw;
        Routine::Handle root;
        uint64_t notBeforeFrame;
        double wakeAt;
        WaitKind wakeKind;
        bool alive;
    };
    struct RepeatEntry {
        int id;
        Ref<Component> owner;
        Component* ownerRaw;
        double nextTime;
        float every;
        std::function<void()> fn;
        bool alive;
    };

    // c when it is set and neither it nor its object is being removed, else null.
    static Component* Live(Component* c) {
        return c && !c->destroyed_ && !c->gameObject().IsDestroyed() ? c : nullptr;
    }
    void StopEntry(RoutineEntry& e);
    void RunQueue();
    void RunInput();
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunRepeats();
    void FlushDestroys();
    void ResumeEntry(RoutineEntry& e);
    static Routine::Handle Leaf(Routine::Handle root);
    static void DestroyChain(Routine::Handle root);
    void DestroyObjectNow(SceneObject* o);
    void DrawObject(const SceneObject& o, DrawList& out, float alpha) const;
    void CollectHits(const SceneObject& o, Vec2 p, bool interactable, std::vector<std::pair<const SceneObject*, bool>>& hits) const;

    std::unique_ptr<SceneObject> root_;
    GameTime time_;
    Random random_;
    Input input_;
    Ref<Button> pressed_;
    std::vector<Ref<Component>> components_;
    std::vector<Ref<Component>> unstarted_;  // created, Start not run yet
    bool removedAny_ = false;                // components_ holds unset entries to drop
    uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<uint64_t> executing_;
    bool inFrame_ = false;
    std::vector<std::unique_ptr<RepeatEntry>> repeats_;
    int nextRepeatId_ = 1;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> endOfFrameHooks_;
    std::map<std::type_index, void*> services_;
    int buildDepth_ = 0;
    int callDepth_ = 0;
    std::vector<Ref<Component>> buildPending_;
    std::string sceneName_;
    std::function<void(Engine&)> pendingScene_;
    std::string pendingSceneName_;
};

// The instance accessors of the game's shared components: the cached instance while it
// lives in this engine, otherwise the newest live one, found once and cached.
template <typename T>
T* CachedInstance(Engine& engine) {
    static Ref<T> cached;
    T* t = cached.Get();
    if (t && &t->engine() == &engine && !t->gameObject().IsDestroyed()) return t;
    t = engine.FindComponent<T>();
    cached = t;
    return t;
}

}  // namespace zt
