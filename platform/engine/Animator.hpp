#pragma once
// Animation state machine stand-in: named states, bool and float parameters, Play, and
// behaviours that run when a state is entered.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"

namespace zt {

class Animator : public Component {
    ZT_COMPONENT(Animator)
public:
    void AddState(const std::string& name);
    void OnStateEnter(const std::string& state, std::function<void()> fn);
    void Play(const std::string& state);  // an unknown state is logged and ignored
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return stateTime_; }
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const;
    void Update() override;

private:
    std::set<std::string> states_;
    std::map<std::string, std::vector<std::function<void()>>> enter_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::string current_;
    float stateTime_ = 0;
};

}  // namespace zt
