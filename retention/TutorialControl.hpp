#pragma once
// The first-run tutorial: a fresh install starts with the tap hint alone; gold, upgrades and
// the first rival race reveal the interface step by step, and the end grants the second cat.
// The step is saved, so a restart resumes where the player was. The object removes itself
// when the tutorial ends, so the hub's reference reads as unset afterwards.
#include <cstdint>

#include "core/TutorialGuide.hpp"
#include "platform/engine/GridLayout.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/SceneObject.hpp"
#include "platform/engine/TypeRegistry.hpp"

namespace zt {

class TutorialControl : public TutorialGuide {
    ZT_COMPONENT(TutorialControl)
    ZT_SCENE_WIDE(TutorialControl)
public:
    Ref<SceneObject> taptaptap;
    Ref<SceneObject> hideButton;  // none in this game's room; kept for scenes that have one
    Ref<SceneObject> twoSideUI;
    Ref<SceneObject> buttonPVE;
    Ref<SceneObject> buttonUpgrade;
    Ref<SceneObject> buttonCollection;
    Ref<SceneObject> buttonInventory;
    Ref<SceneObject> buttonShop;
    Ref<SceneObject> upgradePoint;
    Ref<SceneObject> upgradePoint2;
    Ref<SceneObject> PvePoint;
    Ref<SceneObject> effectTuto;
    Ref<GridLayout> grid;
    // The step being shown, 1 to 5 (0 before start-up has run); for tools and tests.
    int32_t currentStep = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartTuto();
    void TutoStep_1();
    void TutoStep_2();
    void TutoStep_3();
    void TutoStep_4();
    void TutoStep_5();
    void FinishTutorial() override;
    void EndTuto();
    bool CheckCoinEnough() const;
    float GetCost(float level) const;

    template <typename B>
    static void Reflect(B& b) {
        ZT_FIELD(b, taptaptap);
        ZT_FIELD_OPTIONAL(b, hideButton);
        ZT_FIELD(b, twoSideUI);
        ZT_FIELD(b, buttonPVE);
        ZT_FIELD(b, buttonUpgrade);
        ZT_FIELD(b, buttonCollection);
        ZT_FIELD(b, buttonInventory);
        ZT_FIELD(b, buttonShop);
        ZT_FIELD(b, upgradePoint);
        ZT_FIELD_OPTIONAL(b, upgradePoint2);
        ZT_FIELD(b, PvePoint);
        // Declared by the interface the races see; registered under its own name here.
        b.Field("panelTuto", static_cast<Ref<SceneObject> Self::*>(&Self::panelTuto));
        ZT_FIELD(b, effectTuto);
        ZT_FIELD(b, grid);
        ZT_FIELD(b, currentStep);
        ZT_OP(b, TutoStep_1);
        ZT_OP(b, TutoStep_2);
        ZT_OP(b, TutoStep_3);
        ZT_OP(b, TutoStep_4);
        ZT_OP(b, TutoStep_5);
        ZT_OP(b, FinishTutorial);
        ZT_OP(b, EndTuto);
    }

private:
    Routine Sequence1();
    Routine Sequence2();
    Routine Sequence3();
    Routine Sequence4();
    Routine Sequence5();
    void Run(Routine r);
    void ShowChallengePointer();
    void RemoveSecondUpgradePointer();
    RoutineHandle sequence_;
    bool ended_ = false;
};

}  // namespace zt
