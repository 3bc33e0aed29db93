#pragma once
// Animation state machine stand-in: named states, bool and float parameters, Play, behaviours
// that run when a state is entered, and states that hand over to the next after a time.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.hpp"

namespace zt {

// A parameter looked up by name once, for code that sets it every frame.
struct AnimatorParam {
    size_t index = 0;
};

class Animator;

// What the animator tells a behaviour about the state being entered.
struct AnimatorStateInfo {
    std::string name;
};

// Attached to a state; owned by its animator, so it lives exactly as long as the animator.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) = 0;
};

class Animator : public Component {
    ZT_COMPONENT(Animator)
public:
    // Entered on the first update after the animator's object becomes active, unless a state
    // was played in between (the runner's own choice wins).
    std::string defaultState;

    void AddState(const std::string& name);
    bool HasState(const std::string& name) const { return states_.count(name) > 0; }
    void OnStateEnter(const std::string& state, std::function<void()> fn);
    // Behaviours run in the order added, before the plain enter calls.
    template <typename T>
    T* AddBehaviour(const std::string& state) {
        auto b = std::make_unique<T>();
        T* raw = b.get();
        behaviours_[state].push_back(std::move(b));
        return raw;
    }
    template <typename T>
    T* GetBehaviour(const std::string& state) const {
        auto it = behaviours_.find(state);
        if (it == behaviours_.end()) return nullptr;
        for (const auto& b : it->second)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // After `seconds` in `from`, the animator plays `to` by itself.
    void AddExitTransition(const std::string& from, const std::string& to, float seconds);
    void Play(const std::string& state);  // an unknown state is logged and ignored
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return stateTime_; }
    void SetBool(const std::string& name, bool v) { bools_[BoolParam(name).index].value = v; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[FloatParam(name).index].value = v; }
    float GetFloat(const std::string& name) const;
    // Made (false / 0) when absent; stays valid as long as the animator.
    AnimatorParam BoolParam(std::string_view name);
    AnimatorParam FloatParam(std::string_view name);
    void SetBool(AnimatorParam p, bool v) { bools_[p.index].value = v; }
    bool GetBool(AnimatorParam p) const { return bools_[p.index].value; }
    void SetFloat(AnimatorParam p, float v) { floats_[p.index].value = v; }
    float GetFloat(AnimatorParam p) const { return floats_[p.index].value; }
    void OnEnable() override;
    void Update() override;

private:
    struct Exit {
        std::string to;
        float seconds = 0;
    };
    std::set<std::string> states_;
    std::map<std::string, std::vector<std::function<void()>>> enter_;
    std::map<std::string, std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
    std::map<std::string, Exit> exits_;
    template <typename V>
    struct Param {
        std::string name;
        V value{};
    };
    // A handful each: a scan beats a map, and an index stays put as more are added.
    std::vector<Param<bool>> bools_;
    std::vector<Param<float>> floats_;
    std::string current_;
    // The current state's exit, looked up once per state rather than by name every frame.
    const Exit* currentExit_ = nullptr;
    bool currentExitKnown_ = false;
    float stateTime_ = 0;
    bool defaultPending_ = false;
};

}  // namespace zt
