#pragma once
// Animation state machine stand-in: named states, bool and float parameters, Play, and
// behaviours that run when a state is entered.
#include <functional>
#include <map>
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

class Animator : public Component {
    ZT_COMPONENT(Animator)
public:
    void AddState(const std::string& name);
    void OnStateEnter(const std::string& state, std::function<void()> fn);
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
    void Update() override;

private:
    std::set<std::string> states_;
    std::map<std::string, std::vector<std::function<void()>>> enter_;
    template <typename V>
    struct Param {
        std::string name;
        V value{};
    };
    // A handful each: a scan beats a map, and an index stays put as more are added.
    std::vector<Param<bool>> bools_;
    std::vector<Param<float>> floats_;
    std::string current_;
    float stateTime_ = 0;
};

}  // namespace zt
