#pragma once
// Widens the camera as the runner speeds up and settles it back when the player stops
// tapping; in a race with a rival it frames both runners and points at the one off-screen.
#include <vector>

#include "core/GetCamera.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Text.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class PlayerController;

class CameraZoomControl : public Component {
    ZT_COMPONENT(CameraZoomControl)
public:
    Ref<GetCamera> camControl;
    float target = 8;  // largest view size
    float currentSize = 0;
    Ref<PlayerController> player;
    float distance = 0;
    float maxdistanceCounting = 20;
    float speedLerpCam = 0.05f;
    bool isDone = false;
    std::vector<Ref<SceneObject>> pointer;  // 0: the runner leads, 1: the runner trails
    std::vector<Ref<Text>> pointerText;
    float distanceStartShowPointer = 10;  // meters
    // The other runner of a rival race, set by the race while one runs; unset in the room
    // and in races without a rival.
    Ref<SceneObject> rival;

    void Start() override;
    void Update() override;
    void CheckMeter();

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, camControl);
        ZT_FIELD(b, player);
        ZT_FIELD_OPTIONAL(b, pointer);      // the race's arrows
        ZT_FIELD_OPTIONAL(b, pointerText);
        ZT_FIELD_OPTIONAL(b, rival);
        ZT_FIELD(b, target);
        ZT_FIELD(b, currentSize);
        ZT_FIELD(b, distance);
        ZT_FIELD(b, isDone);
    }

private:
    void ShowPointer(size_t index, bool shown);
    // Runner minus rival, in world units.
    Vec2 Gap() const;
};

}  // namespace zt
