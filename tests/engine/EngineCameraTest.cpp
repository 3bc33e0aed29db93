// The camera draws the world roots through its view and leaves the canvas as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"

namespace zt {
namespace {

// Builds a small scene with a world-space box, a canvas label and a camera, then reads back the
// draw list to see what the camera did to each. With the camera on, the commands come in a fixed
// order that the tests index by: background, box, label. Each test changes the camera or the box
// and draws again, so the differences come from that one change.
struct CameraScene {
    Engine e;
    SceneObject* world = nullptr;
    SceneObject* box = nullptr;
    SceneObject* ui = nullptr;
    Camera* cam = nullptr;
    CameraScene() {
        world = e.CreateRoot("World");
        world->worldSpace = true;
        box = world->AddChild("Box", {260, 540, 200, 100});
        Image* img = box->AddComponent<Image>();
        img->cornerRadius = 10;
        ui = e.CreateRoot("Canvas");
        ui->AddChild("Label", {10, 10, 100, 50})->AddComponent<Image>();
        // Stands at the middle of the 720 by 1280 canvas, so zooming about the camera is zooming
        // about the screen's centre.
        cam = e.CreateRoot("Camera", {360, 640, 0, 0})->AddComponent<Camera>();
        cam->backgroundColor = Color(1, 2, 3);
        e.Step(1 / 60.f);
    }
    DrawList Draw() const {
        DrawList l;
        e.BuildDrawList(l);
        return l;
    }
};

TEST(EngineCamera, BaseViewDrawsTheWorldAsAuthoredAndZoomScalesOnlyTheWorldAboutTheCentre) {
    CameraScene s;
    DrawList base = s.Draw();
    ASSERT_EQ(base.Size(), 3u);
    EXPECT_EQ(base.Commands()[0].color, Color(1, 2, 3));  // the camera's colour under everything
    EXPECT_FLOAT_EQ(base.Commands()[0].rect.w, 720);
    const DrawCmd& box = base.Commands()[1];
    EXPECT_FLOAT_EQ(box.rect.x, 260);
    EXPECT_FLOAT_EQ(box.rect.y, 540);
    EXPECT_FLOAT_EQ(box.rect.w, 200);
    EXPECT_FLOAT_EQ(box.radius, 10);

    s.cam->orthographicSize = 8;  // shows twice as much
    DrawList wide = s.Draw();
    const DrawCmd& far = wide.Commands()[1];
    EXPECT_FLOAT_EQ(far.rect.x, 310);  // 360 + (260 - 360) / 2
    // 640 + (540 - 640) / 2 = 590, the same halving about the centre as for x.
    EXPECT_FLOAT_EQ(far.rect.y, 590);
    EXPECT_FLOAT_EQ(far.rect.w, 100);
    EXPECT_FLOAT_EQ(far.rect.h, 50);
    EXPECT_FLOAT_EQ(far.radius, 5);
    const DrawCmd& label = wide.Commands()[2];  // the canvas is not zoomed
    EXPECT_FLOAT_EQ(label.rect.x, 10);
    EXPECT_FLOAT_EQ(label.rect.w, 100);
}

TEST(EngineCamera, AnAttachedCameraMovesWithItsTargetSoTheTargetStaysPutOnScreen) {
    CameraScene s;
    s.cam->orthographicSize = 6;
    s.cam->AttachTo(s.box);
    const Vec2 before = s.cam->WorldToCanvas({260, 540});
    s.box->SetPosition({1860, 540});  // ten world units to the right
    // The box moved 1600 to the right, from 260 to 1860, and the centre moves as far, from 360 to
    // 1960.
    EXPECT_FLOAT_EQ(s.cam->Centre().x, 1960);
    const Vec2 after = s.cam->WorldToCanvas({1860, 540});
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    DrawList l = s.Draw();
    EXPECT_NEAR(l.Commands()[1].rect.x, before.x, 1e-3);
    // Once the target is gone the camera stays where its own object is.
    s.box->Destroy();
    s.e.Step(1 / 60.f);
    // The camera's own object stayed at 360 throughout; attaching changed only where the view
    // looks from.
    EXPECT_FLOAT_EQ(s.cam->Centre().x, 360);
}

TEST(EngineCamera, ABrokenViewSizeOrNoCameraDrawsTheWorldAsAuthored) {
    // Scaling by any of these sizes would give a zero, negative or undefined width, so the box
    // must keep its authored 200.
    for (float size : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        CameraScene s;
        s.cam->orthographicSize = size;
        EXPECT_FLOAT_EQ(s.Draw().Commands()[1].rect.w, 200) << size;
    }
    CameraScene s;
    s.cam->gameObject().SetActive(false);
    DrawList l = s.Draw();
    // Without the background command the count drops from 3 to 2 and the box moves up to index 0.
    ASSERT_EQ(l.Size(), 2u);  // no camera colour either
    EXPECT_FLOAT_EQ(l.Commands()[0].rect.x, 260);
}

}  // namespace
}  // namespace zt
