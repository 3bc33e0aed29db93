#pragma once
// Stands for objects spread over several layouts (the side bars left and right of the room):
// showing or hiding this object shows or hides each of them. Objects whose own shown state
// belongs to another control are faded out and made to ignore presses instead.
#include <vector>

#include "platform/engine/CanvasGroup.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

class ShownTogether : public Component {
    ZT_COMPONENT(ShownTogether)
public:
    std::vector<Ref<SceneObject>> members;
    std::vector<Ref<CanvasGroup>> faded;

    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

private:
    void Apply(bool shown);
};

}  // namespace zt
