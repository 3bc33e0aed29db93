#pragma once
// The camera holder on the runner: each time it becomes active it takes the camera along
// with its object, and gives it its background colour and base view size.
#include "platform/engine/Camera.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class GetCamera : public Component {
    ZT_COMPONENT(GetCamera)
public:
    Ref<Camera> cam;
    Color background{0, 0, 0};
    float width = 4;  // base view size, world units

    void OnEnable() override;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, cam);
        ZT_FIELD(b, width);
    }
};

}  // namespace zt
