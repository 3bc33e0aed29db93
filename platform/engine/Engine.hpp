#pragma once
// Owns the scene, the frame loop, time, random, input, routines and repeating calls.
// One frame: main-thread queue -> input -> Start -> Update -> routines -> repeating calls ->
// deferred removals -> end-of-frame hooks (the store's hand-off). The host renders after.
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/EngineError.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Display.hpp"
#include "platform/engine/TypeKey.hpp"

namespace zt {

class Button;
class CanvasGroup;

class Engine {
public:
    // The log may be shared with services the host wires to this engine; null makes one.
    explicit Engine(uint64_t seed = 1, std::shared_ptr<Logger> log = nullptr);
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
    // Scenes known by name, so a scene (the loading scene) can ask for the next one without
    // knowing how it is built. Loading an unknown name logs it and records the failure for
    // the host, which ends the game with an error.
    void RegisterScene(std::string name, std::function<void(Engine&)> builder);
    bool LoadScene(const std::string& name);
    const std::string& SceneLoadFailure() const { return sceneLoadFailure_; }

    DisplaySettings& display() { return display_; }
    const DisplaySettings& display() const { return display_; }

    // Components added inside Build() get Awake/OnEnable only after fn returns, so a builder
    // can set fields first, as a copy spawned from a template would have them.
    void Build(const std::function<void()>& fn);
    SceneObject* Instantiate(const Template& tmpl, SceneObject& parent);
    // For pools of spawned copies, so a copy can be shown again instead of made again.
    // Forget gives an object and everything below it a new identity: references to them read
    // as unset, as after a removal (their components keep theirs). Renew makes the components
    // of an inactive subtree start again as a copy made now would: they come after every
    // component that exists, and each runs Start before its first update once active. Both
    // refuse an object whose removal is pending; Renew refuses one that is active.
    bool Forget(SceneObject& o);
    bool Renew(SceneObject& o);

    void Step(float unscaledDelta);
    GameTime& time() { return time_; }
    const GameTime& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }

    // Thread-safe: services post completions; they run at the start of the next frame.
    void Post(std::function<void()> fn);
    void AddEndOfFrameHook(std::function<void()> fn) {
        endOfFrameHooks_.push_back(std::make_unique<std::function<void()>>(std::move(fn)));
    }

    // A press as a player makes it: refused (false) when not active in hierarchy or not
    // interactable. Runs the button's actions.
    bool Press(Button& button);
    // Whether Press would take it now: also false inside a canvas group that is see-through
    // to presses or not interactable.
    bool CanPress(const Button& button) const;
    // The topmost button under a canvas point that would take a press, or null.
    Button* HitTest(Vec2 p) const;
    // While set, only buttons under this object take presses (a full-screen ad); null clears.
    void SetModal(SceneObject* modal) { modal_ = modal; }
    SceneObject* Modal() const { return modal_.Get(); }

    void BuildDrawList(DrawList& out) const;

    // Finding things. A service is what the host provides (Provide); a scene-wide component
    // (ZT_SCENE_WIDE) is listed by the engine while it lives. Find answers null when there is
    // none; Require throws MissingInstanceError naming the type (see EngineError.hpp).
    template <typename T>
    void Provide(T* service) {
        static_assert(!IsSceneWide<T>, "scene-wide components are listed by the engine, not provided");
        const size_t key = TypeKey<T>();
        if (services_.size() <= key) services_.resize(key + 1, nullptr);
        services_[key] = static_cast<void*>(service);
    }
    template <typename T>
    T* Find() const {
        if constexpr (IsSceneWide<T>) {
            Component* c = FindSceneWide(TypeKey<typename T::SceneWideType>());
            if constexpr (std::is_same_v<T, typename T::SceneWideType>)
                return static_cast<T*>(c);
            else
                return dynamic_cast<T*>(c);
        } else {
            const size_t key = TypeKey<T>();
            return key < services_.size() ? static_cast<T*>(services_[key]) : nullptr;
        }
    }
    template <typename T>
    T& Require() const {
        if (T* t = Find<T>()) return *t;
        throw MissingInstanceError(TypeNameOf<T>());
    }

