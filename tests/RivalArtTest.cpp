// The rivals as the race draws them: the cat's own art in each rival's fixed outfit, beside
// the player's cat. ZT_SHOT_DIR set keeps the picture as rival-beside-cat.png there.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "challenges/RivalControl.hpp"
#include "content/CatView.hpp"
#include "content/GameContent.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "tests/support/OffscreenFixture.hpp"

namespace zt {
namespace {

class RivalArtTest : public test::OffscreenFixture {
protected:
    // Pixels that differ between two boxes of the same size, and the drawn ones of the first.
    struct Diff {
        int differing = 0, drawn = 0;
    };
    Diff Compare(RectF a, RectF b) const {
        Diff d;
        for (int y = 0; y < static_cast<int>(a.h); y += 2) {
            for (int x = 0; x < static_cast<int>(a.w); x += 2) {
                const Color p = off_->PixelAt(static_cast<int>(a.x) + x, static_cast<int>(a.y) + y);
                const Color q = off_->PixelAt(static_cast<int>(b.x) + x, static_cast<int>(b.y) + y);
                if (p.r != kGround.r || p.g != kGround.g || p.b != kGround.b) ++d.drawn;
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++d.differing;
            }
        }
        return d;
    }
    static constexpr Color kGround{214, 232, 240, 255};
};

TEST_F(RivalArtTest, EachRivalIsTheCatInItsOwnOutfit) {
    GameContent content;
    std::string error;
    ASSERT_TRUE(LoadGameContent(DefaultContentDir(), content, &error)) << error;
    const Template& first = content.stages.rivalLevels.at(0).rival;
    const Template& last = content.stages.hurdleLevels.back().rival;
    ASSERT_NE(first.name, last.name);

    Engine engine{3};
    const RectF catBox{40, 420, 300, 250}, firstBox{380, 420, 300, 250}, lastBox{380, 760, 300, 250};
    SceneObject* rivals[2] = {nullptr, nullptr};
    engine.Build([&] {
        SceneObject* track = engine.CreateRoot("Track");
        auto* ground = track->AddComponent<Image>();
        ground->color = kGround;
        SceneObject* cat = track->AddChild("Cat", catBox);
        auto* skel = cat->AddComponent<SkeletonAnimation>();
        CatView::AddDefaultSkins(skel->skeleton);
        skel->skeleton.SetSkin(CatView::DefaultSkinNames(0));
        skel->skeleton.SetAnimation("run", true);
        cat->AddComponent<CatView>();
    });
    rivals[0] = engine.Instantiate(first, *engine.FindPath("Track"));
    rivals[1] = engine.Instantiate(last, *engine.FindPath("Track"));
    rivals[0]->rect = firstBox;
    rivals[1]->rect = lastBox;
    engine.Step(1.0f / 60);

    DrawList list;
    engine.BuildDrawList(list);
    ASSERT_TRUE(off_->Render(list, &error)) << error;
    if (const char* dir = std::getenv("ZT_SHOT_DIR"); dir && *dir) {
        EXPECT_TRUE(off_->SavePng(std::string(dir) + "/rival-beside-cat.png", &error)) << error;
    }

    // Drawn, and each outfit changes the picture: against the player's cat and each other.
    const Diff firstVsCat = Compare(firstBox, catBox);
    const Diff lastVsFirst = Compare(lastBox, firstBox);
    EXPECT_GT(firstVsCat.drawn, 2000);
    EXPECT_GT(lastVsFirst.drawn, 2000);
    EXPECT_GT(firstVsCat.differing, 500);
    EXPECT_GT(lastVsFirst.differing, 500);
}

}  // namespace
}  // namespace zt
