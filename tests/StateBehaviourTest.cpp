// The animation-state behaviours on the engine's animator and the skeleton stand-in: each
// plays its clip on track 0 of the right kind of skeleton when its state is entered, and the
// cats' own states are wired to them.
#include <string>

#include <gtest/gtest.h>

#include "content/CatView.hpp"
#include "content/GameContent.hpp"
#include "content/RivalTemplates.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/prefs/MemoryPrefStore.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "retention/BaseFMS.hpp"
#include "retention/BaseFMSEvent.hpp"
#include "retention/BaseUI_FMS.hpp"
#include "tests/support/RoomFixture.hpp"

namespace zt {
namespace {

constexpr float kDt = 0.25f;  // exact in binary

// An animator with a world skeleton on a child and an interface skeleton on another, as a
// cat shown both in the room and in a window would have.
struct Rig {
    Engine e{3};
    std::vector<std::string> errors;
    SceneObject* root = nullptr;
    Animator* anim = nullptr;
    SkeletonAnimation* world = nullptr;
    SkeletonGraphic* ui = nullptr;

    explicit Rig(bool withWorld = true, bool withUi = true) {
        e.log().SetSink([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
        root = e.CreateRoot("Cat");
        anim = root->AddComponent<Animator>();
        // The interface one comes first, so a lookup that ignores the kind finds the wrong one.
        if (withUi) ui = root->AddChild("Picture")->AddComponent<SkeletonGraphic>();
        if (withWorld) world = root->AddChild("Body")->AddComponent<SkeletonAnimation>();
        for (const char* s : {"Idle1", "Walk", "Win"}) anim->AddState(s);
    }
    static const TrackEntry& Track0(const SkeletonAnimation* s) { return *s->skeleton.State().GetCurrent(0); }
};

TEST(StateBehaviourTest, EventStateChoosesTheOutfitsClipAndAlwaysSetsTheFloat) {
    struct Case {
        bool custom;
        const char* clip;
    };
    for (const Case& c : {Case{false, "walk"}, Case{true, "walk-custom"}}) {
        SCOPED_TRACE(c.clip);
        Rig r;
        auto* b = r.anim->AddBehaviour<BaseFMSEvent>("Walk");
        b->animationClip1 = "walk";
        b->animationClip2 = "walk-custom";
        b->loop = false;
        b->floatName = "BlendRun";
        b->valueSet = 0.5f;
        r.anim->SetBool("IsHaveCustom", c.custom);
        r.anim->Play("Walk");
        EXPECT_EQ(Rig::Track0(r.world).animation, c.clip);
        EXPECT_FALSE(Rig::Track0(r.world).loop);
        EXPECT_EQ(r.anim->GetFloat("BlendRun"), 0.5f);
        EXPECT_EQ(Rig::Track0(r.ui).animation, "") << "the window's skeleton is not the world one";
        EXPECT_EQ(b->cached.trackEntry, r.world->skeleton.State().GetCurrent(0));
    }
}

TEST(StateBehaviourTest, EachBehaviourPlaysOnItsKindOfSkeletonOnly) {
    Rig r;
    r.anim->AddBehaviour<BaseFMS>("Idle1")->animationClip = "idle";
    r.anim->AddBehaviour<BaseUI_FMS>("Win")->animationClip = "win";
    r.anim->Play("Idle1");
    EXPECT_EQ(Rig::Track0(r.world).animation, "idle");
    EXPECT_EQ(Rig::Track0(r.ui).animation, "");
    r.anim->Play("Win");
    EXPECT_EQ(Rig::Track0(r.ui).animation, "win");
    EXPECT_EQ(Rig::Track0(r.world).animation, "idle");
    EXPECT_TRUE(r.errors.empty());
}

TEST(StateBehaviourTest, ReenteringRestartsTheClipAtNormalSpeedUnderTheRunnersScale) {
    Rig r;
    r.anim->AddBehaviour<BaseFMS>("Walk")->animationClip = "walk";
    r.world->skeleton.timeScale = 2;  // the runner's per-frame scale
    r.anim->Play("Walk");
    r.e.Step(kDt);
    EXPECT_FLOAT_EQ(r.world->skeleton.TrackTime(), 0.5f);
    r.world->skeleton.State().GetCurrent(0)->timeScale = 3;
    r.anim->Play("Walk");
    const TrackEntry& t = Rig::Track0(r.world);
    EXPECT_EQ(t.trackTime, 0.0f);
    EXPECT_EQ(t.timeScale, 1.0f);
    r.e.Step(kDt);
    EXPECT_FLOAT_EQ(r.world->skeleton.TrackTime(), 0.5f) << "the runner's scale still counts, the entry's is 1";
}

TEST(StateBehaviourTest, NoSkeletonOfItsKindLogsOnceAndALaterOneIsFound) {
    Rig r(/*withWorld=*/false);
    auto* b = r.anim->AddBehaviour<BaseFMSEvent>("Walk");
    b->animationClip1 = "walk";
    b->floatName = "BlendRun";
    b->valueSet = 1;
    r.anim->Play("Walk");
    r.anim->Play("Walk");
    EXPECT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors.empty() ? std::string::npos : r.errors[0].find("Cat"), std::string::npos);
    EXPECT_EQ(r.anim->GetFloat("BlendRun"), 1.0f) << "the float is set all the same";
    EXPECT_EQ(Rig::Track0(r.ui).animation, "");
    auto* world = r.root->AddChild("Body")->AddComponent<SkeletonAnimation>();
    r.anim->Play("Walk");
    EXPECT_EQ(Rig::Track0(world).animation, "walk");
}

// One behaviour entered from two animators plays on each one's own skeleton, not on the first
// skeleton it ever found.
TEST(StateBehaviourTest, TheSkeletonIsFoundPerAnimator) {
    Rig a, b;
    BaseFMS shared;
    shared.animationClip = "win";
    shared.OnStateEnter(*a.anim, {"Win"}, 0);
    shared.OnStateEnter(*b.anim, {"Win"}, 0);
    EXPECT_EQ(Rig::Track0(a.world).animation, "win");
    EXPECT_EQ(Rig::Track0(b.world).animation, "win");
    EXPECT_EQ(shared.cached.skeletonAnimation.Get(), b.world);
}

// The cats of the room, built by the game's builder with the shipped catalogues: every state
// starts its clip, the custom outfit's where the cat wears one ("IsHaveCustom": cat 1 in a
// shirt from index 1 on), and the walk-in and a jump hand over to the run.
struct Outfit {
    int cat;
    int shirt;
    const char* suffix;
};

class CatStatesTest : public test::RoomFixture, public ::testing::WithParamInterface<Outfit> {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        std::string error;
        ASSERT_TRUE(LoadGameContent(DefaultContentDir(), content, &error)) << error;
    }
};

TEST_P(CatStatesTest, TheCatsStatesPlayTheOutfitsClips) {
    const Outfit& c = GetParam();
    store.SetInt("CurrentCharacter", c.cat);
    store.SetInt(std::string("Shirt-SetCurrent") + (c.cat == 0 ? "Blossom" : "Harle"), c.shirt);
    BuildRoom();
    engine.Step(kStep);
    Character* cat = cats[c.cat];
    Animator* anim = cat->myAnimator.Get();
    const Skeleton& sk = cat->skeletonGraphic->skeleton;
    EXPECT_EQ(anim->CurrentState(), "Walk") << "the runner walks in";
    EXPECT_EQ(sk.Animation(), std::string("walk") + c.suffix);
    for (const auto& [state, clip] : {std::pair{"Idle1", "idle"}, std::pair{"Win", "win"}}) {
        anim->Play(state);
        EXPECT_EQ(sk.Animation(), clip + std::string(c.suffix));
    }
    anim->Play("Jump");
    EXPECT_EQ(sk.Animation(), "jump") << "one jump for every outfit";
    EXPECT_FALSE(sk.Looping());
    for (int i = 0; i < 30; ++i) engine.Step(kStep);
    EXPECT_EQ(anim->CurrentState(), "Run");
    EXPECT_EQ(sk.Animation(), std::string("run") + c.suffix);
}

INSTANTIATE_TEST_SUITE_P(Outfits, CatStatesTest,
                         ::testing::Values(Outfit{0, 2, ""}, Outfit{1, 0, ""}, Outfit{1, 1, "-custom"}));

// A rival stands on the same cat body: it has no custom outfit, so it plays the plain clips.
TEST(RivalStatesTest, ARivalsStatesPlayThePlainClips) {
    Engine e{2};
    RivalProfile profile;
    profile.name = "Rival";
    profile.nameSkin = "skin/harle";
    SceneObject* rival = e.Instantiate(MakeRivalTemplate(profile), *e.CreateRoot("Race"));
    auto* anim = rival->GetComponent<Animator>();
    const Skeleton& sk = rival->GetComponent<SkeletonAnimation>()->skeleton;
    ASSERT_NE(anim, nullptr);
    for (const auto& [state, clip] :
         {std::pair{"Idle1", "idle"}, std::pair{"Walk", "walk"}, std::pair{"Run", "run"}, std::pair{"Win", "win"},
          std::pair{"Jump", "jump"}}) {
        anim->Play(state);
        EXPECT_EQ(sk.Animation(), clip);
    }
}

class CatPictureTest : public test::RoomFixture {};

TEST_F(CatPictureTest, ACatPictureInAWindowStartsItsClipEachTimeItIsShown) {
    BuildRoom();
    SceneObject* window = canvas->AddChild("Window");
    SceneObject* o = window->AddChild("Picture");
    SkeletonGraphic* picture = AddCatPicture(*o, 1);
    engine.Step(kStep);
    EXPECT_EQ(picture->skeleton.Animation(), "run");
    EXPECT_EQ(picture->skeleton.AttachmentAt("body"), "body-grey");
    engine.Step(kStep);
    const float played = picture->skeleton.TrackTime();
    EXPECT_GT(played, 0.0f);
    window->SetActive(false);
    window->SetActive(true);
    engine.Step(kStep);
    EXPECT_LT(picture->skeleton.TrackTime(), played) << "shown again: the clip starts over";
}

}  // namespace
}  // namespace zt
