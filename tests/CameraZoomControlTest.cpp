// The room's camera: it widens with the cat's speed, settles back when the taps stop, holds
// the base view when a race is over, and frames a rival with its arrows.
#include <cmath>
#include <string>

#include "core/CameraZoomControl.hpp"
#include "core/GetCamera.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Text.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt::test {
namespace {

class ZoomTest : public RoomFixture {
protected:
    Camera* cam = nullptr;
    CameraZoomControl* zoom = nullptr;
    GetCamera* holder = nullptr;

    void Build() {
        BuildRoom();
        Frames(1);
        cam = &engine.Require<Camera>();
        zoom = cam->gameObject().GetComponent<CameraZoomControl>();
        holder = player->gameObject().GetComponent<GetCamera>();
        ASSERT_NE(zoom, nullptr);
        ASSERT_NE(holder, nullptr);
    }
    // The runner held still at a speed and charge, so one frame shows one zoom step.
    void Hold(float speed, float charge) {
        player->SetEnabled(false);
        player->currentSpeed = speed;
        player->countSet = charge;
    }
};

TEST_F(ZoomTest, OneFrameMovesTheViewAFractionOfTheWayToItsWish) {
    Build();
    ASSERT_FLOAT_EQ(holder->width, 4);
    ASSERT_FLOAT_EQ(zoom->target, 6);
    ASSERT_FLOAT_EQ(zoom->speedLerpCam, 0.05f);
    struct Case {
        const char* what;
        float from, speed, charge, target;
        bool done;
        float wish, after;
    } cases[] = {
        {"half a unit per m/s", 4, 10, 1, 6, false, 5, 4.05f},
        {"held at the target", 4, 20, 1, 6, false, 6, 4.1f},
        {"a target below the base: the base wins", 4, 20, 1, 3, false, 4, 4},
        {"slow: the base view", 5, 2, 1, 6, false, 4, 4.95f},
        {"taps stopped: back to the base, faster", 6, 20, 0.05f, 6, false, 4, 5.92f},
        {"race over: the base at the usual pace", 6, 20, 1, 6, true, 4, 5.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(c.speed, c.charge);
        zoom->target = c.target;
        zoom->isDone = c.done;
        cam->orthographicSize = c.from;
        Frames(1);
        EXPECT_FLOAT_EQ(zoom->currentSize, c.wish);
        EXPECT_NEAR(cam->orthographicSize, c.after, 1e-5);
    }
}

TEST_F(ZoomTest, TappingAtSpeedWidensTheViewAndStoppingSettlesItAtTheBase) {
    store.SetFloat("MaxSpeed", 12);
    Build();
    Frames(95);  // the walk-in
    for (int f = 0; f < 600; ++f) {
        player->AddSpeed();
        Frames(1);
    }
    EXPECT_FLOAT_EQ(player->currentSpeed, 12);
    EXPECT_NEAR(cam->orthographicSize, 6, 1e-3);
    float last = cam->orthographicSize;
    bool shrinking = true;
    for (int f = 0; f < 240; ++f) {
        Frames(1);
        shrinking = shrinking && cam->orthographicSize <= last;
        last = cam->orthographicSize;
    }
    EXPECT_TRUE(shrinking);
    EXPECT_FLOAT_EQ(player->currentSpeed, 0);
    EXPECT_NEAR(cam->orthographicSize, 4, 1e-3);
    // With the cat standing the view stays at the base size for good.
    Frames(600);
    EXPECT_NEAR(cam->orthographicSize, 4, 1e-5);
}

TEST_F(ZoomTest, TheHolderGivesTheCameraItsColourAndBaseSizeEachTimeAndTheCameraFollowsTheRunner) {
    Build();
    EXPECT_EQ(cam->Attached(), &player->gameObject());
    cam->orthographicSize = 9;
    cam->backgroundColor = Color(9, 9, 9);
    holder->background = Color(10, 20, 30);
    player->gameObject().SetActive(false);
    player->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4);
    EXPECT_EQ(cam->backgroundColor, Color(10, 20, 30));
    // Where the runner goes the view goes, the cat keeping its place on screen.
    const Vec2 centre = cam->Centre();
    player->gameObject().SetPosition(player->gameObject().Position() + Vec2{800, 0});
    EXPECT_FLOAT_EQ(cam->Centre().x, centre.x + 800);
    EXPECT_FLOAT_EQ(cam->Centre().y, centre.y);
}

TEST_F(ZoomTest, ARivalIsFramedAndPointedAtOnlyPastTheThreshold) {
    Build();
    SceneObject* managers = player->gameObject().Parent();
    SceneObject* rival = managers->AddChild("Rival");
    SceneObject* lead = managers->AddChild("LeadArrow");
    SceneObject* trail = managers->AddChild("TrailArrow");
    Text* leadText = lead->AddComponent<Text>();
    Text* trailText = trail->AddComponent<Text>();
    zoom->pointer = {lead, trail};
    zoom->pointerText = {leadText, trailText};
    zoom->rival = rival;
    zoom->target = 100;
    ASSERT_FLOAT_EQ(zoom->distanceStartShowPointer, 10);
    const float ppu = cam->pixelsPerUnit;
    const float runnerX = player->gameObject().WorldRect().x, runnerY = player->gameObject().WorldRect().y;
    auto place = [&](float lead_m) { rival->SetPosition({runnerX - lead_m * ppu, runnerY}); };
    Hold(0, 1);

    place(10);  // exactly the threshold: no arrow
    Frames(1);
    EXPECT_FALSE(lead->ActiveSelf());
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_NEAR(zoom->distance, 10, 1e-4);
    EXPECT_FLOAT_EQ(zoom->currentSize, 22);  // 10 x 1.5 + 7

    place(11);
    cam->orthographicSize = 4;
    Frames(1);
    EXPECT_TRUE(lead->ActiveSelf());
    EXPECT_FALSE(trail->ActiveSelf());
    EXPECT_EQ(leadText->text, "11m");
    // Between 2.5 and maxdistanceCounting units apart the view follows at 0.45 of its pace.
    EXPECT_NEAR(cam->orthographicSize, 4 + (23.5f - 4) * 0.45f * 0.05f, 1e-4);

    place(1500);
    Frames(1);
    EXPECT_EQ(leadText->text, "1km");
    place(-1500);
    Frames(1);
    EXPECT_FALSE(lead->ActiveSelf());
    EXPECT_TRUE(trail->ActiveSelf());
    EXPECT_EQ(trailText->text, "1km");

    zoom->isDone = true;  // the race is over: arrows go
    Frames(1);
    EXPECT_FALSE(lead->ActiveSelf());
    EXPECT_FALSE(trail->ActiveSelf());
}

}  // namespace
}  // namespace zt::test
