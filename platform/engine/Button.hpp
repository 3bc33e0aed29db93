#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Binding.hpp"
#include "platform/engine/Component.hpp"

namespace zt {

// Runs its actions on release inside it; a press-acting button (the tap area) on the press.
class Button : public Component {
    ZT_COMPONENT(Button)
public:
    bool interactable = true;
    bool actOnPress = false;
    std::vector<Binding> onClick;                 // bound operations, visible to tools
    std::vector<std::function<void()>> listeners;  // code-added reactions
    // Checked at once: the target's type must have the operation and the argument must be of
    // the type it takes (an int that a float holds exactly is taken as that float). Anything
    // else throws BindingError naming this button's object path and the operation.
    void Bind(Component* target, std::string operation, BindArg arg = {});
    void Click();  // runs bindings then listeners
};

}  // namespace zt
