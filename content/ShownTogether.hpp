#pragma once
// Stands for objects spread over several layouts (the side bars left and right of the room):
// showing or hiding this object shows or hides each of them.
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

class ShownTogether : public Component {
    ZT_COMPONENT(ShownTogether)
public:
    std::vector<Ref<SceneObject>> members;

    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

private:
    void Apply(bool shown);
};

}  // namespace zt
