#pragma once
// The scene's camera. Objects under a world root (SceneObject::worldSpace) are authored in
// world pixels, `pixelsPerUnit` to a world unit; the camera shows `orthographicSize` world
// units above and below its centre, which lands on the canvas centre. The canvas itself
// (windows, bars, labels) is drawn as it is.
#include "platform/engine/Component.hpp"
#include "platform/engine/DrawList.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/SceneObject.hpp"

namespace zt {

class Camera : public Component {
    ZT_COMPONENT(Camera)
    ZT_SCENE_WIDE(Camera)
public:
    static constexpr float kCanvasW = 720, kCanvasH = 1280;

    float orthographicSize = 4;   // half the visible height, in world units
    float pixelsPerUnit = 160;    // world pixels per world unit
    Color backgroundColor{0, 0, 0};

    // Attaching keeps the camera where it is and from then on moves it with `target`,
    // as a child object would.
    void AttachTo(SceneObject* target);
    SceneObject* Attached() const;

    // The view centre in world pixels.
    Vec2 Centre() const;
    // Canvas pixels per world pixel: 1 when the visible height is exactly the canvas.
    float Scale() const;
    Vec2 WorldToCanvas(Vec2 world) const;

private:
    Ref<SceneObject> follow_;
    Vec2 offset_;  // from the followed object's position
};

}  // namespace zt