    // One T per engine, made on first use and kept as long as the engine: the game's event
    // channels live here, so a component reaches them from its Awake whatever the build order.
    template <typename T>
    T& Shared() {
        const size_t key = TypeKey<T>();
        if (shared_.size() <= key) shared_.resize(key + 1);
        std::shared_ptr<void>& slot = shared_[key];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // The newest live component of that registered type name (tools reach components by name).
    Component* FindComponentByType(std::string_view typeName) const;

    // This engine's developer log and weak-reference table.
    Logger& log() const { return *log_; }
    const std::shared_ptr<Logger>& sharedLog() const { return log_; }
    RefTable& refs() { return refs_; }

private:
    friend class Component;
    friend class SceneObject;
    friend class Button;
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

    // First data member, so it outlives the scene torn down in the destructor.
    std::vector<std::shared_ptr<void>> shared_;

    template <typename T>
    static constexpr bool IsSceneWide = requires { typename T::SceneWideType; };

    // Used by Component and SceneObject only.
    void OnComponentAttached(Component* c);
    void OnObjectActivated(Component* c);
    void OnObjectDeactivated(Component* c);
    // Puts c into or out of the start queue and the update list after any change of what
    // decides it: awoken, started, enabled, removed, active in hierarchy.
    void Relist(Component* c);
    void SetListed(std::vector<Component*>& list, Component* c, bool& listed, bool want);
    static size_t FirstAfter(const std::vector<Component*>& list, uint64_t serial);  // index of the first later one
    void QueueDestroy(SceneObject* o);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopRoutinesOf(Component* owner);
    int AddRepeat(Component* owner, float firstDelay, float every, std::function<void()> fn);
    void CancelRepeat(int id);
    void CancelRepeatsOf(Component* owner);
    bool Building() const { return buildDepth_ > 0; }
    void ListSceneWide(size_t key, Component* c);
    void UnlistSceneWide(Component* c);
    Component* FindSceneWide(size_t key) const {
        if (key < sceneWideFound_.size() && sceneWideFound_[key].epoch == sceneWideEpoch_)
            return sceneWideFound_[key].found;
        return FindSceneWideNow(key);
    }
    Component* FindSceneWideNow(size_t key) const;
    // Whatever could change an answer above: a listing, or a component or object starting to go.
    void SceneWideChanged() { ++sceneWideEpoch_; }

    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        Component* ownerRaw;
        RoutinePromiseBase* root;
        uint64_t notBeforeFrame;
        double wakeAt;
        WaitKind wakeKind;
        bool alive;
        bool framesFreed = false;
        bool borrowed = false;               // a WaitAny/WaitAll member: its awaiter owns the frame
        RoutineEntry* groupParent = nullptr;  // the entry whose group this member belongs to
        int groupIndex = 0;
        std::vector<RoutineEntry*> members;  // this entry's running group members
        int groupRemaining = 0;
        bool startingGroup = false;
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
    void KillEntry(RoutineEntry& e);
    bool ExecutingTree(const RoutineEntry& e) const;
    void FreeFrames(RoutineEntry& e);
    RoutineEntry* AddEntry(Component* owner, RoutinePromiseBase* root);
    bool StartGroup(RoutineEntry& e, RoutinePromiseBase& leaf);  // true when already satisfied
    bool GroupSatisfied(const RoutineEntry& e) const;
    void FinishGroup(RoutineEntry& e);
    void MemberEnded(RoutineEntry& member);
    void RunQueue();
    void RunInput();
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunRepeats();
    void FlushDestroys();
    void ResumeEntry(RoutineEntry& e);
    static RoutinePromiseBase* Leaf(RoutinePromiseBase* root);
    void DestroyObjectNow(SceneObject* o);
    static const CanvasGroup* GroupOf(const SceneObject& o);
    bool OutsideModal(const SceneObject& o) const;
    void DrawObject(const SceneObject& o, DrawList& out, float alpha) const;
    void CollectHits(const SceneObject& o, Vec2 p, bool interactable, std::vector<std::pair<const SceneObject*, bool>>& hits) const;

    // First, so it outlives every object and component it tracks.
    RefTable refs_;
    std::shared_ptr<Logger> log_;
    std::unique_ptr<SceneObject> root_;
    GameTime time_;
    Random random_;
    Input input_;
    Ref<Button> pressed_;
    Ref<SceneObject> modal_;
    std::vector<Ref<Component>> components_;
    // Both in creation order (by serial), so the frame runs hooks in the order it always has.
    std::vector<Component*> starts_;   // awoken, active and enabled, Start not run yet
    std::vector<Component*> updates_;  // started, active and enabled, with an Update
    uint64_t listVersion_ = 0;         // changes whenever either list does
    bool removedAny_ = false;                // components_ holds unset entries to drop
    uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<uint64_t> executing_;
    bool inFrame_ = false;
    std::vector<std::unique_ptr<RepeatEntry>> repeats_;
    int nextRepeatId_ = 1;
    // The earliest nextTime of a listed call (NaN when one is NaN, which compares as due): a
    // frame before it has nothing to call. Cancelled calls may keep it early; that only costs a walk.
    double repeatsDueAt_ = std::numeric_limits<double>::infinity();
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::atomic<size_t> queued_{0};  // queue_.size(), read without the lock by the frame
    // Boxed, so a hook runs in place while another hook adds hooks to the list.
    std::vector<std::unique_ptr<std::function<void()>>> endOfFrameHooks_;
    std::vector<void*> services_;                         // by TypeKey
    std::vector<std::vector<Ref<Component>>> sceneWide_;  // by TypeKey, oldest first
    // The last answers of FindSceneWide, asked many times a frame; good while the epoch holds.
    struct SceneWideFound {
        uint64_t epoch = 0;
        Component* found = nullptr;
    };
    mutable std::vector<SceneWideFound> sceneWideFound_;  // by TypeKey
    uint64_t sceneWideEpoch_ = 1;
    int buildDepth_ = 0;
    int callDepth_ = 0;
    std::vector<Ref<Component>> buildPending_;
    std::string sceneName_;
    std::function<void(Engine&)> pendingScene_;
    std::string pendingSceneName_;
    std::map<std::string, std::function<void(Engine&)>, std::less<>> scenes_;
    std::string sceneLoadFailure_;
    DisplaySettings display_;
};

}  // namespace zt
