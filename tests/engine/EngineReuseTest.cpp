// Pools: an object shown again after Forget and Renew behaves as a copy made at that moment.
#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.hpp"

namespace zt::test {
namespace {

TEST_F(EngineTest, ForgottenObjectsReadAsUnsetThroughOldReferencesButStayInTheScene) {
    SceneObject* root = engine.CreateRoot("Root");
    SceneObject* pooled = root->AddChild("Pooled");
    SceneObject* below = pooled->AddChild("Below");
    ProbeRecorder* rec = Rec(below, "b");
    Ref<SceneObject> toPooled(pooled), toBelow(below);
    Ref<ProbeRecorder> toRec(rec);
    Step();
    Take();
    EXPECT_TRUE(engine.Forget(*pooled));
    EXPECT_FALSE(toPooled);
    EXPECT_FALSE(toBelow);
    EXPECT_EQ(toRec.Get(), rec);  // the engine lists components by reference: theirs stay
    EXPECT_EQ(Ref<SceneObject>(pooled).Get(), pooled);
    Step();
    EXPECT_EQ(Take(), (Journal{"b.Update"}));  // nothing else about it changed

    // A removal on its way is not cancelled by a new identity.
    SceneObject* doomed = root->AddChild("Doomed");
    doomed->Destroy();
    EXPECT_FALSE(engine.Forget(*doomed->AddChild("Child")));
    EXPECT_FALSE(engine.Forget(*doomed));
    Step();
    EXPECT_EQ(root->Find("Doomed"), nullptr);
}

TEST_F(EngineTest, RenewedSubtreeStartsAgainOnceActiveAfterEverythingMadeBeforeIt) {
    SceneObject* root = engine.CreateRoot("Root");
    SceneObject* pooled = root->AddChild("Pooled");
    Rec(pooled, "p");
    Rec(pooled->AddChild("Q"), "q");
    Take();
    Step();
    EXPECT_EQ(Take(), (Journal{"p.Start", "q.Start", "p.Update", "q.Update"}));

    EXPECT_FALSE(engine.Renew(*pooled));  // active: refused, and nothing starts again
    Step();
    EXPECT_EQ(Take(), (Journal{"p.Update", "q.Update"}));

    pooled->SetActive(false);
    Rec(root->AddChild("N"), "n");  // made while the pooled one waits
    Take();
    EXPECT_TRUE(engine.Renew(*pooled));
    Step();
    EXPECT_EQ(Take(), (Journal{"n.Start", "n.Update"}));  // inactive: renewal alone runs nothing
    pooled->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"p.OnEnable", "q.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"p.Start", "q.Start", "n.Update", "p.Update", "q.Update"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"n.Update", "p.Update", "q.Update"}));
}

}  // namespace
}  // namespace zt::test
